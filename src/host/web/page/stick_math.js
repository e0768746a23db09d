// The on-screen sticks' arithmetic, apart from the page: where a finger
// puts a stick, and the device the sticks are to the program.
//
// The sticks are a transmitter in mode 2 seen as a joystick, so they go
// through the joystick mapping like any device: axis 0 the right stick's
// X (right positive), axis 1 its Y (toward the pilot positive), axis 2 the
// throttle (-1 closed, +1 full).
export const kTouchPadSlot = 1000; // beyond any slot the browser gives
export const kTouchPadName = 'Touch sticks';

const clamp = (value, low, high) => Math.min(high, Math.max(low, value));

// The flight stick's deflection for a finger dx, dy (CSS pixels) from the
// stick's centre, travel pixels being full deflection: each axis -1 .. 1.
export function stickDeflection(dx, dy, travel) {
  if (!(travel > 0)) return { x: 0, y: 0 };
  return { x: clamp(dx / travel, -1, 1), y: clamp(dy / travel, -1, 1) };
}

// The throttle after a finger moved dy (down positive) from where the
// drag began at throttle start: full travel is 2 * travel pixels, up
// opens.  0 closed .. 1 full.
export function draggedThrottle(start, dy, travel) {
  if (!(travel > 0)) return start;
  return clamp(start - dy / (2 * travel), 0, 1);
}

// The sticks as a device, or null before either was touched.  Until the
// throttle stick is touched the device has no throttle axis, so showing
// the sticks never closes a throttle set by the keys.
export function touchPad({ touched, x, y, throttle, throttleTouched }) {
  if (!touched) return null;
  const axes = throttleTouched ? [x, y, 2 * throttle - 1] : [x, y];
  return { slot: kTouchPadSlot, name: kTouchPadName, standard: false, axes, triggers: [0, 0] };
}
