// Download recording at any moment: the flight so far, with an end line,
// replays on the desktop to the trace the page had then.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser, openPage, runNative, serveSite, sourceDir, pressForFrames } from './support.mjs';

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

async function downloadBoth(page) {
  const take = async (button) => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
    return readFileSync(await download.path(), 'utf8');
  };
  return { recording: await take('#download-recording'), trace: await take('#download-trace') };
}

test('a recording downloaded mid-flight replays to the page trace so far', async () => {
  const { page, problems, context } = await openPage(browser, server.url);
  await page.waitForFunction(() => wingsim.screen.pictureCount() >= 1);
  await pressForFrames(page, 'x', 3);
  await pressForFrames(page, 's', 30);
  await pressForFrames(page, '2', 10);
  // The flight goes on while the two are fetched: the trace, taken second,
  // may run a frame or two past the recording; it is cut where that ends.
  const { recording, trace } = await downloadBoth(page);
  const end = /^(\d+):end$/m.exec(recording);
  assert.ok(end !== null, `no end line in:\n${recording}`);
  assert.equal(recording.trimEnd().split('\n').at(-1), end[0], 'the end line is last');
  const lines = trace.trimEnd().split('\n');
  const upTo = lines.slice(0, Number(end[1]) + 1).join('\n') + '\n';
  assert.ok(lines.length >= Number(end[1]) + 1, 'the trace is shorter than the recording');
  for (const program of ['wingsim87', 'wingsim']) {
    const desktop = runNative(program, { airplane: builtIn, airplaneName: 'default.air', input: recording });
    assert.equal(desktop.status, 0, desktop.stderr);
    assert.ok(desktop.trace === upTo, `${program}: the replay differs from the flight so far`);
  }
  assert.equal(await page.textContent('#status'), 'Flying wingsim87.', 'the flight goes on');
  assert.deepEqual(problems, []);
  await context.close();
});
