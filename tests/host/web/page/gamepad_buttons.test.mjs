// A standard gamepad's buttons as keys: one key a press, none while held.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { buttonPresses } from '../../../../src/host/web/page/gamepad_buttons.js';

const pad = (index, pressed, mapping = 'standard') => ({
  index,
  connected: true,
  mapping,
  buttons: Array.from({ length: 17 }, (_, k) => ({ pressed: pressed.includes(k) })),
});

test('each press types its key once; raw pads and other buttons type none', () => {
  const held = new Set();
  const kSteps = [
    [[pad(0, [0])], ['y']],
    [[pad(0, [0])], []], // still held
    [[pad(0, [])], []],
    [[pad(0, [1, 8, 4, 5, 3])], ['i', 'i', '-', '+']],
    [[pad(0, [0]), pad(1, [0])], ['y', 'y']],
    [[pad(2, [0], '')], []],
    [[null, { ...pad(3, [0]), connected: false }], []],
    [null, []],
  ];
  for (const [pads, keys] of kSteps) assert.deepEqual(buttonPresses(pads, held), keys);
});
