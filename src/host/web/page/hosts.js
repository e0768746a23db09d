// What the program's web host asks of the page, as two sets of answers: a
// quiet one for scripted runs (no screen, no keys, no devices, standard
// input given as text) and the live one of a flight on the page's screen.
import { readGamepads } from './gamepads.js';

export const kAskInPage = -2;
export const kEndOfInput = -1;

// How often a scripted run gives the browser control, in milliseconds: a
// long run then leaves timers, input and drawing a turn.
export const kYieldEveryMs = 40;

// A macrotask without the clamp nested timeouts get: the browser runs
// what waits (timers, input, drawing) before it.
function nextTask() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

// A scripted run: standard input is the given text, nothing else exists.
// atYield(): called each time the run gives the browser control; it may
// stop the run.  stop() ends the run at its next frame.
export function quiet(standardInput, { atYield = () => {} } = {}) {
  let next = 0;
  let stopped = false;
  let yieldAt = performance.now() + kYieldEveryMs;
  return {
    terminalKey: () => (next < standardInput.length ? standardInput.charCodeAt(next++) : kEndOfInput),
    askTerminalKey: async () => kEndOfInput,
    terminalKeyWaiting: () => next < standardInput.length,
    sleepUntil: async () => {},
    stopRequested: () => false,
    yieldDue: () => performance.now() >= yieldAt,
    async yieldToBrowser() {
      await nextTask();
      atYield();
      yieldAt = performance.now() + kYieldEveryMs;
    },
    runStopped: () => stopped,
    stop() {
      stopped = true;
    },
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

// A live flight.  ui: what the page shows and asks (see flight.js);
// extraPads(): devices of the page's own (the touch sticks), in the shape
// readGamepads gives.
export function live(ui, { extraPads = () => [] } = {}) {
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
    // A live flight gives the browser control at every frame's wait.
    yieldDue: () => false,
    yieldToBrowser: async () => {},
    runStopped: () => false,
    screenOpen: (palette) => ui.openScreen(palette),
    screenShow: (pixels, background) => ui.showPicture(pixels, background),
    screenClose: () => ui.closeScreen(),
    setTitle: (title) => (document.title = title),
    showStatus: (text) => ui.showStatus(text),
    takeKeyEvent: () => (events.length > 0 ? events.shift() : null),
    waitForEvent: (ms) => (events.length > 0 || stop ? Promise.resolve() : nap(ms)),
    gamepads: () => readGamepads(() => navigator.getGamepads && navigator.getGamepads()).concat(extraPads()),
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

