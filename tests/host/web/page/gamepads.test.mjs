// The browser's gamepads as the program reads them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { readGamepads } from '../../../../src/host/web/page/gamepads.js';

const button = (value) => ({ pressed: value > 0, touched: false, value });

test('connected pads only, triggers by name on the standard layout only', () => {
  const buttons = Array.from({ length: 17 }, (_, k) => button(k === 6 ? 0.25 : k === 7 ? 1 : 0));
  const pads = [
    null,
    { index: 1, id: 'Standard', connected: true, mapping: 'standard', axes: [0, 0.5, -1, 1], buttons },
    { index: 2, id: 'Gone', connected: false, mapping: 'standard', axes: [0], buttons },
    { index: 3, id: 'Raw', connected: true, mapping: '', axes: [0.1, 0.2, 0.3], buttons },
    { index: 4, id: 'Short', connected: true, mapping: 'standard', axes: [0, 0, 0, 0], buttons: [] },
  ];
  assert.deepEqual(readGamepads(() => pads), [
    { slot: 1, name: 'Standard', standard: true, axes: [0, 0.5, -1, 1], triggers: [0.25, 1] },
    { slot: 3, name: 'Raw', standard: false, axes: [0.1, 0.2, 0.3], triggers: [0, 0] },
    { slot: 4, name: 'Short', standard: true, axes: [0, 0, 0, 0], triggers: [0, 0] },
  ]);
  assert.deepEqual(readGamepads(() => null), []);
});
