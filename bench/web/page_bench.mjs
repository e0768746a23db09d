// The page's benchmarks, beside the desktop programs in the same run:
//   - a frame of each program in the page (wingsim.run of 10,000 frames,
//     timed in the page) and of the native program (the same command line),
//     with the trace and without it (flight and drawing only);
//   - the time from navigation to the first picture on the canvas, on a
//     cold load and on a reload from the offline cache, and what was
//     fetched before it;
//   - the size of the site as served with gzip.
// The frame times are the median (and the best) of several rounds, page
// and desktop alternating, since the machine is shared, with its load
// average; a run of one frame is taken off both, so the figures are per
// frame of flight, not of start-up.  The machine's speed drifts by tens of
// percent within seconds, so the ratio is also given as the median of each
// round's own ratio: its page and native runs side by side, their order
// swapped every other round.  The first picture's times are the best of the
// rounds.
//   node bench/web/page_bench.mjs      (./dev.sh web-bench builds first)
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, nativeDir, openPage, serveSite, siteDir } from '../../tests/host/web/support.mjs';

const kFrames = 40000;
const kRounds = Number(process.env.WINGSIM_BENCH_ROUNDS || 11);

// A long flight that keeps the airplane moving: full throttle, then a key
// every few frames from a fixed pseudo-random sequence.
function flightScript(frames) {
  const keys = '4682 5';
  const lines = ['0 x', '1 s'];
  let seed = 12345;
  for (let frame = 2; frame < frames; frame += 7 + (seed % 23)) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    const key = keys[seed % keys.length];
    if (key !== ' ') lines.push(`${frame} ${key}`);
  }
  return `${lines.join('\n')}\n`;
}

function nativeMilliseconds(program, input, frames, trace) {
  const dir = mkdtempSync(join(tmpdir(), 'wingsim-bench-'));
  writeFileSync(join(dir, 'input.txt'), input);
  const args = ['--headless', ...(trace ? ['--trace', 'trace.jsonl'] : []), '--record', 'record.txt'];
  args.push('--frames', String(frames));
  args.push('--input', 'input.txt');
  const start = process.hrtime.bigint();
  const result = spawnSync(join(nativeDir, program), args, { cwd: dir, input: 'y' });
  const elapsed = Number(process.hrtime.bigint() - start) / 1e6;
  rmSync(dir, { recursive: true, force: true });
  if (result.status !== 0) throw new Error(`${program} ended with ${result.status}`);
  return elapsed;
}

function pageMilliseconds(page, program, input, frames, trace) {
  return page.evaluate(
    async ([program, input, frames, trace]) => {
      const start = performance.now();
      const result = await window.wingsim.run({ program, input, frames, trace });
      if (result.status !== 0) throw new Error(`${program} ended with ${result.status}`);
      return performance.now() - start;
    },
    [program, input, frames, trace],
  );
}

// Per-frame times of each round: a run of one frame taken off a long one
// of the same round, page and desktop alternating, after one run of the
// page's that is not timed (the browser compiles the program's hottest
// code in the background as it first runs).
async function frameTimes(page, program, trace) {
  const input = flightScript(kFrames);
  const perFrame = (total, start) => ((total - start) * 1000) / (kFrames - 1);
  await pageMilliseconds(page, program, input, kFrames, trace);
  const times = { page: [], native: [] };
  for (let round = 0; round < kRounds; ++round) {
    let pageTotal, nativeTotal;
    if (round % 2 === 0) {
      pageTotal = await pageMilliseconds(page, program, input, kFrames, trace);
      nativeTotal = nativeMilliseconds(program, input, kFrames, trace);
    } else {
      nativeTotal = nativeMilliseconds(program, input, kFrames, trace);
      pageTotal = await pageMilliseconds(page, program, input, kFrames, trace);
    }
    const pageStart = await pageMilliseconds(page, program, input, 1, trace);
    const nativeStart = nativeMilliseconds(program, input, 1, trace);
    times.page.push(perFrame(pageTotal, pageStart));
    times.native.push(perFrame(nativeTotal, nativeStart));
  }
  return times;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const loadAverage = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');

// Answers the start-up question as soon as it shows, as a quick user would.
function answerAtOnce() {
  const look = () => {
    const question = document.getElementById('question');
    if (question && !question.hidden) {
      document.dispatchEvent(new KeyboardEvent('keydown', { key: 'y', code: 'KeyY', bubbles: true }));
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

// The site's files fetched before the first picture (by the page itself,
// before its service worker fetches the rest), and the first picture's time.
async function openedOnce(page) {
  await page.waitForFunction(() => wingsim.screen.firstPicture() !== null);
  return page.evaluate(() => {
    const first = wingsim.screen.firstPicture();
    const before = performance.getEntriesByType('resource').filter((entry) => entry.startTime < first);
    return { first, files: ['index.html', ...before.map((entry) => new URL(entry.name).pathname.slice(1))] };
  });
}

// Cold: a new browser profile each round.  From the cache: the same
// profile reloaded once its service worker holds the site, offline.
async function firstPicture(browser, url) {
  const best = { cold: Infinity, cached: Infinity, files: [] };
  for (let round = 0; round < kRounds; ++round) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(answerAtOnce);
    await page.goto(url);
    const cold = await openedOnce(page);
    if (cold.first < best.cold) Object.assign(best, { cold: cold.first, files: cold.files });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    await page.reload();
    best.cached = Math.min(best.cached, (await openedOnce(page)).first);
    await context.close();
  }
  return best;
}

function gzipBytes(name) {
  return gzipSync(readFileSync(join(siteDir, name)), { level: 9 }).length;
}

function siteSizes() {
  return readdirSync(siteDir, { recursive: true })
    .filter((name) => statSync(join(siteDir, name)).isFile())
    .sort()
    .map((name) => ({ name, bytes: statSync(join(siteDir, name)).size, gzip: gzipBytes(name) }));
}

const server = await serveSite();
const browser = await launchBrowser();
try {
  const { page } = await openPage(browser, `${server.url}?noflight`);
  console.log(`frame time, ${kFrames} frames, ${kRounds} rounds (microseconds per frame: median, best in brackets)`);
  console.log(`load average before: ${loadAverage()}`);
  console.log('program     trace  page             native           page/native  of rounds');
  const figure = (values) => `${median(values).toFixed(2).padStart(6)} (${Math.min(...values).toFixed(2).padStart(6)})`;
  for (const program of ['wingsim87', 'wingsim']) {
    for (const trace of [true, false]) {
      const times = await frameTimes(page, program, trace);
      const ratio = median(times.page) / median(times.native);
      const best = Math.min(...times.page) / Math.min(...times.native);
      const ofRounds = median(times.page.map((pageTime, round) => pageTime / times.native[round]));
      const figures = `${figure(times.page)}  ${figure(times.native)}  ${ratio.toFixed(2)} (${best.toFixed(2)})  ${ofRounds.toFixed(2)}`;
      console.log(`${program.padEnd(10)}  ${(trace ? 'with' : 'none').padEnd(5)}  ${figures}`);
    }
  }
  console.log(`load average after: ${loadAverage()}`);
  const picture = await firstPicture(browser, server.url);
  console.log(`first picture on the canvas, best of ${kRounds} (ms after navigation):`);
  console.log(`  cold load ${picture.cold.toFixed(0)}, reload from the offline cache ${picture.cached.toFixed(0)}`);
  const early = [...new Set(picture.files)].filter((name) => existsSync(join(siteDir, name)));
  const earlyGzip = early.reduce((sum, name) => sum + gzipBytes(name), 0);
  console.log(`fetched before the first picture: ${early.length} files, ${(earlyGzip / 1024).toFixed(1)} KiB with gzip`);
  console.log(`  ${early.join(" ")}`);
  const sizes = siteSizes();
  for (const { name, bytes, gzip } of sizes) console.log(`  ${name.padEnd(22)} ${String(bytes).padStart(7)} B  ${String(gzip).padStart(6)} B gzip`);
  const total = sizes.reduce((sum, file) => sum + file.gzip, 0);
  console.log(`site as served with gzip: ${(total / 1024).toFixed(1)} KiB`);
} finally {
  await browser.close();
  server.close();
}
