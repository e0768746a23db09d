// What the browser tests share: the site served on a loopback port, the
// browser (Debian's chromium, headless), and the desktop programs run the
// way wingsim.run runs the page's.
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync, existsSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';

const here = new URL('.', import.meta.url).pathname;
export const sourceDir = resolve(here, '../../..');
export const siteDir = resolve(process.env.WINGSIM_SITE_DIR || join(sourceDir, 'build/web/site'));
export const nativeDir = resolve(process.env.WINGSIM_NATIVE_DIR || join(sourceDir, 'build/release/src'));
const browserPath = process.env.WINGSIM_CHROMIUM || '/usr/bin/chromium';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The site as a static server on 127.0.0.1 and a free port.
export async function serveSite() {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(siteDir, path.endsWith('/') ? `${path}index.html` : path));
    if (!file.startsWith(siteDir) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': kTypes[extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export async function launchBrowser() {
  const args = ['--disable-gpu', '--no-first-run', '--autoplay-policy=no-user-gesture-required'];
  // Chromium's sandbox refuses to start as root (the CI machine runs so).
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: browserPath, headless: true, args });
}

// A page of the site, recording console errors and page errors.  At this
// size the screen is 960 x 720: whole pixels, four per three of the picture.
// route: a URL pattern whose requests fail (a file the site lacks).
// contextOptions: the browser context's (a phone's viewport, touch).
export async function openPage(
  browser,
  url,
  { beforeLoad, deviceScaleFactor = 1, route = null, contextOptions = {} } = {},
) {
  const context = await browser.newContext({
    viewport: { width: 992, height: 900 },
    deviceScaleFactor,
    ...contextOptions,
  });
  const page = await context.newPage();
  if (route !== null) await page.route(route, (request) => request.fulfill({ status: 404, body: '' }));
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(String(error)));
  if (beforeLoad) await page.addInitScript(beforeLoad);
  await page.goto(url);
  await page.evaluate(() => window.wingsim.ready);
  return { page, problems, context };
}

// The desktop program run as wingsim.run runs the page's: the same command
// line and file names in a scratch folder, "y" on standard input.
export function runNative(
  program,
  { airplane = null, airplaneName = 'airplane.air', input = null, frames = null, extra = [], files = {} } = {},
) {
  const dir = mkdtempSync(join(tmpdir(), 'wingsim-web-'));
  for (const [name, text] of Object.entries(files)) writeFileSync(join(dir, name), text);
  const args = ['--headless', '--trace', 'trace.jsonl', '--record', 'record.txt'];
  if (frames !== null) args.push('--frames', String(frames));
  if (input !== null) {
    writeFileSync(join(dir, 'input.txt'), input);
    args.push('--input', 'input.txt');
  }
  args.push(...extra);
  if (extra.includes('--capture')) mkdirSync(join(dir, 'capture'));
  if (airplane !== null) {
    writeFileSync(join(dir, airplaneName), airplane);
    args.push(airplaneName);
  }
  const result = spawnSync(join(nativeDir, program), args, { cwd: dir, input: 'y', encoding: 'utf8' });
  const read = (name) => (existsSync(join(dir, name)) ? readFileSync(join(dir, name), 'utf8') : '');
  const written = { trace: read('trace.jsonl'), record: read('record.txt'), statusText: read('status.txt') };
  const picture = (name) => (existsSync(join(dir, name)) ? pngToRgb(join(dir, name)) : null);
  const rgb = picture('shot.png');
  const introRgb = picture('capture/intro.png');
  rmSync(dir, { recursive: true, force: true });
  return { status: result.status, stdout: result.stdout, stderr: result.stderr, ...written, rgb, introRgb };
}

// Raw RGB bytes of a PNG, by ImageMagick (a test dependency already).
export function pngToRgb(path) {
  const result = spawnSync('convert', [path, '-depth', '8', 'rgb:-'], { maxBuffer: 1 << 24 });
  if (result.status !== 0) throw new Error(`convert failed: ${result.stderr}`);
  return result.stdout;
}

// A PNG in memory (a screenshot) as raw RGB with its size, which the PNG
// header holds at bytes 16 to 23.
export function pngToRgbBuffer(png) {
  const result = spawnSync('convert', ['png:-', '-depth', '8', 'rgb:-'], { input: png, maxBuffer: 1 << 26 });
  if (result.status !== 0) throw new Error(`convert failed: ${result.stderr}`);
  return { rgb: result.stdout, width: png.readUInt32BE(16), height: png.readUInt32BE(20) };
}

// Types a key on the page and waits until the flight has drawn the given
// number of pictures more.
export async function pressForFrames(page, key, frames) {
  const count = () => page.evaluate(() => wingsim.screen.pictureCount());
  const from = await count();
  await page.keyboard.press(key);
  await page.waitForFunction((until) => wingsim.screen.pictureCount() >= until, from + frames);
}
