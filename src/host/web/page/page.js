// The page around the flight: its controls (program, airplane, mapping,
// recordings, full screen, touch sticks), the downloads, and where the
// keys go.  The flight itself is flight.js.
import { install } from './automation.js';
import { programFileName } from './file_names.js';
import { kRecordFile, kTraceFile, recordingSoFar } from './flight_files.js';
import * as flight from './flight.js';
import { buttonPresses } from './gamepad_buttons.js';
import { listen } from './keyboard.js';
import { startLoading } from './loading.js';
import { load, readBytes } from './programs.js';
import * as screen from './screen.js';

const kBuiltInAirplane = 'default.air';
const byId = (id) => document.getElementById(id);
let mappingFile = null; // a loaded mapping file: {bytes, text as shown}

function program() {
  return document.querySelector('input[name="program"]:checked').value;
}

function setStatus(text) {
  byId('status').textContent = text;
}

// The built-in airplane is the site's copy of its file, so the program
// flies it without asking; without that file the program asks.
async function builtInAirplane() {
  try {
    const response = await fetch(kBuiltInAirplane);
    if (!response.ok) return null;
    return { name: kBuiltInAirplane, bytes: new Uint8Array(await response.arrayBuffer()) };
  } catch (error) {
    return null;
  }
}

// The mapping as typed, or a loaded file's exact bytes while its text is
// what the box shows.
function mapping() {
  const text = byId('mapping-text').value;
  return mappingFile !== null && mappingFile.text === text ? mappingFile.bytes : text;
}

function download(name, bytes) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function written(file) {
  const process = flight.latestProcess();
  return (process !== null && readBytes(process.instance, file)) || new Uint8Array(0);
}

function downloadOutput(file, saveAs) {
  if (flight.latestProcess() !== null) download(saveAs, written(file));
}

// During a flight: the flight so far, ending where the trace does.
function downloadRecording() {
  if (flight.latestProcess() === null) return;
  const recording = written(kRecordFile);
  download('wingsim-recording.txt', flight.flying() ? recordingSoFar(recording, written(kTraceFile)) : recording);
}

// Files are read as their bytes, exactly as the desktop reads them.
async function fileBytes(file) {
  return new Uint8Array(await file.arrayBuffer());
}

function readChosenFile(input, use) {
  input.addEventListener('change', async () => {
    const file = input.files[0];
    input.value = '';
    if (file) use(file.name, await fileBytes(file));
  });
}

function flyAirplane(name, bytes) {
  flight.settings.airplane = { name, bytes };
  byId('airplane-name').textContent = programFileName(name);
  flight.startFlight();
}

function flyBuiltIn() {
  flight.settings.airplane = builtInAirplane();
  byId('airplane-name').textContent = 'built-in';
  flight.startFlight();
}

// The stage (picture, sticks, the line beside) fills the screen, the
// picture letterboxed in its 4:3 shape.
function toggleFullScreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (byId('stage').requestFullscreen) {
    byId('stage').requestFullscreen().catch(() => {});
  }
}

// The flight in front: on a touch screen held sideways the stage fills the
// screen, the page's controls below it.
function showFlight() {
  byId('screen').focus({ preventScroll: true });
  if (touchShown() && window.matchMedia('(orientation: landscape)').matches)
    byId('stage').scrollIntoView({ block: 'start' });
}

function onKey(description) {
  if (flight.asking()) {
    if (description.key.length === 1) flight.answer(description.key.charCodeAt(0) & 255);
    else if (description.key === 'Enter') flight.answer(13);
    return;
  }
  flight.pushKey(description);
}

// A key as a touch button or a tap types it.
function pressKey(key) {
  onKey({ key, code: '', keypad: false, numLock: false, alt: false, ctrl: false, meta: false, repeat: false });
}

// The sticks' code is fetched when they are first shown, so a page that
// never shows them never waits for it.  touchWanted: shown, or about to be.
let touch = null;
let touchModule = null;
let touchWanted = false;
const touchShown = () => touchWanted;

function setTouchShown(shown) {
  touchWanted = shown;
  if (!shown && touchModule === null) return;
  if (touch === null) {
    touch = import('./touch.js').then((module) => {
      module.attachTouch();
      touchModule = module;
    });
  }
  touch.then(() => touchModule.setTouchShown(touchWanted));
}

function wireKeyButtons() {
  for (const button of document.querySelectorAll('#touch-buttons button[data-key], #replay-buttons button[data-key]'))
    button.addEventListener('click', () => pressKey(button.dataset.key));
}

// The gamepads' buttons, looked at every animation frame.  'y' answers the
// question, where there is one; in the flight it is a key like any other
// (it passes the intro).
function watchGamepadButtons() {
  const held = new Set();
  const look = () => {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (const key of buttonPresses(pads, held)) pressKey(key);
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

function listenForDrops() {
  const hint = byId('drop-hint');
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    hint.hidden = false;
  });
  document.addEventListener('dragleave', () => (hint.hidden = true));
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    hint.hidden = true;
    const file = event.dataTransfer.files[0];
    if (file) flyAirplane(file.name, await fileBytes(file));
  });
}

// After a click on a button or a file picker the keys go to the flight
// again (the mapping's text box keeps them while it is being edited).
function keepFocusOnFlight() {
  const back = () => {
    if (!flight.asking()) byId('screen').focus({ preventScroll: true });
  };
  document.addEventListener('click', (event) => {
    if (event.target.closest('button, label.file, summary, input[type="radio"]')) back();
  });
  for (const input of document.querySelectorAll('input[type="file"]')) {
    input.addEventListener('change', back);
    input.addEventListener('cancel', back);
  }
}

function wireFiles() {
  readChosenFile(byId('airplane-file'), flyAirplane);
  readChosenFile(byId('replay-file'), (name, bytes) => {
    flight.settings.replay = { name, bytes };
    flight.startFlight();
  });
  readChosenFile(byId('mapping-file'), (name, bytes) => {
    byId('mapping-text').value = new TextDecoder().decode(bytes);
    mappingFile = { bytes, text: byId('mapping-text').value };
  });
}

// The lesson menu and its files come after the first picture, which they
// would otherwise delay; a page with no flight lists them at once.
let lessonsListed = false;
function listLessons() {
  if (lessonsListed) return;
  lessonsListed = true;
  import('./lesson_choice.js')
    .then(({ chooseLesson }) => chooseLesson(byId('lesson'), flight.startFlight))
    .catch((error) => console.warn(`the lessons cannot be listed: ${error.message}`));
}

function wireControls() {
  byId('fly').addEventListener('click', flight.startFlight);
  byId('stop').addEventListener('click', flight.stopFlight);
  byId('fullscreen').addEventListener('click', toggleFullScreen);
  byId('touch-toggle').addEventListener('click', () => setTouchShown(!touchShown()));
  byId('answer-yes').addEventListener('click', () => flight.answer(121));
  byId('answer-no').addEventListener('click', () => flight.answer(110));
  byId('airplane-builtin').addEventListener('click', flyBuiltIn);
  byId('download-recording').addEventListener('click', downloadRecording);
  byId('download-trace').addEventListener('click', () => downloadOutput(kTraceFile, 'wingsim-trace.jsonl'));
  for (const choice of document.querySelectorAll('input[name="program"]'))
    choice.addEventListener('change', flight.startFlight);
  // A tap on the picture types a key, for where the program waits for any.
  byId('screen').addEventListener('pointerup', (event) => {
    if (event.pointerType === 'touch') pressKey(' ');
  });
  wireFiles();
  wireKeyButtons();
  listen({ key: onKey, fullScreen: toggleFullScreen, flying: flight.flying });
  listenForDrops();
  keepFocusOnFlight();
  watchGamepadButtons();
}

Object.assign(flight.settings, {
  airplane: builtInAirplane(),
  mapping,
  program,
  onStatus: setStatus,
  extraPads: () => {
    const pad = touchModule === null ? null : touchModule.touchDevice();
    return pad === null ? [] : [pad];
  },
  onStart: showFlight,
});
screen.attach(byId('screen'));
setTouchShown(window.matchMedia('(pointer: coarse)').matches);
wireControls();
const loading = startLoading();
screen.onFirstPicture(loading.hide);
// Offline and installable: the service worker keeps the site, fetched
// after the first picture so it never delays it.
screen.onFirstPicture(() => {
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
});
screen.onFirstPicture(listLessons);
// The tab's icon, too, waits for the first picture (until then an empty
// one keeps the browser from asking for another).
screen.onFirstPicture(() => {
  byId('tab-icon').setAttribute('sizes', '32x32');
  byId('tab-icon').href = 'icons/icon-32.png';
});
const ready = load(program(), loading.progress);
install(ready.then(() => undefined));
// ?noflight: a page for scripts only, with no flight of its own.
const flyAtStart = !new URLSearchParams(location.search).has('noflight');
ready.then(flyAtStart ? flight.startFlight : () => (loading.hide(), listLessons(), setStatus('Ready.')), (error) => {
  loading.hide();
  listLessons();
  setStatus(`The program could not be loaded: ${error.message}`);
  console.error(error);
});
