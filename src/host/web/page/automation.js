// window.wingsim: scripted runs for tests and for anyone scripting the page.
//   await wingsim.ready
//   await wingsim.run({program, airplane, input, frames, signal})
// A run is the program started as `--headless --frames N --input FILE`
// with standard input "y" (the answer to the start-up question): the same
// command line, the same bytes out.  It leaves the visible screen alone,
// gives the browser control every few tens of milliseconds, ends when
// signal (an AbortSignal) aborts, and is bounded in frames and trace size
// (run_request.js).  Besides the picture's colour numbers it gives the 16
// colours as 0xRRGGBB (palette).  wingsim.screen tells what the page's
// own screen has shown (pictureCount(), firstPicture()).
import { quiet } from './hosts.js';
import { fileSize, readText, start } from './programs.js';
import {
  checkRequest,
  commandLine,
  inputFiles,
  kMaxTraceBytes,
  kRecordFile,
  kTraceFile,
} from './run_request.js';
import { firstPicture, pictureCount } from './screen.js';

function result(process, ended) {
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

function traceTooLong() {
  const bound = kMaxTraceBytes / (1024 * 1024);
  return new RangeError(
    `wingsim.run: the trace passed ${bound} MiB, more than a run holds; the run was stopped (give fewer frames)`,
  );
}

async function run(request) {
  const checked = checkRequest(request);
  const { signal } = checked;
  signal?.throwIfAborted();
  let process = null;
  let overflow = false;
  const host = quiet('y', {
    atYield() {
      if (process !== null && fileSize(process.instance, kTraceFile) > kMaxTraceBytes) {
        overflow = true;
        host.stop();
      }
    },
  });
  const stop = () => host.stop();
  signal?.addEventListener('abort', stop);
  try {
    process = await start({
      program: checked.program,
      args: commandLine(checked),
      files: inputFiles(checked),
      host,
    });
    const ended = await process.done;
    signal?.throwIfAborted();
    if (overflow) throw traceTooLong();
    return result(process, ended);
  } finally {
    signal?.removeEventListener('abort', stop);
  }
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
