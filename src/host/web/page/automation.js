// window.wingsim: scripted runs for tests and for anyone scripting the page.
//   await wingsim.ready
//   await wingsim.run({program, airplane, input, frames})
// A run is the program started as `--headless --frames N --input FILE`
// with standard input "y" (the answer to the start-up question): the same
// command line, the same bytes out.  It leaves the visible screen alone.
// Besides the picture's colour numbers it gives the 16 colours as
// 0xRRGGBB (palette).
'use strict';

const wingsimAutomation = (() => {
  const kAirplaneFile = 'airplane.air';
  const kInputFile = 'input.txt';
  const kTraceFile = 'trace.jsonl';
  const kRecordFile = 'record.txt';

  function commandLine({ airplane, input, frames }) {
    const args = ['--headless', '--trace', kTraceFile, '--record', kRecordFile];
    if (frames !== undefined && frames !== null) args.push('--frames', String(frames));
    if (input !== undefined && input !== null) args.push('--input', kInputFile);
    if (airplane !== undefined && airplane !== null) args.push(kAirplaneFile);
    return args;
  }

  function inputFiles({ airplane, input }) {
    const files = {};
    if (input !== undefined && input !== null) files[kInputFile] = input;
    if (airplane !== undefined && airplane !== null) files[kAirplaneFile] = airplane;
    return files;
  }

  async function run(request = {}) {
    const program = request.program || 'wingsim87';
    wingsimPrograms.checkProgram(program);
    const process = await wingsimPrograms.start({
      program,
      args: commandLine(request),
      files: inputFiles(request),
      host: wingsimHosts.quiet('y'),
    });
    const ended = await process.done;
    const picture = process.finalPicture;
    return {
      status: ended.status,
      stdout: ended.stdout,
      stderr: ended.stderr,
      trace: wingsimPrograms.readText(process.instance, kTraceFile),
      record: wingsimPrograms.readText(process.instance, kRecordFile),
      pixels: picture ? picture.pixels : new Uint8Array(640 * 350),
      background: picture ? picture.background : 0,
      palette: picture ? picture.palette : [],
    };
  }

  function install(ready) {
    window.wingsim = Object.freeze({ ready, run });
  }

  return { install, commandLine };
})();
