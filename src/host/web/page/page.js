// The page around the flight: starts flights with the chosen program,
// airplane, mapping and recording, shows the program's text while the
// screen is in text mode, asks the start-up question, and offers the
// flight's recording and trace for download.
import { install } from './automation.js';
import { programFileName } from './file_names.js';
import { flightCommand, kRecordFile, kTraceFile } from './flight_files.js';
import { live } from './hosts.js';
import { chooseLesson, lessonSettings, onLessonOutput } from './lesson_choice.js';
import { listen } from './keyboard.js';
import { load, readBytes, start } from './programs.js';
import * as screen from './screen.js';

const byId = (id) => document.getElementById(id);
const elements = {
  screenBox: byId('screen-box'),
  canvas: byId('screen'),
  terminal: byId('terminal'),
  question: byId('question'),
  status: byId('status'),
  output: byId('output'),
  airplaneName: byId('airplane-name'),
  mapping: byId('mapping-text'),
  dropHint: byId('drop-hint'),
};
// airplane, replay: {name, bytes} of the user's files; mappingFile: the
// bytes of a loaded mapping file and its text as shown (used while the
// text is not edited).
const settings = { airplane: null, replay: null, mappingFile: null };
let flight = null; // {process, host} while one runs
let wanted = 0; // the number of the latest start asked for
let starting = Promise.resolve(); // starts happen one after the other
let lastProcess = null; // the latest flight's process, for the downloads
let pendingAnswer = null;

function program() {
  return document.querySelector('input[name="program"]:checked').value;
}

function setStatus(text) {
  elements.status.textContent = text;
}

// Text written in text mode shows over the screen, as on a terminal; the
// last picture stays until then.
function showText(text) {
  elements.terminal.textContent += text;
  elements.terminal.hidden = false;
  elements.output.textContent += text;
}

// The start-up question: the next key typed, or a click on y or n.
function ask() {
  elements.question.hidden = false;
  byId('answer-yes').focus();
  return new Promise((resolve) => {
    pendingAnswer = (code) => {
      pendingAnswer = null;
      elements.question.hidden = true;
      elements.canvas.focus();
      resolve(code);
    };
  });
}

const ui = {
  ask,
  openScreen(palette) {
    screen.setPalette(palette);
    elements.terminal.hidden = true;
    return true;
  },
  showPicture: (pixels, background) => screen.show(pixels, background),
  closeScreen() {
    elements.terminal.textContent = '';
  },
};

// The mapping as typed, or a loaded file's exact bytes while its text is
// what the box shows.
function mapping() {
  const text = elements.mapping.value;
  const file = settings.mappingFile;
  return file !== null && file.text === text ? file.bytes : text;
}

async function stopFlight() {
  if (flight === null) return;
  const { process, host } = flight;
  host.requestStop();
  if (pendingAnswer !== null) pendingAnswer(-1);
  await process.done;
}

function describeEnd(status) {
  if (status === 0) return 'The flight has ended.';
  return `The program ended with status ${status}.`;
}

// A new flight ends the one before.  Starts asked for while one is under
// way wait for it, and only the latest of them starts: quick clicks give
// one flight.
function startFlight() {
  const ticket = ++wanted;
  starting = starting.then(() => (ticket === wanted ? launch() : undefined)).catch(reportStartFailure);
  return starting;
}

function reportStartFailure(error) {
  setStatus(`The program could not be started: ${error.message}`);
  console.error(error);
}

async function launch() {
  await stopFlight();
  const lesson = await lessonSettings();
  const { args, folders, files, cwd, env } = flightCommand({ ...settings, mapping: mapping(), lesson });
  const replaying = settings.replay;
  settings.replay = null;
  const host = live(ui);
  elements.terminal.textContent = '';
  elements.terminal.hidden = true;
  elements.output.textContent = '';
  screen.clear();
  const process = await start({
    program: program(),
    args,
    folders,
    files,
    cwd,
    env,
    host,
    onStdout: (text) => {
      showText(text);
      onLessonOutput(text, setStatus);
    },
    onStderr: showText,
  });
  flight = { process, host };
  lastProcess = process;
  setStatus(replaying ? `Replaying ${replaying.name}.` : `Flying ${program()}.`);
  elements.canvas.focus();
  process.done.then((ended) => {
    if (flight === null || flight.process !== process) return;
    flight = null;
    setStatus(describeEnd(ended.status));
  });
}

function download(name, bytes) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function downloadOutput(file, saveAs) {
  if (lastProcess === null) return;
  download(saveAs, readBytes(lastProcess.instance, file) || new Uint8Array(0));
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
  settings.airplane = { name, bytes };
  elements.airplaneName.textContent = programFileName(name);
  startFlight();
}

function toggleFullScreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (elements.screenBox.requestFullscreen) {
    elements.screenBox.requestFullscreen().catch(() => {});
  }
}

function onKey(description) {
  if (pendingAnswer !== null) {
    if (description.key.length === 1) pendingAnswer(description.key.charCodeAt(0) & 255);
    else if (description.key === 'Enter') pendingAnswer(13);
    return;
  }
  if (flight !== null) flight.host.pushKey(description);
}

function listenForDrops() {
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    elements.dropHint.hidden = false;
  });
  document.addEventListener('dragleave', () => (elements.dropHint.hidden = true));
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    elements.dropHint.hidden = true;
    const file = event.dataTransfer.files[0];
    if (file) flyAirplane(file.name, await fileBytes(file));
  });
}

function wireControls() {
  byId('fly').addEventListener('click', startFlight);
  byId('stop').addEventListener('click', stopFlight);
  byId('fullscreen').addEventListener('click', toggleFullScreen);
  byId('answer-yes').addEventListener('click', () => pendingAnswer && pendingAnswer(121));
  byId('answer-no').addEventListener('click', () => pendingAnswer && pendingAnswer(110));
  byId('airplane-builtin').addEventListener('click', () => {
    settings.airplane = null;
    elements.airplaneName.textContent = 'built-in';
    startFlight();
  });
  byId('download-recording').addEventListener('click', () =>
    downloadOutput(kRecordFile, 'wingsim-recording.txt'),
  );
  byId('download-trace').addEventListener('click', () => downloadOutput(kTraceFile, 'wingsim-trace.jsonl'));
  readChosenFile(byId('airplane-file'), flyAirplane);
  readChosenFile(byId('replay-file'), (name, bytes) => {
    settings.replay = { name, bytes };
    startFlight();
  });
  readChosenFile(byId('mapping-file'), (name, bytes) => {
    const text = new TextDecoder().decode(bytes);
    elements.mapping.value = text;
    settings.mappingFile = { bytes, text: elements.mapping.value };
  });
  for (const choice of document.querySelectorAll('input[name="program"]'))
    choice.addEventListener('change', startFlight);
  chooseLesson(byId('lesson'), startFlight);
  listen({ key: onKey, fullScreen: toggleFullScreen });
  listenForDrops();
}

screen.attach(elements.canvas);
wireControls();
const ready = load(program());
install(ready.then(() => undefined));
// ?noflight: a page for scripts only, with no flight of its own.
const flyAtStart = !new URLSearchParams(location.search).has('noflight');
ready.then(flyAtStart ? startFlight : () => setStatus('Ready.'), (error) => {
  setStatus(`The program could not be loaded: ${error.message}`);
  console.error(error);
});
