// wingsim.run against the desktop programs: the same command line gives the
// same bytes (status, output, trace, recording) and the same picture.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser, openPage, runNative, serveSite, sourceDir } from './support.mjs';

const example = (name) => readFileSync(join(sourceDir, 'examples', name), 'utf8');

// Flights that reach the parts of the simulation and of the run layer a
// difference would show in: a crash and reset, a close pass, scripted
// control lines, an airplane file, errors in the input and the airplane.
const kCases = [
  { name: 'first flight, built-in airplane', input: example('first-flight.txt'), frames: 900 },
  { name: 'close pass, glider', input: example('close-pass.txt'), frames: 200, airplane: example('glider.air') },
  {
    name: 'control lines and zoom',
    input: '0 x\n1 s\n40:elevator -0x1.8p-1\n90:aileron 0.25\n91 +\n150:throttle 0x1p-2\n200 -\n',
    frames: 400,
  },
  { name: 'script without keys for the intro', input: '', frames: 10 },
  { name: 'malformed script', input: '5 s\n3 x\n', frames: 10 },
  { name: 'airplane number too large', input: '0 x\n', frames: 5, airplane: '0.005\n1e400\n0.001\n0.01\n0.2\n0.1\n256\n' },
];

let server;
let browser;
let page;

before(async () => {
  server = await serveSite();
  browser = await launchBrowser();
  ({ page } = await openPage(browser, `${server.url}?noflight`));
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function runInPage(program, request) {
  const result = await page.evaluate(
    async ([program, request]) => {
      const made = await window.wingsim.run({ program, ...request });
      return { ...made, pixels: Array.from(made.pixels) };
    },
    [program, request],
  );
  return result;
}

// The page's colour numbers as the RGB of the desktop's screenshot.
function pixelsAsRgb({ pixels, background, palette }) {
  const rgb = Buffer.alloc(pixels.length * 3);
  pixels.forEach((number, k) => {
    const colour = palette[number === 0 ? background : number];
    rgb[3 * k] = colour >>> 16;
    rgb[3 * k + 1] = (colour >>> 8) & 255;
    rgb[3 * k + 2] = colour & 255;
  });
  return rgb;
}

for (const program of ['wingsim87', 'wingsim']) {
  for (const { name, ...request } of kCases) {
    test(`${program}: ${name}`, async () => {
      const web = await runInPage(program, request);
      const desktop = runNative(program, { ...request, extra: ['--screenshot', 'shot.png'] });
      assert.equal(web.status, desktop.status);
      assert.equal(web.stdout, desktop.stdout);
      assert.equal(web.stderr, desktop.stderr);
      assert.ok(web.trace === desktop.trace, 'the traces differ');
      assert.ok(web.record === desktop.record, 'the recordings differ');
      if (desktop.rgb !== null) {
        const shown = pixelsAsRgb(web);
        assert.ok(shown.equals(desktop.rgb), 'the pictures differ');
      }
    });
  }
}

// Requests a run does not take are refused at once, naming what is wrong;
// none leaves a run that never settles.
test('requests that are not a run are refused with a message naming the field', { timeout: 20000 }, async () => {
  const refusals = await page.evaluate(async () => {
    const kBad = [
      { program: 'nope' },
      { program: 'toString' },
      { program: '__proto__' },
      { program: 'constructor' },
      { airplane: 123 },
      { input: {} },
      { input: [48, 32, 120] },
      { frames: -5 },
      { frames: '10' },
      { frames: 3000000 },
      { signal: 'stop' },
    ];
    return Promise.all(kBad.map((request) => window.wingsim.run(request).then(() => 'ran', (error) => error.message)));
  });
  const kExpected = [
    /unknown program 'nope'/,
    /unknown program 'toString'/,
    /unknown program '__proto__'/,
    /unknown program 'constructor'/,
    /airplane must be a string or a Uint8Array, not a number/,
    /input must be a string or a Uint8Array, not an object/,
    /input must be a string or a Uint8Array, not an array/,
    /frames must be a whole number/,
    /frames must be a whole number/,
    /frames 3000000 is more than a run holds \(at most 250000/,
    /signal must be an AbortSignal/,
  ];
  refusals.forEach((message, k) => assert.match(message, kExpected[k]));
});

test('files given as bytes fly exactly as the desktop reads them', async () => {
  const airplane = Buffer.from('0.005 thrust, \xe9t\xe9\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n', 'latin1');
  const input = Buffer.from('0 x\n1 s\n30 \xe9\n60 q\n', 'latin1');
  for (const program of ['wingsim87', 'wingsim']) {
    const web = await page.evaluate(
      async ([program, airplane, input]) => {
        const made = await window.wingsim.run({ program, airplane: new Uint8Array(airplane), input: new Uint8Array(input) });
        return { status: made.status, stderr: made.stderr, trace: made.trace };
      },
      [program, [...airplane], [...input]],
    );
    const desktop = runNative(program, { airplane, input });
    assert.equal(web.status, 0, web.stderr);
    assert.equal(web.stderr, desktop.stderr);
    assert.ok(web.trace === desktop.trace, `${program}: the traces differ`);
  }
});

// A long run leaves the browser its turns (a timer fires meanwhile) and
// stops when its signal aborts, well before its end.
test('a long run lets timers fire and stops on its AbortSignal', { timeout: 60000 }, async () => {
  const outcome = await page.evaluate(async () => {
    let ticks = 0;
    const timer = setInterval(() => (ticks += 1), 20);
    const started = performance.now();
    const controller = new AbortController();
    setTimeout(() => controller.abort(), 400);
    const ended = await window.wingsim
      .run({ input: '0 x\n1 s\n', frames: 250000, signal: controller.signal })
      .then(() => 'finished', (error) => error.name);
    clearInterval(timer);
    const stopped = await window.wingsim
      .run({ frames: 10, signal: AbortSignal.abort() })
      .then(() => 'finished', (error) => error.name);
    return { ended, stopped, ticks, elapsed: performance.now() - started };
  });
  assert.equal(outcome.ended, 'AbortError');
  assert.equal(outcome.stopped, 'AbortError');
  assert.ok(outcome.ticks >= 5, `only ${outcome.ticks} timer ticks during the run`);
  assert.ok(outcome.elapsed < 5000, `the stop took ${outcome.elapsed} ms`);
  const after = await runInPage('wingsim87', { input: '0 x\n', frames: 3 });
  assert.equal(after.status, 0, 'a run after a stopped one');
});
