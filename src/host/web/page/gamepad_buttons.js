// A standard gamepad's buttons as the keys a pilot without a keyboard
// needs: A (cross) answers yes and passes the intro, B (circle) or Back
// resets, the shoulder buttons zoom.  Each press types one key.
export const kButtonKeys = new Map([
  [0, 'y'], // A / cross: the start-up question's yes, any key at the intro
  [1, 'i'], // B / circle: reset
  [8, 'i'], // Back / select: reset
  [4, '-'], // left shoulder: zoom out
  [5, '+'], // right shoulder: zoom in
]);

// The keys pressed since the last look (held: the set of "slot:button"
// held then, updated here), for the standard-layout pads of pads.
export function buttonPresses(pads, held) {
  const keys = [];
  const now = new Set();
  for (const pad of pads || []) {
    if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
    for (const [button, key] of kButtonKeys) {
      if (!pad.buttons[button] || !pad.buttons[button].pressed) continue;
      const name = `${pad.index}:${button}`;
      now.add(name);
      if (!held.has(name)) keys.push(key);
    }
  }
  held.clear();
  for (const name of now) held.add(name);
  return keys;
}
