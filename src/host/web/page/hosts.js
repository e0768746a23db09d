// What the program's web host asks of the page, as two sets of answers: a
// quiet one for scripted runs (no screen, no keys, no devices, standard
// input given as text) and the live one of a flight on the page's screen.
'use strict';

const wingsimHosts = (() => {
  const kAskInPage = -2;
  const kEndOfInput = -1;

  // A scripted run: standard input is the given text, nothing else exists.
  function quiet(standardInput) {
    let next = 0;
    return {
      terminalKey: () => (next < standardInput.length ? standardInput.charCodeAt(next++) : kEndOfInput),
      askTerminalKey: async () => kEndOfInput,
      terminalKeyWaiting: () => next < standardInput.length,
      sleepUntil: async () => {},
      stopRequested: () => false,
      screenOpen: () => false,
      screenShow: () => {},
      screenClose: () => {},
      setTitle: () => {},
      showStatus: () => {},
      takeKeyEvent: () => null,
      waitForEvent: async () => {},
      gamepads: () => [],
    };
  }

  function delay(ms) {
    return new Promise((resolve) => setTimeout(resolve, Math.max(0, ms)));
  }

  function untilVisible() {
    return new Promise((resolve) => {
      const check = () => {
        if (document.hidden) return;
        document.removeEventListener('visibilitychange', check);
        resolve();
      };
      document.addEventListener('visibilitychange', check);
    });
  }

  // The browser's gamepads as the program reads them: sticks and triggers
  // of the standard layout by name, the raw axes of any other device.
  function readGamepads(getGamepads) {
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

  // A live flight.  ui: what the page shows and asks (see page.js).
  function live(ui) {
    const events = [];
    let wake = null;
    let stop = false;
    const wakeUp = () => {
      if (wake !== null) wake();
      wake = null;
    };
    // Waits for ms, a key or a stop, whichever comes first.
    const nap = (ms) =>
      Promise.race([delay(ms), new Promise((resolve) => (wake = resolve))]).then(() => (wake = null));

    return {
      terminalKey: () => kAskInPage,
      askTerminalKey: () => ui.ask(),
      terminalKeyWaiting: () => false,
      // The flight stands still while the page is hidden; the pacer then
      // starts afresh instead of catching up on the missed frames.
      async sleepUntil(deadline) {
        while (!stop) {
          if (document.hidden) {
            await Promise.race([untilVisible(), new Promise((resolve) => (wake = resolve))]);
            continue;
          }
          const left = deadline - performance.now();
          if (left <= 0) return;
          await nap(left);
        }
      },
      stopRequested: () => stop,
      screenOpen: (palette) => ui.openScreen(palette),
      screenShow: (pixels, background) => ui.showPicture(pixels, background),
      screenClose: () => ui.closeScreen(),
      setTitle: (title) => (document.title = title),
      showStatus: (text) => ui.showStatus(text),
      takeKeyEvent: () => (events.length > 0 ? events.shift() : null),
      waitForEvent: (ms) => (events.length > 0 || stop ? Promise.resolve() : nap(ms)),
      gamepads: () => readGamepads(() => navigator.getGamepads && navigator.getGamepads()),
      // From the page: a key for the program, the end of the flight.
      pushKey(event) {
        events.push(event);
        wakeUp();
      },
      requestStop() {
        stop = true;
        wakeUp();
      },
    };
  }

  return { quiet, live, kAskInPage, kEndOfInput };
})();
