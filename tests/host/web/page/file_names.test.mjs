// The names the page gives a program for a user's files.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { programFileName } from '../../../../src/host/web/page/file_names.js';

test('a file keeps its own name, made safe and never an option', () => {
  const kCases = [
    ['glider.air', 'glider.air'],
    ['C:\\Users\\me\\my plane.air', 'my_plane.air'],
    ['folder/sub/élan.air', '_lan.air'],
    ['-v', './-v'],
    ['--headless', './--headless'],
    ['folder/', 'airplane'],
    ['', 'airplane'],
  ];
  for (const [name, given] of kCases) assert.equal(programFileName(name), given, name);
});
