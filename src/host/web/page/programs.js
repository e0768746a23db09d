// The two programs as the page runs them.  Every run is a fresh instance of
// the program's compiled module, started with a command line, exactly like
// launching the desktop program: the simulation's global state starts as it
// does there, and the files it reads and writes live in the instance's own
// in-memory file system.
import { findProgram, programNames } from './program_table.js';

export { programNames };

// Per program: the promise of its factory and compiled WebAssembly, made
// on first use so that only the program that flies is fetched.
const loading = new Map();

// A program that ends while resuming from a wait ends by an ExitStatus
// thrown through the browser's promise: that is its normal end.
window.addEventListener('unhandledrejection', (event) => {
  if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
});

// The response with onProgress(fraction) told as its body arrives.  A
// compressed response's length is the compressed one: the fraction may
// reach 1 early.
function withProgress(response, onProgress) {
  const total = Number(response.headers.get('content-length')) || 0;
  if (total === 0 || !response.body) return response;
  let received = 0;
  const counter = new TransformStream({
    transform(chunk, controller) {
      received += chunk.length;
      onProgress(received / total);
      controller.enqueue(chunk);
    },
  });
  return new Response(response.body.pipeThrough(counter), { headers: response.headers });
}

async function compile(file, onProgress) {
  const fetched = await fetch(file);
  if (!fetched.ok) throw new Error(`cannot load ${file}: ${fetched.status}`);
  const response = onProgress ? withProgress(fetched, onProgress) : fetched;
  // Streaming compilation needs the server to send application/wasm.
  if (WebAssembly.compileStreaming && response.headers.get('content-type') === 'application/wasm')
    return WebAssembly.compileStreaming(response);
  return WebAssembly.compile(await response.arrayBuffer());
}

async function fetchProgram(entry, onProgress) {
  const [code, module] = await Promise.all([import(entry.script), compile(entry.wasm, onProgress)]);
  return { factory: code.default, module };
}

// Resolves when program can run (fetched and compiled once).  Throws for
// a name that is not one of the programs.  onProgress(fraction): told as
// the program's code arrives, when this call fetches it.
export function load(program, onProgress = null) {
  const entry = findProgram(program);
  if (!loading.has(entry.name)) {
    const made = fetchProgram(entry, onProgress);
    made.catch(() => loading.delete(entry.name)); // a later try fetches again
    loading.set(entry.name, made);
  }
  return loading.get(entry.name);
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

// Makes the folders, writes the files (path -> text or bytes) with their
// folders, and enters cwd.
function writeFiles(fs, folders, files, cwd) {
  for (const folder of folders) fs.mkdirTree(folder);
  for (const [path, contents] of Object.entries(files)) {
    const folder = path.replace(/\/?[^/]*$/, '');
    if (folder !== '') fs.mkdirTree(folder);
    fs.writeFile(path, contents);
  }
  if (cwd) fs.chdir(cwd);
}

// Starts program with args.  folders: made before the start; files: path
// -> text or bytes written before the start; cwd: the folder it starts in.  host: the callbacks the web
// host's C++ side calls (see web_bridge.h).  process.done resolves to the
// finished run: status, stdout, stderr; process.finalPicture is the
// picture shown at the end.
// env: variables the program's getenv sees.
export async function start({ program, args, folders = [], files = {}, cwd = null, env = {}, host, onStdout, onStderr }) {
  const { factory, module } = await load(program);
  const stdout = byteSink(onStdout);
  const stderr = byteSink(onStderr);
  let finished;
  const done = new Promise((resolve) => (finished = resolve));
  const process = { instance: null, done, finalPicture: null };
  const instance = await factory({
    noInitialRun: true,
    webHost: host,
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((made) => receive(made));
      return {};
    },
    preRun: [
      (made) => {
        growFilesByDoubling(made.MEMFS);
        made.FS.init(() => null, stdout.put, stderr.put);
        writeFiles(made.FS, folders, files, cwd);
        Object.assign(made.ENV, env);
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

// A file the process wrote, as its bytes where they lie (a long trace is
// megabytes); null when it wrote none.
export function readBytes(instance, name) {
  try {
    const node = instance.FS.lookupPath(name).node;
    if (node.contents && node.contents.subarray) return node.contents.subarray(0, node.usedBytes);
    return instance.FS.readFile(name);
  } catch (error) {
    return null;
  }
}

// The size of a file the process is writing; 0 when there is none.
export function fileSize(instance, name) {
  try {
    return instance.FS.stat(name).size;
  } catch (error) {
    return 0;
  }
}

// The longest string the browser makes (V8's limit, in UTF-16 units).
const kMaxStringLength = 2 ** 29 - 24;

// A file the process wrote, as text; '' when it wrote none.  A file too
// long for one string is refused rather than lost.
export function readText(instance, name) {
  const bytes = readBytes(instance, name);
  if (bytes === null) return '';
  if (bytes.length > kMaxStringLength) throw new RangeError(`${name}: ${bytes.length} bytes, too long for one string`);
  return new TextDecoder().decode(bytes);
}
