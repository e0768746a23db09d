// The browser's gamepads as the program reads them: sticks and triggers
// of the standard layout by name, the raw axes of any other device.
// getGamepads: navigator.getGamepads or a stand-in giving the same shape.
export function readGamepads(getGamepads) {
  const pads = [];
  for (const pad of getGamepads() || []) {
    if (!pad || !pad.connected) continue;
    const standard = pad.mapping === 'standard';
    const button = (index) => (pad.buttons[index] ? pad.buttons[index].value : 0);
    pads.push({
      slot: pad.index,
      name: pad.id,
      standard,
      axes: Array.from(pad.axes),
      triggers: standard ? [button(6), button(7)] : [0, 0],
    });
  }
  return pads;
}
