// The command line and files of a flight on the page.  The user's files
// keep their own names in the flight's folder, so the program's messages
// name them as the desktop's would; the files the page makes (recording,
// trace, the mapping typed in) live in a folder of their own, so no name a
// user's file has can collide with them.
import { programFileName } from './file_names.js';

export const kFlightFolder = '/flight';
export const kLessonFolder = '/lessons';
export const kPageFolder = '/page';
export const kRecordFile = `${kPageFolder}/recording.txt`;
export const kTraceFile = `${kPageFolder}/trace.jsonl`;
export const kMappingFile = `${kPageFolder}/mapping.txt`;

// airplane, replay: {name, bytes} of a user's file, or null; mapping: the
// mapping's text or bytes, null or blank for the default mappings; lesson:
// {number, files (path -> bytes in the lesson folder)}, or null (a lesson
// takes the place of a replay).  Returns {args, folders, files (path ->
// contents), cwd, env}.  A replay is the desktop's replay viewer
// (--replay): the keys steer it, and it records nothing.
export function flightCommand({ airplane = null, replay = null, mapping = null, lesson = null }) {
  const replaying = replay !== null && lesson === null;
  const args = replaying ? ['--trace', kTraceFile] : ['--record', kRecordFile, '--trace', kTraceFile];
  const files = {};
  const env = {};
  if (lesson !== null) {
    Object.assign(files, lesson.files);
    env.WINGSIM_LESSON_DIR = kLessonFolder;
    args.push('--lesson', String(lesson.number));
    replay = null;
  }
  if (mapping !== null && !isBlank(mapping)) {
    files[kMappingFile] = mapping;
    args.push('--controls', kMappingFile);
  }
  const airplaneName = airplane === null ? null : programFileName(airplane.name);
  if (replay !== null) {
    const name = programFileName(replay.name);
    // The same name as the airplane's: another file all the same.
    const path = name === airplaneName ? `replay/${name}` : name;
    files[`${kFlightFolder}/${path}`] = replay.bytes;
    args.push('--replay', path);
  }
  if (airplane !== null) {
    files[`${kFlightFolder}/${airplaneName}`] = airplane.bytes;
    args.push(airplaneName);
  }
  return { args, folders: [kPageFolder, kFlightFolder], files, cwd: kFlightFolder, env };
}

function isBlank(mapping) {
  if (typeof mapping === 'string') return mapping.trim() === '';
  return mapping.every((byte) => byte === 0x20 || (byte >= 0x09 && byte <= 0x0d));
}

const kFrameField = new TextEncoder().encode('{"frame":');

// The frame of the trace's last whole line, or -1 when it has none.
function lastTracedFrame(trace) {
  let end = trace.length;
  while (end > 0 && trace[end - 1] !== 0x0a) --end; // a line cut short is not whole
  let start = end - 1;
  while (start > 0 && trace[start - 1] !== 0x0a) --start;
  if (start < 0 || end - start < kFrameField.length) return -1;
  if (!kFrameField.every((byte, k) => trace[start + k] === byte)) return -1;
  let frame = 0;
  for (let k = start + kFrameField.length; trace[k] >= 0x30 && trace[k] <= 0x39; ++k) frame = 10 * frame + trace[k] - 0x30;
  return frame;
}

// The recording of a flight still going on, as a file that replays what
// was flown: its frames so far (recording, trace: the bytes written up to
// the same frame) and an end line after the last one traced.
export function recordingSoFar(recording, trace) {
  const frame = lastTracedFrame(trace);
  if (frame < 0) return recording;
  const endLine = new TextEncoder().encode(`${frame}:end\n`);
  const whole = new Uint8Array(recording.length + endLine.length);
  whole.set(recording);
  whole.set(endLine, recording.length);
  return whole;
}
