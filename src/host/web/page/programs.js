// The two programs as the page runs them.  Every run is a fresh instance of
// the program's compiled module, started with a command line, exactly like
// launching the desktop program: the simulation's global state starts as it
// does there, and the files it reads and writes live in the instance's own
// in-memory file system.
'use strict';

const wingsimPrograms = (() => {
  const factoryNames = { wingsim87: 'createWingsim87', wingsim: 'createWingsim' };
  const compiled = {};

  // A program that ends while resuming from a wait ends by an ExitStatus
  // thrown through the browser's promise: that is its normal end.
  window.addEventListener('unhandledrejection', (event) => {
    if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
  });

  async function compile(program) {
    const response = await fetch(`${program}.wasm`);
    if (!response.ok) throw new Error(`cannot load ${program}.wasm: ${response.status}`);
    // Streaming compilation needs the server to send application/wasm.
    if (WebAssembly.compileStreaming && response.headers.get('content-type') === 'application/wasm')
      return WebAssembly.compileStreaming(response);
    return WebAssembly.compile(await response.arrayBuffer());
  }

  // Both programs, compiled once; resolves when they can run.
  function load() {
    return Promise.all(
      Object.keys(factoryNames).map(async (program) => {
        compiled[program] = await compile(program);
      }),
    );
  }

  function checkProgram(program) {
    if (!(program in factoryNames)) throw new Error(`unknown program '${program}'`);
  }

  // Bytes written to a standard stream, kept exactly and decoded at the end.
  function byteSink(onText) {
    const bytes = [];
    const decoder = new TextDecoder();
    return {
      put(code) {
        bytes.push(code);
        if (onText) onText(decoder.decode(new Uint8Array([code]), { stream: true }));
      },
      text: () => new TextDecoder().decode(new Uint8Array(bytes)),
    };
  }

  // The in-memory files grow by an eighth at a time past 1 MiB, copying
  // the whole file each time: a long trace would spend more time there
  // than in the flight.  Doubling keeps the copies to twice the size.
  function growFilesByDoubling(memfs) {
    const expand = memfs.expandFileStorage;
    memfs.expandFileStorage = (node, capacity) => {
      const held = node.contents ? node.contents.length : 0;
      expand(node, capacity > held ? Math.max(capacity, 2 * held) : capacity);
    };
  }

  // Starts program with args.  files: name -> text written before the start.
  // host: the callbacks the web host's C++ side calls (see web_bridge.h).
  // Resolves to the finished process: status, stdout, stderr, the files it
  // wrote and the picture shown at the end.
  async function start({ program, args, files = {}, host, onStdout, onStderr }) {
    checkProgram(program);
    const stdout = byteSink(onStdout);
    const stderr = byteSink(onStderr);
    let finished;
    const done = new Promise((resolve) => (finished = resolve));
    const process = { instance: null, done, finalPicture: null };
    const instance = await window[factoryNames[program]]({
      noInitialRun: true,
      webHost: host,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled[program], imports).then((made) => receive(made));
        return {};
      },
      preRun: [
        (module) => {
          growFilesByDoubling(module.MEMFS);
          module.FS.init(() => null, stdout.put, stderr.put);
          for (const [name, text] of Object.entries(files)) module.FS.writeFile(name, text);
        },
      ],
      onFinalPicture(pixels, background, palette) {
        process.finalPicture = { pixels, background, palette };
      },
      onExit(status) {
        finished({ status, stdout: stdout.text(), stderr: stderr.text() });
      },
    });
    process.instance = instance;
    instance.callMain(args);
    return process;
  }

  // A file the process wrote, as text; '' when it wrote none.  Decoded
  // where it lies: a long trace is megabytes.
  function readText(instance, name) {
    try {
      const node = instance.FS.lookupPath(name).node;
      const whole = node.contents && node.contents.subarray;
      return new TextDecoder().decode(whole ? node.contents.subarray(0, node.usedBytes) : instance.FS.readFile(name));
    } catch (error) {
      return '';
    }
  }

  return { load, start, readText, checkProgram, names: Object.keys(factoryNames) };
})();
