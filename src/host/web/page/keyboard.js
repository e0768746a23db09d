// Keys pressed on the page, as the program's web host reads them: the
// KeyboardEvent's key and code with the modifiers, translated into the
// program's key codes on the C++ side.  F11 and Alt+Enter switch full
// screen here, since the browser allows that only while handling the key.
const kKeypadLocation = 3;

function isFormField(target) {
  return target instanceof HTMLElement && target.matches('input, textarea, select, button, summary');
}

export function isFullScreenKey(event) {
  return event.key === 'F11' || (event.altKey && event.key === 'Enter');
}

// The parts of the event the program's translation needs.
export function describe(event) {
  return {
    key: event.key,
    code: event.code,
    keypad: event.location === kKeypadLocation,
    numLock: event.getModifierState('NumLock'),
    alt: event.altKey,
    ctrl: event.ctrlKey,
    meta: event.metaKey,
    repeat: event.repeat,
  };
}

// handlers: key(description) for the program, fullScreen().
export function listen(handlers) {
  document.addEventListener('keydown', (event) => {
    if (isFormField(event.target) && event.target.id !== 'answer-yes' && event.target.id !== 'answer-no')
      return;
    // The browser's own shortcuts and focus moves stay the browser's.
    if (event.ctrlKey || event.metaKey || event.key === 'Tab') return;
    event.preventDefault();
    if (isFullScreenKey(event)) {
      if (!event.repeat) handlers.fullScreen();
      return;
    }
    handlers.key(describe(event));
  });
}
