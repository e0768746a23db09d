// A lesson flown on the page with typed keys: the menu flies it, the
// verdict shows as the page's status, the lesson passed is kept in the
// page's storage and marked in the menu, and the page's recording judged on
// the desktop gives the same verdict.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { launchBrowser, openPage, runNative, serveSite, pressForFrames } from './support.mjs';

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

test('lesson 1 flown on the page is judged, kept and judged alike on the desktop', async () => {
  const { page, problems, context } = await openPage(browser, `${server.url}?noflight`);
  await page.waitForFunction(() => document.querySelectorAll('#lesson option').length === 7);
  await page.selectOption('#lesson', '1');
  await page.waitForFunction(() => wingsim.screen.pictureCount() >= 1);
  assert.ok((await page.textContent('#output')).startsWith('lesson 1: Take-off and climb: '));
  await pressForFrames(page, 'x', 3);
  await pressForFrames(page, 's', 75);
  for (const key of ['2', '2', '2']) await pressForFrames(page, key, 1);
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('lesson 1: passed'), null, {
    timeout: 30000,
  });
  const verdict = await page.textContent('#status');
  assert.deepEqual(await page.evaluate(() => localStorage.getItem('wingsim-lessons-passed')), '[1]');
  await page.waitForFunction(() => document.querySelector('#lesson option[value="1"]').textContent.endsWith('(passed)'));
  await page.keyboard.press('q');
  await page.waitForFunction(() => document.getElementById('status').textContent === 'The flight has ended.');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-recording')]);
  const recording = readFileSync(await download.path(), 'utf8');
  const desktop = runNative('wingsim87', { input: recording, extra: ['--lesson', '1'] });
  assert.ok(desktop.stdout.split('\n').includes(verdict), `${desktop.stdout} against ${verdict}`);
  assert.ok(!(await page.textContent('#output')).includes('cannot keep'), 'the page reported its own storage');
  assert.deepEqual(problems, []);
  await context.close();
});
