// The flight on the page: one at a time, started with the chosen program,
// airplane, mapping and recording.  The program's text shows over the
// screen only while it is in text mode (before the picture opens, while it
// asks); during the flight it goes to "Program output" and a notice beside
// the picture, which stays in sight.
import { flightCommand } from './flight_files.js';
import { live } from './hosts.js';
import { showNotice, showStatus } from './notices.js';
import { start } from './programs.js';
import * as screen from './screen.js';

const byId = (id) => document.getElementById(id);

// airplane, replay: {name, bytes} of the user's files (airplane null: the
// built-in one, asked about by the program); mapping(): the mapping's
// text or bytes; program(): the program's name; onStatus(text): the
// page's status line; extraPads(): devices the page adds (touch sticks).
export const settings = {
  airplane: null,
  replay: null,
  mapping: () => null,
  program: () => 'wingsim87',
  onStatus: () => {},
  extraPads: () => [],
  onStart: () => {},
};

let flight = null; // {process, host} while one runs
let lastProcess = null; // the latest flight's process, for the downloads
let wanted = 0; // the number of the latest start asked for
let starting = Promise.resolve(); // starts happen one after the other
let pendingAnswer = null;
let screenOpen = false;
let noticeLine = '';

export const latestProcess = () => lastProcess;
export const flying = () => flight !== null;
export const asking = () => pendingAnswer !== null;

function terminal() {
  return byId('terminal');
}

// Text mode shows the text over the screen, as on a terminal; during the
// flight each finished line becomes a notice.
function showText(text) {
  byId('output').textContent += text;
  if (!screenOpen) {
    terminal().textContent += text;
    terminal().hidden = false;
    return;
  }
  noticeLine += text;
  const lines = noticeLine.split('\n');
  noticeLine = lines.pop();
  const last = lines.filter((line) => line.trim() !== '').at(-1);
  if (last !== undefined) showNotice(last);
}

// The start-up question: the next key typed, or a click on y or n.
function ask() {
  terminal().hidden = false;
  byId('loading').hidden = true;
  byId('question').hidden = false;
  byId('answer-yes').focus();
  return new Promise((resolve) => {
    pendingAnswer = (code) => {
      pendingAnswer = null;
      byId('question').hidden = true;
      byId('screen').focus();
      resolve(code);
    };
  });
}

// The answer typed: a character, or Enter.
export function answer(code) {
  if (pendingAnswer !== null) pendingAnswer(code);
}

const ui = {
  ask,
  openScreen(palette) {
    screen.setPalette(palette);
    screenOpen = true;
    terminal().hidden = true;
    return true;
  },
  showPicture: (pixels, background) => screen.show(pixels, background),
  closeScreen() {
    screenOpen = false;
    terminal().textContent = '';
  },
  showStatus,
};

export async function stopFlight() {
  if (flight === null) return;
  const { process, host } = flight;
  host.requestStop();
  if (pendingAnswer !== null) pendingAnswer(-1);
  await process.done;
}

// A key for the flight (a KeyboardEvent's description, see keyboard.js).
export function pushKey(description) {
  if (flight !== null) flight.host.pushKey(description);
}

function describeEnd(status) {
  if (status === 0) return 'The flight has ended.';
  return `The program ended with status ${status}.`;
}

// A new flight ends the one before.  Starts asked for while one is under
// way wait for it, and only the latest of them starts: quick clicks give
// one flight.
export function startFlight() {
  const ticket = ++wanted;
  starting = starting.then(() => (ticket === wanted ? launch() : undefined)).catch(reportStartFailure);
  return starting;
}

function reportStartFailure(error) {
  settings.onStatus(`The program could not be started: ${error.message}`);
  console.error(error);
}

function clearScreen() {
  screenOpen = false;
  noticeLine = '';
  terminal().textContent = '';
  terminal().hidden = true;
  byId('output').textContent = '';
  screen.clear();
}

async function launch() {
  await stopFlight();
  const airplane = await settings.airplane;
  // The lesson code is fetched only for a lesson: a free flight starts
  // without it.
  const lessons = byId('lesson').value === '' ? null : await import('./lesson_choice.js');
  const lesson = lessons === null ? null : await lessons.lessonSettings();
  const { args, folders, files, cwd, env } = flightCommand({
    airplane,
    replay: settings.replay,
    mapping: settings.mapping(),
    lesson,
  });
  const replaying = settings.replay;
  settings.replay = null;
  const host = live(ui, { extraPads: settings.extraPads });
  clearScreen();
  const program = settings.program();
  const onStdout = (text) => {
    showText(text);
    if (lessons !== null) lessons.onLessonOutput(text, settings.onStatus);
  };
  const process = await start({ program, args, folders, files, cwd, env, host, onStdout, onStderr: showText });
  flight = { process, host };
  lastProcess = process;
  settings.onStatus(replaying ? `Replaying ${replaying.name}.` : `Flying ${program}.`);
  byId('replay-buttons').hidden = replaying === null;
  settings.onStart();
  process.done.then((ended) => {
    if (flight === null || flight.process !== process) return;
    flight = null;
    byId('replay-buttons').hidden = true;
    settings.onStatus(describeEnd(ended.status));
  });
}
