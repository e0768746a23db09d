// The touch sticks' arithmetic: deflection, the throttle's drag, and the
// device they are to the program.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { draggedThrottle, stickDeflection, touchPad } from '../../../../src/host/web/page/stick_math.js';

test('the flight stick deflects up to full on each axis, no further', () => {
  const kCases = [
    [[0, 0, 50], { x: 0, y: 0 }],
    [[25, -50, 50], { x: 0.5, y: -1 }],
    [[500, 80, 50], { x: 1, y: 1 }],
    [[-75, 10, 50], { x: -1, y: 0.2 }],
    [[10, 10, 0], { x: 0, y: 0 }],
  ];
  for (const [args, deflection] of kCases) assert.deepEqual(stickDeflection(...args), deflection, String(args));
});

test('the throttle moves with the drag from where it was and stays within 0 .. 1', () => {
  const kCases = [
    [[0, -100, 50], 1],
    [[0, -50, 50], 0.5],
    [[0.5, 50, 50], 0],
    [[0.25, 0, 50], 0.25],
    [[1, -10, 50], 1],
    [[0.5, 30, 0], 0.5],
  ];
  for (const [args, throttle] of kCases) assert.equal(draggedThrottle(...args), throttle, String(args));
});

test('the sticks are a joystick once touched, with a throttle axis once the throttle is', () => {
  assert.equal(touchPad({ touched: false, x: 0, y: 0, throttle: 0, throttleTouched: false }), null);
  assert.deepEqual(touchPad({ touched: true, x: 0.5, y: -1, throttle: 0, throttleTouched: false }).axes, [0.5, -1]);
  const pad = touchPad({ touched: true, x: 0, y: 0, throttle: 0.75, throttleTouched: true });
  assert.deepEqual(pad.axes, [0, 0, 0.5]);
  assert.equal(pad.standard, false);
});
