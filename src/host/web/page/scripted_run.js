// wingsim.run: one scripted run (see automation.js), fetched with the
// first run.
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

export async function run(request) {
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
