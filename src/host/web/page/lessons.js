// The lessons on the page: their files, fetched from the site's lessons/
// folder, are the program's lesson folder in the flight's file system, and
// the lessons passed are kept in the page's local storage.
import { kLessonFolder } from './flight_files.js';

export { kLessonFolder };
export const kLessonCount = 6;
export const kStorageKey = 'wingsim-lessons-passed';

// The lesson a verdict line says was passed, or null.
export function passedLesson(line) {
  const match = /^lesson (\d+): passed/.exec(line);
  return match ? Number(match[1]) : null;
}

// True for the line that ends a lesson (passed or failed).
export function isVerdict(line) {
  return /^lesson \S+: (passed|failed: )/.test(line);
}

// The numbers kept in storage; a record that cannot be read counts as none.
export function passedLessons(storage) {
  try {
    const kept = JSON.parse(storage.getItem(kStorageKey) || '[]');
    return new Set(Array.isArray(kept) ? kept.filter(Number.isInteger) : []);
  } catch (error) {
    console.warn(`the lessons passed cannot be read: ${error.message}`);
    return new Set();
  }
}

// Keeps number as passed; a storage that refuses is reported, never fatal.
export function recordPassed(storage, number) {
  const passed = passedLessons(storage);
  passed.add(number);
  try {
    storage.setItem(kStorageKey, JSON.stringify([...passed].sort((a, b) => a - b)));
  } catch (error) {
    console.warn(`the lessons passed cannot be kept: ${error.message}`);
  }
}

export function lessonTitle(text) {
  const match = /^[ \t]*title[ \t]+(.*\S)/m.exec(text);
  return match ? match[1] : '';
}

// The instructor's recording a lesson starts after, or null.
export function recordingOf(text) {
  const match = /^[ \t]*start[ \t]+after[ \t]+(\S+)/m.exec(text);
  return match ? match[1] : null;
}

// Fetches lesson number's file and its recording: path -> bytes, in the
// lesson folder.  fetchBytes(url) resolves to a Uint8Array.
export async function lessonFiles(number, fetchBytes) {
  const lesson = await fetchBytes(`lessons/${number}.lesson`);
  const files = { [`${kLessonFolder}/${number}.lesson`]: lesson };
  const recording = recordingOf(new TextDecoder().decode(lesson));
  if (recording !== null) files[`${kLessonFolder}/${recording}`] = await fetchBytes(`lessons/${recording}`);
  return files;
}

// Splits a stream of text into lines for onLine, keeping the unfinished
// one.
export function lineSplitter(onLine) {
  let pending = '';
  return (text) => {
    pending += text;
    const lines = pending.split('\n');
    pending = lines.pop();
    for (const line of lines) onLine(line);
  };
}
