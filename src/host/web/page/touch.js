// The on-screen sticks and buttons, drawn by the page over or below the
// picture (never into it).  The right stick springs back to the centre
// when let go; the left one is the throttle and stays where it is put.
// Both can be held at once: each follows its own finger.
import { draggedThrottle, stickDeflection, touchPad } from './stick_math.js';

const state = { touched: false, x: 0, y: 0, throttle: 0, throttleTouched: false };
const byId = (id) => document.getElementById(id);

// The sticks as a device for the flight's devices (null before a touch).
export const touchDevice = () => touchPad(state);

// The knob's full travel from the centre, in CSS pixels.
function travelOf(stick) {
  const box = stick.getBoundingClientRect();
  const knob = stick.querySelector('.knob').getBoundingClientRect();
  return (Math.min(box.width, box.height) - knob.width) / 2;
}

function placeKnob(stick, x, y) {
  const travel = travelOf(stick);
  stick.querySelector('.knob').style.transform = `translate(${x * travel}px, ${y * travel}px)`;
}

function showThrottle() {
  placeKnob(byId('throttle-stick'), 0, 1 - 2 * state.throttle);
}

// Follows one pointer on stick from pointerdown to its end.
function follow(stick, onMove, onEnd) {
  stick.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    stick.setPointerCapture(event.pointerId);
    const start = { x: event.clientX, y: event.clientY, id: event.pointerId };
    onMove(start, event, true);
    const move = (next) => next.pointerId === start.id && onMove(start, next, false);
    const end = (next) => {
      if (next.pointerId !== start.id) return;
      stick.removeEventListener('pointermove', move);
      stick.removeEventListener('pointerup', end);
      stick.removeEventListener('pointercancel', end);
      onEnd();
    };
    stick.addEventListener('pointermove', move);
    stick.addEventListener('pointerup', end);
    stick.addEventListener('pointercancel', end);
  });
}

function wireFlightStick(stick) {
  // The stick goes where the finger is, measured from the stick's centre.
  follow(
    stick,
    (start, event) => {
      const box = stick.getBoundingClientRect();
      const dx = event.clientX - (box.left + box.width / 2);
      const dy = event.clientY - (box.top + box.height / 2);
      Object.assign(state, stickDeflection(dx, dy, travelOf(stick)), { touched: true });
      placeKnob(stick, state.x, state.y);
    },
    () => {
      Object.assign(state, { x: 0, y: 0 });
      placeKnob(stick, 0, 0);
    },
  );
}

function wireThrottleStick(stick) {
  // The throttle moves with the finger from where it was: a touch alone
  // does not move it.
  let from = 0;
  follow(
    stick,
    (start, event, first) => {
      if (first) from = state.throttle;
      state.throttle = draggedThrottle(from, event.clientY - start.y, travelOf(stick));
      Object.assign(state, { touched: true, throttleTouched: true });
      showThrottle();
    },
    () => {},
  );
}

export function attachTouch() {
  wireFlightStick(byId('flight-stick'));
  wireThrottleStick(byId('throttle-stick'));
  new ResizeObserver(showThrottle).observe(byId('throttle-stick'));
}

// Shows or hides the sticks; they are on by default where the pointer is
// a finger.
export function setTouchShown(shown) {
  byId('touch').hidden = !shown;
  document.body.classList.toggle('touch-mode', shown);
  byId('touch-toggle').setAttribute('aria-pressed', String(shown));
  if (shown) showThrottle();
}
