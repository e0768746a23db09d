// A flight's command line and files: the user's files under their own
// names, the page's own files where no user's file can be.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { flightCommand, recordingSoFar } from '../../../../src/host/web/page/flight_files.js';

const file = (name, text = name) => ({ name, bytes: new TextEncoder().encode(text) });
const kOwn = ['--record', '/page/recording.txt', '--trace', '/page/trace.jsonl'];

test('no user file name collides with the page files, whatever it is', () => {
  for (const name of ['trace.jsonl', 'recording.txt', 'mapping.txt', 'controls.txt', 'page', 'flight']) {
    const made = flightCommand({ airplane: file(name), replay: file(`${name}.rec`), mapping: 'x' });
    const paths = Object.keys(made.files);
    assert.equal(new Set(paths).size, 3, name);
    assert.deepEqual(made.args.slice(0, 2), kOwn.slice(2), 'a replay records nothing');
    assert.equal(made.args.at(-1), name, 'the airplane keeps its name');
    assert.ok(paths.includes(`/flight/${name}`));
    assert.equal(made.cwd, '/flight');
  }
});

test('a replay named as the airplane is another file all the same', () => {
  const made = flightCommand({ airplane: file('a.txt', 'plane'), replay: file('dir/a.txt', 'keys') });
  assert.deepEqual(made.args.slice(2), ['--replay', 'replay/a.txt', 'a.txt']);
  assert.equal(new TextDecoder().decode(made.files['/flight/replay/a.txt']), 'keys');
  assert.equal(new TextDecoder().decode(made.files['/flight/a.txt']), 'plane');
});

test('a blank mapping, as text or bytes, leaves the default mappings', () => {
  const kCases = [
    [null, false],
    ['', false],
    [' \n\t', false],
    [new Uint8Array([0x20, 0x0a, 0x0d]), false],
    ['throttle axis 2', true],
    [new Uint8Array([0x23]), true],
  ];
  for (const [mapping, named] of kCases)
    assert.equal(flightCommand({ mapping }).args.includes('--controls'), named, String(mapping));
  assert.deepEqual(flightCommand({}).args, kOwn);
});

test('a recording taken during the flight ends after the last whole traced frame', () => {
  const bytes = (text) => new TextEncoder().encode(text);
  const text = (made) => new TextDecoder().decode(made);
  const kCases = [
    ['0 x\n5 s\n', '{"frame":0,"key":120}\n{"frame":12,"key":null}\n', '0 x\n5 s\n12:end\n'],
    ['0 x\n', '{"frame":0}\n{"frame":1}\n{"fra', '0 x\n1:end\n'], // a line cut short
    ['', '', ''], // at the intro: no frame flown
    ['0 x\n', '{"frame":1234567,"key":null}\n', '0 x\n1234567:end\n'],
  ];
  for (const [recording, trace, made] of kCases) assert.equal(text(recordingSoFar(bytes(recording), bytes(trace))), made);
});
