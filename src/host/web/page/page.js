// The page around the flight: starts flights with the chosen program,
// airplane, mapping and recording, shows the program's text while the
// screen is in text mode, asks the start-up question, and offers the
// flight's recording and trace for download.
'use strict';

(() => {
  const kRecordFile = 'recording.txt';
  const kTraceFile = 'trace.jsonl';
  const kControlsFile = 'controls.txt';
  const kReplayFile = 'replay.txt';
  const byId = (id) => document.getElementById(id);
  const elements = {
    screenBox: byId('screen-box'),
    canvas: byId('screen'),
    terminal: byId('terminal'),
    question: byId('question'),
    status: byId('status'),
    flightLine: byId('flight-line'),
    output: byId('output'),
    airplaneName: byId('airplane-name'),
    mapping: byId('mapping-text'),
    dropHint: byId('drop-hint'),
  };
  const settings = { airplane: null, replay: null };
  let flight = null; // {process, host} while one runs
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
      wingsimScreen.setPalette(palette);
      elements.terminal.hidden = true;
      return true;
    },
    showPicture: (pixels, background) => wingsimScreen.show(pixels, background),
    closeScreen() {
      elements.terminal.textContent = '';
    },
    // The flight's status line, beside the picture.
    showStatus(text) {
      elements.flightLine.textContent = text;
    },
  };

  // A file name the program is given as its own name for the file, so its
  // messages name the file as the desktop's would.
  function fileName(name) {
    const base = name.replace(/^.*[\\/]/, '').replace(/[^A-Za-z0-9._+-]/g, '_') || 'airplane';
    return base.startsWith('-') ? `./${base}` : base;
  }

  function flightCommand() {
    const args = ['--record', kRecordFile, '--trace', kTraceFile];
    const files = {};
    const mapping = elements.mapping.value;
    if (mapping.trim() !== '') {
      files[kControlsFile] = mapping;
      args.push('--controls', kControlsFile);
    }
    if (settings.replay !== null) {
      files[kReplayFile] = settings.replay.text;
      args.push('--input', kReplayFile);
    }
    if (settings.airplane !== null) {
      files[settings.airplane.name] = settings.airplane.text;
      args.push(settings.airplane.name);
    }
    return { args, files };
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

  async function startFlight() {
    await stopFlight();
    const { args, files } = flightCommand();
    const replaying = settings.replay;
    settings.replay = null;
    const host = wingsimHosts.live(ui);
    elements.terminal.textContent = '';
    elements.terminal.hidden = true;
    elements.output.textContent = '';
    wingsimScreen.clear();
    const process = await wingsimPrograms.start({
      program: program(),
      args,
      files,
      host,
      onStdout: showText,
      onStderr: showText,
    });
    flight = { process, host };
    lastProcess = process;
    setStatus(replaying ? `Replaying ${replaying.name}.` : `Flying ${program()}.`);
    elements.canvas.focus();
    const ended = await process.done;
    if (flight !== null && flight.process === process) flight = null;
    setStatus(describeEnd(ended.status));
  }

  function download(name, text) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function downloadOutput(file, saveAs) {
    if (lastProcess === null) return;
    download(saveAs, wingsimPrograms.readText(lastProcess.instance, file));
  }

  function readChosenFile(input, use) {
    input.addEventListener('change', async () => {
      const file = input.files[0];
      input.value = '';
      if (file) use(file.name, await file.text());
    });
  }

  function flyAirplane(name, text) {
    settings.airplane = { name: fileName(name), text };
    elements.airplaneName.textContent = settings.airplane.name;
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
      if (file) flyAirplane(file.name, await file.text());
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
    readChosenFile(byId('replay-file'), (name, text) => {
      settings.replay = { name, text };
      startFlight();
    });
    readChosenFile(byId('mapping-file'), (name, text) => (elements.mapping.value = text));
    for (const choice of document.querySelectorAll('input[name="program"]'))
      choice.addEventListener('change', startFlight);
    wingsimKeyboard.listen({ key: onKey, fullScreen: toggleFullScreen });
    listenForDrops();
  }

  wingsimScreen.attach(elements.canvas);
  wireControls();
  const ready = wingsimPrograms.load();
  wingsimAutomation.install(ready);
  // ?noflight: a page for scripts only, with no flight of its own.
  const flyAtStart = !new URLSearchParams(location.search).has('noflight');
  ready.then(flyAtStart ? startFlight : () => setStatus('Ready.'), (error) => {
    setStatus(`The programs could not be loaded: ${error.message}`);
    console.error(error);
  });
})();
