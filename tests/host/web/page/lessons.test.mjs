// The page's lessons: the verdict lines read from the output, the lessons
// passed kept in storage (one that refuses is no failure), and a lesson's
// files with its instructor's recording.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { flightCommand } from '../../../../src/host/web/page/flight_files.js';
import {
  isVerdict,
  kStorageKey,
  lessonFiles,
  lineSplitter,
  passedLesson,
  passedLessons,
  recordPassed,
} from '../../../../src/host/web/page/lessons.js';

function memoryStorage(initial = {}, refuses = false) {
  const kept = { ...initial };
  return {
    kept,
    getItem: (key) => (key in kept ? kept[key] : null),
    setItem(key, value) {
      if (refuses) throw new Error('quota');
      kept[key] = value;
    },
  };
}

test('verdict lines', () => {
  const kCases = [
    ['lesson 1: passed (0:08.6, height 10.0 m)', 1, true],
    ['lesson 12: passed', 12, true],
    ['lesson 3: failed: crashed (0:01.0)', null, true],
    ['lesson 3: you have the controls', null, false],
    ['lesson 2: Straight and level: Keep the wings level', null, false],
  ];
  for (const [line, passed, verdict] of kCases) {
    assert.equal(passedLesson(line), passed, line);
    assert.equal(isVerdict(line), verdict, line);
  }
});

test('the lessons passed are kept; a broken or refusing storage is no failure', () => {
  const storage = memoryStorage();
  recordPassed(storage, 3);
  recordPassed(storage, 1);
  recordPassed(storage, 3);
  assert.equal(storage.kept[kStorageKey], '[1,3]');
  assert.deepEqual([...passedLessons(storage)], [1, 3]);
  assert.equal(passedLessons(memoryStorage({ [kStorageKey]: '{not json' })).size, 0);
  assert.doesNotThrow(() => recordPassed(memoryStorage({}, true), 2));
});

test('a lesson after an instructor flight brings its recording; the flight flies it', async () => {
  const texts = {
    'lessons/2.lesson': 'title T\ngoal G\nstart after circuit.keys until 599\nreach time > 1 : t\n',
    'lessons/circuit.keys': '0 \\x20\n9:end\n',
  };
  const fetchBytes = async (url) => new TextEncoder().encode(texts[url]);
  const files = await lessonFiles(2, fetchBytes);
  assert.deepEqual(Object.keys(files).sort(), ['/lessons/2.lesson', '/lessons/circuit.keys']);
  const made = flightCommand({ lesson: { number: 2, files }, replay: { name: 'r.txt', bytes: new Uint8Array() } });
  assert.deepEqual(made.args.slice(4), ['--lesson', '2']);
  assert.deepEqual(made.env, { WINGSIM_LESSON_DIR: '/lessons' });
  assert.ok(!made.args.includes('--input'), 'a lesson takes the place of a replay');
});

test('output split into lines across pieces', () => {
  const lines = [];
  const split = lineSplitter((line) => lines.push(line));
  split('lesson 1: pa');
  split('ssed (0:01.0)\nlesson');
  assert.deepEqual(lines, ['lesson 1: passed (0:01.0)']);
});
