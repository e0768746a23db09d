// The page on a phone: flown by touch alone, through the page's own event
// handlers (touches sent as the browser's DevTools protocol sends a
// screen's), in both orientations; the flight's recording gives the same
// trace on the desktop programs.  Full screen's shape on any screen, and
// the keys reaching the flight whatever was clicked.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { launchBrowser, openPage, runNative, serveSite } from './support.mjs';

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

const kPhone = { hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
const pictures = (page) => page.evaluate(() => wingsim.screen.pictureCount());

async function frames(page, count) {
  const from = await pictures(page);
  await page.waitForFunction((until) => wingsim.screen.pictureCount() >= until, from + count, { timeout: 60000 });
}

// A stick's centre and its knob's full travel, in CSS pixels.
async function stick(page, selector) {
  const box = await page.locator(selector).boundingBox();
  const side = Math.min(box.width, box.height);
  return { x: box.x + box.width / 2, y: box.y + box.height / 2, travel: (side - 0.3 * side) / 2 };
}

async function tap(touch, { x, y }) {
  await touch('touchStart', [{ x, y, id: 9 }]);
  await touch('touchEnd', []);
}

async function downloaded(page, button) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return readFileSync(await download.path(), 'utf8');
}

// A trace's hexadecimal float ('-0x1.8p+1') as a number.
function hexFloat(text) {
  const [, sign, whole, fraction = '', exponent] = /^(-?)0x([01])\.?([0-9a-f]*)p([+-]\d+)$/.exec(text);
  const mantissa = Number.parseInt(whole + fraction, 16) / 16 ** fraction.length;
  return (sign ? -1 : 1) * mantissa * 2 ** Number(exponent);
}

// Height above the ground, which is at -1.8.
const height = (line) => hexFloat(line.pAirplanePosition[2]) + 1.8;

for (const viewport of [
  { width: 390, height: 844 },
  { width: 844, height: 390 },
]) {
  test(`a phone ${viewport.width} x ${viewport.height} flies by touch alone`, { timeout: 120000 }, async () => {
    const { page, problems, context } = await openPage(browser, server.url, { contextOptions: { viewport, ...kPhone } });
    const cdp = await context.newCDPSession(page);
    const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    await page.waitForFunction(() => wingsim.screen.pictureCount() >= 1);
    assert.equal(await page.isVisible('#touch'), true, 'the sticks show on a touch screen');
    const canvas = await page.locator('#screen').boundingBox();
    assert.ok(Math.abs(canvas.width / canvas.height - 4 / 3) < 0.01, `picture ${canvas.width} x ${canvas.height}`);
    await tap(touch, { x: canvas.x + canvas.width / 2, y: canvas.y + canvas.height / 3 }); // passes the intro
    await frames(page, 3);
    const throttle = await stick(page, '#throttle-stick');
    const flight = await stick(page, '#flight-stick');
    // Throttle full and held; then, both fingers down, the stick a third back.
    const throttleFinger = { x: throttle.x, y: throttle.y, id: 1 };
    await touch('touchStart', [throttleFinger]);
    await touch('touchMove', [{ ...throttleFinger, y: throttle.y - 2.5 * throttle.travel }]);
    await frames(page, 150);
    const held = { ...throttleFinger, y: throttle.y - 2.5 * throttle.travel };
    await touch('touchStart', [held, { x: flight.x, y: flight.y, id: 2 }]);
    await touch('touchMove', [held, { x: flight.x, y: flight.y + 0.35 * flight.travel, id: 2 }]);
    await frames(page, 90);
    await touch('touchEnd', [held]); // the flight stick springs back
    await touch('touchEnd', []);
    await frames(page, 30);
    await page.tap('#touch-buttons [data-key="i"]');
    await frames(page, 10);
    await page.tap('#touch-buttons [data-key="q"]');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'The flight has ended.');
    const trace = await downloaded(page, '#download-trace');
    const recording = await downloaded(page, '#download-recording');
    const lines = trace.trim().split('\n').map((line) => JSON.parse(line));
    const reset = lines.findIndex((line) => line.key === 'i'.charCodeAt(0));
    assert.ok(reset > 0, 'the reset button was read');
    const highest = Math.max(...lines.slice(0, reset).map(height));
    assert.ok(highest > 5, `the airplane climbed to ${highest.toFixed(2)} m only`);
    assert.ok(height(lines[reset + 1]) < 0.5, 'the reset put the airplane back on the ground');
    assert.match(recording, /^\d+:throttle 0x1p\+0$/m);
    assert.match(recording, /^\d+:elevator -0x/m);
    for (const program of ['wingsim87', 'wingsim']) {
      const desktop = runNative(program, { airplane: readFileSync('data/default.air'), airplaneName: 'default.air', input: recording });
      assert.equal(desktop.status, 0, desktop.stderr);
      assert.ok(desktop.trace === trace, `${program}: the desktop replay differs from the touch flight`);
    }
    assert.deepEqual(problems, []);
    await context.close();
  });
}

// Full screen letterboxes the picture: 4:3 on a wide screen and on a
// phone's tall one.
test('full screen keeps the picture 4:3 on any screen shape', async () => {
  for (const viewport of [
    { width: 1920, height: 1080 },
    { width: 390, height: 844 },
  ]) {
    const { page, problems, context } = await openPage(browser, server.url, { contextOptions: { viewport } });
    await page.waitForFunction(() => wingsim.screen.pictureCount() >= 1);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.waitForTimeout(100);
    const box = await page.locator('#screen').boundingBox();
    const size = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
    assert.ok(Math.abs(box.height - (box.width * 3) / 4) <= 1, `${box.width} x ${box.height} on ${size}`);
    assert.ok(box.width <= size[0] + 0.5 && box.height <= size[1] + 0.5, 'the picture leaves the screen');
    assert.ok(box.width >= size[0] - 1 || box.height >= size[1] - 1, 'the picture does not fill the screen');
    assert.deepEqual(problems, []);
    await context.close();
  }
});

// After any page control the next key reaches the flight, and Space or
// Enter on a focused button is the flight's key, not a press of it.
test('keys reach the flight after each button and picker', async () => {
  const { page, problems, context } = await openPage(browser, server.url);
  await page.waitForFunction(() => wingsim.screen.pictureCount() >= 1);
  await page.keyboard.press('x'); // passes the intro
  const kControls = ['#touch-toggle', '#touch-toggle', '#download-trace', '#mapping summary', '#airplane-file'];
  for (const selector of kControls) {
    if (selector === '#airplane-file') {
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('label.file:has(#airplane-file)')]);
      await chooser.setFiles([]);
      await page.evaluate(() => document.getElementById('airplane-file').dispatchEvent(new Event('cancel')));
    } else {
      await page.click(selector);
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', `focus after ${selector}`);
  }
  await page.focus('#download-recording');
  await page.keyboard.press('Space');
  await page.keyboard.press('Enter');
  await page.keyboard.press('q');
  await page.waitForFunction(() => document.getElementById('status').textContent === 'The flight has ended.');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-trace')]);
  const keys = readFileSync(await download.path(), 'utf8')
    .trim()
    .split('\n')
    .map((line) => JSON.parse(line).key)
    .filter((key) => key !== null);
  assert.deepEqual(keys, [' ', '\r', 'q'].map((key) => key.charCodeAt(0)));
  assert.deepEqual(problems, []);
  await context.close();
});
