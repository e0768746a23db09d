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

// Fields that take typing keep their keys; buttons and the like do not
// while the flight runs, so Space and Enter never press a page button then.
function keepsKeys(target, flying) {
  if (!isFormField(target)) return false;
  if (target.id === 'answer-yes' || target.id === 'answer-no') return false;
  if (target.matches('textarea, select, input:not([type="file"]):not([type="radio"])')) return true;
  return !flying;
}

// handlers: key(description) for the program, fullScreen(), flying().
export function listen(handlers) {
  const flying = handlers.flying || (() => false);
  document.addEventListener('keydown', (event) => {
    if (keepsKeys(event.target, flying())) return;
    // The browser's own shortcuts and focus moves stay the browser's.
    if (event.ctrlKey || event.metaKey || event.key === 'Tab') return;
    event.preventDefault();
    if (isFormField(event.target)) document.getElementById('screen').focus({ preventScroll: true });
    if (isFullScreenKey(event)) {
      if (!event.repeat) handlers.fullScreen();
      return;
    }
    handlers.key(describe(event));
  });
  // A button presses on Space's release: not while flying.
  document.addEventListener('keyup', (event) => {
    if (!keepsKeys(event.target, flying()) && isFormField(event.target)) event.preventDefault();
  });
}
