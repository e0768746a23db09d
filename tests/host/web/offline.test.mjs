// The page offline: once visited it opens and flies from its service
// worker's cache, and it says how to install it (a manifest with icons).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launchBrowser, openPage, serveSite } from './support.mjs';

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

test('visited once, the page flies offline', { timeout: 60000 }, async () => {
  const { page, problems, context } = await openPage(browser, server.url);
  await page.waitForFunction(() => wingsim.screen.pictureCount() >= 1);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => wingsim.screen.pictureCount() >= 1);
  await page.keyboard.press('x');
  await page.waitForFunction(() => wingsim.screen.pictureCount() >= 6);
  const run = await page.evaluate(() => window.wingsim.run({ program: 'wingsim', input: '0 x\n1 s\n', frames: 30 }));
  assert.equal(run.status, 0, 'the other program runs offline too');
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.start_url, './');
  assert.deepEqual(
    manifest.icons.map((icon) => icon.sizes),
    ['192x192', '512x512'],
  );
  assert.deepEqual(problems, []);
  await context.close();
});
