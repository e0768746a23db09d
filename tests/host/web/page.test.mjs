// The page as a user meets it: the start-up question, the intro on the
// canvas, typed keys and a gamepad flying, the downloads, an airplane file
// and a mapping with an error, a recording replayed, a hidden page
// pausing the flight.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser, openPage, pngToRgbBuffer, runNative, serveSite, sourceDir } from './support.mjs';

const kQuestion = 'Use default airplane? (y/n): ';
const builtIn = readFileSync(join(sourceDir, 'data/default.air'));
let server;
let browser;

before(async () => {
  server = await serveSite();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const pictures = (page) => page.evaluate(() => wingsim.screen.pictureCount());
const status = (page) => page.textContent('#status');

async function waitForPictures(page, count) {
  await page.waitForFunction((count) => wingsim.screen.pictureCount() >= count, count);
}

// Opens the page, which flies the built-in airplane at once.
async function startFlying(options) {
  const opened = await openPage(browser, server.url, options);
  await waitForPictures(opened.page, 1);
  return opened;
}

// Presses key and lets the flight run frames more frames.
async function press(page, key, frames = 3) {
  const before = await pictures(page);
  await page.keyboard.press(key);
  await waitForPictures(page, before + frames);
}

async function endFlight(page) {
  await page.keyboard.press('q');
  await page.waitForFunction(() => document.getElementById('status').textContent === 'The flight has ended.');
}

async function downloaded(page, button) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return readFileSync(await download.path(), 'utf8');
}

test('the page flies the built-in airplane without asking, and asks when it has no file for it', async () => {
  const { page, problems, context } = await startFlying();
  assert.equal(await page.isVisible('#terminal'), false);
  assert.equal(await page.isVisible('#question'), false);
  assert.equal(await page.textContent('#output'), '');
  assert.equal(await page.textContent('#airplane-name'), 'built-in');
  const shown = await pictures(page);
  await page.click('#airplane-builtin');
  await waitForPictures(page, shown + 1); // the new flight's intro
  assert.equal(await page.isVisible('#question'), false, 'Built-in asks');
  assert.deepEqual(problems, []);
  await context.close();
  const asked = await openPage(browser, server.url, { route: '**/default.air' });
  await asked.page.waitForFunction((text) => document.getElementById('terminal').textContent.endsWith(text), kQuestion);
  assert.equal(await asked.page.isVisible('#question'), true);
  await asked.context.close();
});

test('the page publishes one global, window.wingsim, and loads only the program that flies', async () => {
  const { page, problems, context } = await openPage(browser, server.url);
  const fetched = [];
  page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
  const own = await page.evaluate(() => {
    const blank = document.createElement('iframe');
    document.body.append(blank);
    const builtIn = new Set(Object.getOwnPropertyNames(blank.contentWindow));
    blank.remove();
    return Object.getOwnPropertyNames(window).filter((name) => !builtIn.has(name));
  });
  assert.deepEqual(own, ['wingsim']);
  const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((entry) => entry.name));
  assert.ok(loaded.some((name) => name.endsWith('/wingsim87.wasm')), 'wingsim87 is loaded');
  assert.ok(!loaded.some((name) => name.endsWith('/wingsim.wasm')), 'wingsim is loaded before it is chosen');
  await page.check('input[value="wingsim"]');
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Flying wingsim.');
  assert.ok(fetched.includes('/wingsim.wasm'), 'wingsim is fetched when chosen');
  assert.deepEqual(problems, []);
  await context.close();
});

// Samples the screenshot of the canvas (box: its place on the page) at the
// middle of every picture pixel's stretched place, which any
// nearest-neighbour scaling shows as that pixel.  The screenshot starts at
// the whole pixel at or above the box.
function sampleCanvas(shot, box) {
  const sampled = Buffer.alloc(640 * 350 * 3);
  const top = box.y - Math.floor(box.y);
  const left = box.x - Math.floor(box.x);
  for (let row = 0; row < 350; ++row) {
    const y = Math.floor(top + ((row + 0.5) * box.height) / 350);
    for (let column = 0; column < 640; ++column) {
      const at = 3 * (y * shot.width + Math.floor(left + ((column + 0.5) * box.width) / 640));
      shot.rgb.copy(sampled, 3 * (row * 640 + column), at, at + 3);
    }
  }
  return sampled;
}

test('the intro on the canvas is the desktop intro, stretched to 4:3', async () => {
  const { page, problems, context } = await startFlying();
  const box = await page.locator('#screen').boundingBox();
  assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `shape ${box.width} x ${box.height}`);
  const shot = pngToRgbBuffer(await page.locator('#screen').screenshot());
  const desktop = runNative('wingsim87', { input: '0 x\n', frames: 1, extra: ['--capture', 'capture'] });
  assert.ok(sampleCanvas(shot, box).equals(desktop.introRgb), 'the intro differs');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the canvas has a pixel for every screen pixel, at any density and size', async () => {
  const { page, problems, context } = await startFlying({ deviceScaleFactor: 2 });
  const size = () =>
    page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      return { width: canvas.width, height: canvas.height, shown: [box.width * 2, box.height * 2] };
    });
  const wide = await size();
  assert.deepEqual([wide.width, wide.height], wide.shown.map(Math.round));
  await page.setViewportSize({ width: 600, height: 700 });
  await page.waitForFunction(() => document.getElementById('screen').width < 1500);
  const narrow = await size();
  assert.deepEqual([narrow.width, narrow.height], narrow.shown.map(Math.round));
  assert.deepEqual(problems, []);
  await context.close();
});

test('typed keys fly, q ends, and the recording replays on the desktop', async () => {
  const { page, problems, context } = await startFlying();
  await press(page, 'x'); // ends the intro
  await press(page, 's', 10);
  await press(page, '2', 5);
  await endFlight(page);
  const recording = await downloaded(page, '#download-recording');
  const trace = await downloaded(page, '#download-trace');
  const lines = trace.trim().split('\n').map((line) => JSON.parse(line));
  const throttled = lines.findIndex((line) => line.key === 's'.charCodeAt(0));
  assert.ok(throttled > 0, 'the s key was read');
  assert.equal(lines[throttled].fEnginePower, '0x1p+0');
  assert.equal(lines.at(-1).bQuit, 1);
  const replay = runNative('wingsim87', { input: recording });
  assert.equal(replay.status, 0);
  assert.ok(replay.trace === trace, 'the desktop replay differs from the flight');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the status line shows beside the picture, F2 turns auto-zoom on, and both replay on the desktop', async () => {
  const { page, problems, context } = await startFlying();
  const line = () => page.textContent('#flight-line');
  assert.equal(await line(), 'waiting \u2014 press any key');
  await press(page, 'x');
  await press(page, 'F2', 12); // the airplane close by is drawn too large: it zooms out
  assert.match(await line(), /^on the ground {2}auto-zoom {2}\| {2}height 0\.0 m/);
  await press(page, 's', 10);
  await endFlight(page);
  const recording = await downloaded(page, '#download-recording');
  assert.match(recording, /^\d+ -$/m);
  const desktop = runNative('wingsim87', { input: recording, extra: ['--status', 'status.txt'] });
  const figures = (text) => text.split('  |  ')[1];
  assert.equal(figures(await line()), figures(desktop.statusText.trim().split('\n').at(-1)));
  assert.deepEqual(problems, []);
  await context.close();
});

// A gamepad of the standard layout whose values the test sets; the
// browser shows it once window.testPadShown is set, as a browser shows a
// pad only after a button on it was pressed.
function installGamepad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  window.testPad = { index: 0, id: 'Test pad', connected: true, mapping: 'standard', axes: [0, 0, 0, 0], buttons };
  window.testPadShown = false;
  navigator.getGamepads = () => (window.testPadShown ? [window.testPad] : []);
}

// Whether the element at the middle of the canvas is the canvas.
const canvasInSight = (page) =>
  page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2)?.id === 'screen';
  });

test('a gamepad alone, shown mid-flight: the intro, a held throttle, the picture in sight', async () => {
  const { page, problems, context } = await startFlying({ beforeLoad: installGamepad });
  const setPad = (change) => page.evaluate(change);
  await setPad(() => {
    window.testPadShown = true;
    window.testPad.buttons[0].pressed = true; // A: passes the intro
  });
  await waitForPictures(page, (await pictures(page)) + 5);
  await setPad(() => {
    window.testPad.buttons[0].pressed = false;
    window.testPad.axes[1] = -1; // left stick forward: opens the throttle
    window.testPad.axes[2] = -1; // right stick full left
  });
  await waitForPictures(page, (await pictures(page)) + 20);
  await setPad(() => {
    window.testPad.axes[1] = 0; // let go: the throttle stays
    window.testPad.axes[2] = 0;
  });
  await waitForPictures(page, (await pictures(page)) + 10);
  assert.equal(await canvasInSight(page), true, 'something covers the picture');
  assert.equal(await page.isVisible('#terminal'), false);
  assert.match(await page.textContent('#notice'), /input device connected: Test pad/);
  await endFlight(page);
  const recording = await downloaded(page, '#download-recording');
  const trace = await downloaded(page, '#download-trace');
  assert.match(recording, /^\d+ y$/m);
  assert.match(recording, /^\d+:aileron 0x1p\+0$/m);
  const lines = trace.trim().split('\n').map((line) => JSON.parse(line));
  const last = lines.at(-1).fEnginePower;
  assert.notEqual(last, '0x0p+0', 'the throttle did not open');
  assert.equal(lines.at(-8).fEnginePower, last, 'the throttle did not stay');
  for (const program of ['wingsim87', 'wingsim']) {
    const desktop = runNative(program, { airplane: builtIn, airplaneName: 'default.air', input: recording });
    assert.ok(desktop.trace === trace, `${program}: the desktop replay differs`);
  }
  assert.match(await page.textContent('#output'), /input device connected: Test pad/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('an airplane file with an error is reported as the desktop reports it', async () => {
  const { page, problems, context } = await openPage(browser, server.url);
  const airplane = '0.005\n0.01\n1e999\n0.01\n0.2\n0.1\n256\n';
  await page.setInputFiles('#airplane-file', { name: 'bad.air', mimeType: 'text/plain', buffer: Buffer.from(airplane) });
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('status'));
  const desktop = runNative('wingsim87', { airplane, airplaneName: 'bad.air', input: '0 x\n' });
  assert.equal(await status(page), `The program ended with status ${desktop.status}.`);
  assert.equal(await page.textContent('#output'), desktop.stdout + desktop.stderr);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a malformed mapping pasted in the page is reported as the desktop reports it', async () => {
  const { page, problems, context } = await openPage(browser, `${server.url}?noflight`);
  const mapping = 'throttle axis righttrigger\naileron axis 0 expo 3\n';
  await page.click('#mapping summary');
  await page.fill('#mapping-text', mapping);
  await page.click('#fly');
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('status'));
  const desktop = runNative('wingsim87', {
    airplane: builtIn,
    airplaneName: 'default.air',
    extra: ['--controls', 'mapping.txt'],
    files: { 'mapping.txt': mapping },
  });
  assert.equal(await status(page), `The program ended with status ${desktop.status}.`);
  const named = (text) => text.replaceAll('mapping.txt', '/page/mapping.txt');
  assert.equal(await page.textContent('#output'), named(desktop.stdout + desktop.stderr));
  assert.deepEqual(problems, []);
  await context.close();
});

// The desktop's replay viewer on the page: it pauses before the last
// frame, the keys and buttons seek, and the trace holds each frame once,
// in order, as the desktop's does.
test('a recording loaded in the page plays in the replay viewer, steered by keys and buttons', async () => {
  const { page, problems, context } = await openPage(browser, server.url);
  const recording = '0 x\n1 s\n20 2\n21 2\n200 4\n240 q\n';
  await page.setInputFiles('#replay-file', { name: 'flight.txt', mimeType: 'text/plain', buffer: Buffer.from(recording) });
  const line = () => page.textContent('#flight-line');
  await page.waitForFunction(() => /replay .* \/ .*/.test(document.getElementById('flight-line').textContent));
  assert.equal(await page.isVisible('#replay-buttons'), true);
  await page.keyboard.press(']'); // double speed
  await page.waitForFunction(() => /×2/.test(document.getElementById('flight-line').textContent));
  await page.keyboard.press('ArrowRight'); // 5 s on
  await page.click('#replay-buttons [data-key="Home"]'); // start over
  await page.click('#replay-buttons [data-key="ArrowRight"]');
  await page.waitForFunction(() => /paused/.test(document.getElementById('flight-line').textContent), null, {
    timeout: 30000,
  });
  assert.match(await line(), /replay 0:0[0-9.]+ \/ 0:08\.0 ×2 paused/);
  await page.keyboard.press('Space'); // plays the quit key
  await page.waitForFunction(() => document.getElementById('status').textContent === 'The flight has ended.');
  const trace = await downloaded(page, '#download-trace');
  const desktop = runNative('wingsim87', { airplane: builtIn, airplaneName: 'default.air', input: recording });
  assert.ok(trace === desktop.trace, 'the replay differs from the recording flown');
  assert.deepEqual(problems, []);
  await context.close();
});

test('quick clicks on Fly again give one flight and one question', async () => {
  const { page, problems, context } = await openPage(browser, server.url, { route: '**/default.air' });
  await page.waitForFunction((text) => document.getElementById('terminal').textContent.endsWith(text), kQuestion);
  await page.evaluate(() => {
    for (let k = 0; k < 3; ++k) document.getElementById('fly').click();
  });
  await page.waitForFunction((text) => document.getElementById('terminal').textContent.endsWith(text), kQuestion);
  await page.waitForTimeout(300); // a second program would have asked by now
  problems.splice(0, problems.length, ...problems.filter((text) => !text.includes('404')));
  assert.equal((await page.textContent('#terminal')).split(kQuestion).length - 1, 1);
  assert.equal((await page.textContent('#output')).split(kQuestion).length - 1, 1);
  await page.keyboard.press('y');
  await press(page, 'x');
  await endFlight(page);
  const before = await pictures(page);
  await page.waitForTimeout(300);
  assert.equal(await pictures(page), before, 'another flight goes on drawing');
  assert.deepEqual(problems, []);
  await context.close();
});

// Bytes outside UTF-8 (a Latin-1 comment, a raw key in a recording) stay
// the bytes they are, and a user's file may have any name the page uses.
test('loaded files fly as their bytes, whatever their names', async () => {
  const airplane = Buffer.from('0.005 thrust, \xe9t\xe9\n0.01\n0.001\n0.01\n0.2\n0.1\n256\n', 'latin1');
  const recording = Buffer.from('0 x\n1 s\n30 \xe9\n31 2\n50 q\n', 'latin1');
  for (const name of ['trace.jsonl', 'recording.txt', 'mapping.txt']) {
    const { page, problems, context } = await openPage(browser, `${server.url}?noflight`);
    await page.setInputFiles('#airplane-file', { name, mimeType: 'text/plain', buffer: airplane });
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Flying wingsim87.');
    await page.setInputFiles('#replay-file', { name: 'flight.txt', mimeType: 'text/plain', buffer: recording });
    await page.waitForFunction(() => / paused/.test(document.getElementById('flight-line').textContent));
    await page.keyboard.press('Space'); // the replay's last frame: its quit key
    await page.waitForFunction(() => document.getElementById('status').textContent === 'The flight has ended.');
    const trace = await downloaded(page, '#download-trace');
    const desktop = runNative('wingsim87', { airplane, input: recording });
    assert.equal(desktop.status, 0);
    assert.ok(trace === desktop.trace, `${name}: the replay differs from the desktop's`);
    assert.equal(await page.textContent('#output'), desktop.stdout + desktop.stderr);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

// The page's visibility as the test sets it.
function installVisibility() {
  window.testHidden = false;
  Object.defineProperty(document, 'hidden', { get: () => window.testHidden });
}

test('a hidden page pauses the flight and resumes without a burst', async () => {
  const { page, problems, context } = await startFlying({ beforeLoad: installVisibility });
  await press(page, 'x', 10);
  await page.evaluate(() => {
    window.testHidden = true;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForTimeout(100); // a frame already under way may finish
  const hidden = await pictures(page);
  await page.waitForTimeout(1000);
  assert.equal(await pictures(page), hidden, 'frames were drawn while hidden');
  await page.evaluate(() => {
    window.testHidden = false;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForTimeout(150);
  // At 30 frames a second, 150 ms is about 5 frames; a burst would be ~30.
  assert.ok((await pictures(page)) - hidden < 15, 'the missed frames were replayed');
  assert.deepEqual(problems, []);
  await context.close();
});
