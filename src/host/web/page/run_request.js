// What a scripted run (wingsim.run) is asked for, checked and turned into
// the program's command line and input files, apart from any browser part.
import { findProgram } from './program_table.js';

export const kDefaultProgram = 'wingsim87';
export const kAirplaneFile = 'airplane.air';
export const kInputFile = 'input.txt';
export const kTraceFile = 'trace.jsonl';
export const kRecordFile = 'record.txt';

// A run's trace is held in the page's memory and handed over as one
// string: runs are bounded well below the browser's limits on both.  A
// frame's trace line is under a kilobyte.
export const kMaxFrames = 250000;
export const kMaxTraceBytes = 256 * 1024 * 1024;

const given = (value) => value !== undefined && value !== null;

function checkFile(request, field) {
  const value = request[field];
  if (!given(value) || typeof value === 'string' || value instanceof Uint8Array) return;
  throw new TypeError(`wingsim.run: ${field} must be a string or a Uint8Array, not ${describeType(value)}`);
}

function describeType(value) {
  if (Array.isArray(value)) return 'an array';
  if (typeof value === 'object') return 'an object';
  return `a ${typeof value}`;
}

function checkFrames(frames) {
  if (!given(frames)) return;
  if (!Number.isSafeInteger(frames) || frames < 0)
    throw new TypeError(`wingsim.run: frames must be a whole number of frames from 0, not ${String(frames)}`);
  if (frames > kMaxFrames)
    throw new RangeError(
      `wingsim.run: frames ${frames} is more than a run holds (at most ${kMaxFrames}, whose trace is up to 256 MiB)`,
    );
}

function checkTrace(trace) {
  if (given(trace) && typeof trace !== 'boolean')
    throw new TypeError(`wingsim.run: trace must be true or false, not ${describeType(trace)}`);
}

function checkSignal(signal) {
  if (given(signal) && !(signal instanceof AbortSignal))
    throw new TypeError(`wingsim.run: signal must be an AbortSignal, not ${describeType(signal)}`);
}

// The request with its program filled in; throws a TypeError naming the
// field that is not what a run takes, or "unknown program 'NAME'".
export function checkRequest(request = {}) {
  if (typeof request !== 'object' || request === null) throw new TypeError('wingsim.run: give an object');
  const program = given(request.program) ? request.program : kDefaultProgram;
  findProgram(program);
  checkFile(request, 'airplane');
  checkFile(request, 'input');
  checkFrames(request.frames);
  checkTrace(request.trace);
  checkSignal(request.signal);
  return { ...request, program };
}

// trace: false runs without the trace (its result's trace is then '').
export function commandLine({ airplane, input, frames, trace = true }) {
  const args = trace === false ? ['--headless'] : ['--headless', '--trace', kTraceFile];
  args.push('--record', kRecordFile);
  if (given(frames)) args.push('--frames', String(frames));
  if (given(input)) args.push('--input', kInputFile);
  if (given(airplane)) args.push(kAirplaneFile);
  return args;
}

export function inputFiles({ airplane, input }) {
  const files = {};
  if (given(input)) files[kInputFile] = input;
  if (given(airplane)) files[kAirplaneFile] = airplane;
  return files;
}
