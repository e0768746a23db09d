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

test('unknown program is refused', async () => {
  const message = await page.evaluate(() => window.wingsim.run({ program: 'nope' }).catch((error) => error.message));
  assert.match(message, /unknown program 'nope'/);
});
