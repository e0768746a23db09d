// window.wingsim: scripted runs for tests and for anyone scripting the page.
//   await wingsim.ready
//   await wingsim.run({program, airplane, input, frames})
// A run is the program started as `--headless --frames N --input FILE`
// with standard input "y" (the answer to the start-up question): the same
// command line, the same bytes out.  It leaves the visible screen alone.
// Besides the picture's colour numbers it gives the 16 colours as
// 0xRRGGBB (palette).  wingsim.screen tells what the page's own screen
// has shown (pictureCount(), firstPicture()).
import { quiet } from './hosts.js';
import { readText, start } from './programs.js';
import { checkRequest, commandLine, inputFiles, kRecordFile, kTraceFile } from './run_request.js';
import { firstPicture, pictureCount } from './screen.js';

async function run(request) {
  const checked = checkRequest(request);
  const process = await start({
    program: checked.program,
    args: commandLine(checked),
    files: inputFiles(checked),
    host: quiet('y'),
  });
  const ended = await process.done;
  const picture = process.finalPicture;
  return {
    status: ended.status,
    stdout: ended.stdout,
    stderr: ended.stderr,
    trace: readText(process.instance, kTraceFile),
    record: readText(process.instance, kRecordFile),
    pixels: picture ? picture.pixels : new Uint8Array(640 * 350),
    background: picture ? picture.background : 0,
    palette: picture ? picture.palette : [],
  };
}

// The page's one global.  ready: resolves when the page's program is
// loaded (a run of the other loads it first).
export function install(ready) {
  window.wingsim = Object.freeze({
    ready,
    run,
    screen: Object.freeze({ pictureCount, firstPicture }),
  });
}
