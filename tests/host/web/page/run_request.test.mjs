// The checks a scripted run's request passes before any program starts:
// names looked up in the fixed table only, files as text or bytes, frames
// as a whole number; and the command line made from it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { findProgram, programNames } from '../../../../src/host/web/page/program_table.js';
import { checkRequest, commandLine, inputFiles } from '../../../../src/host/web/page/run_request.js';

test('programs are found by their own names only', () => {
  assert.deepEqual(programNames, ['wingsim87', 'wingsim']);
  for (const name of programNames) assert.equal(findProgram(name).name, name);
  for (const name of ['toString', '__proto__', 'constructor', 'hasOwnProperty', 'WINGSIM', '', 87, null, {}])
    assert.throws(() => findProgram(name), { message: `unknown program '${String(name)}'` });
});

test('a request names the field that is not what a run takes', () => {
  const kBad = [
    [{ airplane: 123 }, /airplane must be a string or a Uint8Array, not a number/],
    [{ airplane: {} }, /airplane must be a string or a Uint8Array, not an object/],
    [{ input: [1, 2] }, /input must be a string or a Uint8Array, not an array/],
    [{ input: new ArrayBuffer(4) }, /input must be/],
    [{ frames: -1 }, /frames must be a whole number/],
    [{ frames: 1.5 }, /frames must be a whole number/],
    [{ frames: '10' }, /frames must be a whole number/],
    [{ frames: Infinity }, /frames must be a whole number/],
    [{ trace: 'no' }, /trace must be true or false, not a string/],
    [{ trace: 0 }, /trace must be true or false, not a number/],
    [{ program: 'valueOf' }, /unknown program 'valueOf'/],
    ['0 x', /give an object/],
  ];
  for (const [request, message] of kBad) assert.throws(() => checkRequest(request), message, JSON.stringify(request));
});

test('text, bytes and nothing are taken; the program defaults to wingsim87', () => {
  const bytes = new Uint8Array([0x30, 0x20, 0xe9, 0x0a]);
  const checked = checkRequest({ airplane: bytes, input: '0 x\n', frames: 0 });
  assert.equal(checked.program, 'wingsim87');
  assert.equal(inputFiles(checked)['airplane.air'], bytes);
  assert.deepEqual(checkRequest({ airplane: null, input: undefined }).program, 'wingsim87');
  assert.deepEqual(checkRequest().program, 'wingsim87');
});

test('the command line names only the files given, frames 0 included', () => {
  assert.deepEqual(commandLine({}), ['--headless', '--trace', 'trace.jsonl', '--record', 'record.txt']);
  assert.deepEqual(commandLine({ airplane: 'x', input: '', frames: 0 }).slice(5), [
    '--frames',
    '0',
    '--input',
    'input.txt',
    'airplane.air',
  ]);
  assert.deepEqual(commandLine({ trace: true }), commandLine({}));
  assert.deepEqual(commandLine({ trace: false, frames: 5 }), ['--headless', '--record', 'record.txt', '--frames', '5']);
});
