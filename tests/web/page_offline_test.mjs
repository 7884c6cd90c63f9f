// The page's service worker in headless Chromium: once visited, the page starts from its
// cache on a network that connects but never answers, and the cache holds the site's own
// files and nothing else. Needs ORBALIX_WEB_SITE.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import { launchBrowser } from './browser.mjs';
import { openPage, readScreen, settle } from './page_helpers.mjs';
import { serveFolder } from '../../scripts/web_server.mjs';

const SITE = process.env.ORBALIX_WEB_SITE;
// The site's own files, as the build lists them for the service worker.
const SITE_FILES = readdirSync(SITE).filter((name) => !name.endsWith('.gz') && name !== 'service_worker.js').sort();

let browser;
let fixtures;

before(async () => {
  fixtures = mkdtempSync(join(tmpdir(), 'orbalix-web-offline-'));
  writeFileSync(join(fixtures, 'large.dat'), Buffer.alloc(8 * 1024 * 1024, 0x41));
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  rmSync(fixtures, { recursive: true, force: true });
});

// Opens the page and waits until its service worker controls it with every file kept.
async function visit(url) {
  const page = await openPage(browser.browser, url);
  await page.waitForFunction((count) => navigator.serviceWorker.controller !== null &&
    caches.keys().then(async (names) => names.length === 1 && (await (await caches.open(names[0])).keys()).length === count),
  { timeout: 20_000, polling: 100 }, SITE_FILES.length);
  return page;
}

// What the page's caches hold: each cache's name and the paths of its entries.
function cached(page) {
  return page.evaluate(async () => {
    const all = [];
    for (const name of await caches.keys()) {
      const entries = await (await caches.open(name)).keys();
      all.push({ name, paths: entries.map((request) => new URL(request.url).pathname + new URL(request.url).search).sort() });
    }
    return all;
  });
}

test('after one visit, a server that takes connections and never answers still gives the main screen', async () => {
  const server = await serveFolder(SITE);
  const page = await visit(server.url);
  const hanging = [];
  const silent = createServer((socket) => hanging.push(socket));
  try {
    const expected = (await readScreen(page)).rows;
    await server.close();
    await new Promise((resolve) => silent.listen(Number(new URL(server.url).port), '127.0.0.1', resolve));
    await page.reload({ waitUntil: 'domcontentloaded' });
    await settle(page, 0, 20_000);
    assert.deepEqual((await readScreen(page)).rows, expected);
    assert.ok(hanging.length > 0, 'the browser did reach the silent server (for the worker\'s update check)');
  } finally {
    await page.close();
    for (const socket of hanging) socket.destroy();
    await new Promise((resolve) => silent.close(resolve));
    await server.close();
  }
});

test('the cache holds the site\'s own files only: no table given by its address, no page with a query string', async () => {
  const server = await serveFolder(SITE, { fixtures });
  const page = await visit(server.url);
  try {
    await page.goto(`${server.url}?table=fixtures/large.dat`);
    await settle(page, 0);
    assert.equal(await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((entry) => entry.name.endsWith('/fixtures/large.dat')).length), 1, 'the table was fetched');
    const kept = await cached(page);
    assert.equal(kept.length, 1);
    assert.match(kept[0].name, /^orbalix-[0-9a-f]{16}$/);
    assert.deepEqual(kept[0].paths, SITE_FILES.map((name) => `/${name}`).sort());
  } finally {
    await page.close();
    await server.close();
  }
});

test('a new build is fetched in the background, said to be ready, and used whole from the next load', async () => {
  const site = join(fixtures, 'site');
  cpSync(SITE, site, { recursive: true });
  const server = await serveFolder(site);
  const page = await visit(server.url);
  try {
    const version = async () => (await cached(page)).map((cache) => cache.name);
    const [first] = await version();
    // The next build: page.js and the wasm change together.
    const source = fileURLToPath(new URL('../../', import.meta.url));
    appendFileSync(join(site, 'page.js'), '\nwindow.orbalixBuild = 2;\n');
    appendFileSync(join(site, 'orbalix.wasm'), Buffer.from([0, 3, 2, 0x62, 0x32]));  // a custom section "b2"
    execFileSync(process.execPath, [join(source, 'src/web_platform/finish_site.mjs'), site, join(source, 'web/service_worker.js')]);
    // The load after the build: still the build before, whole, and the page says a new one is ready.
    await page.reload();
    await settle(page, 0);
    assert.equal(await page.evaluate(() => window.orbalixBuild), undefined);
    await page.waitForFunction(() => /new version of ORBALIX is ready/.test(document.getElementById('update-status').textContent),
      { timeout: 20_000 });
    // The next load: the new build, whole, and the cache of the build before gone.
    await page.reload();
    await page.waitForFunction(() => window.orbalixBuild === 2, { timeout: 20_000 });
    await settle(page, 0);
    const [second, ...others] = await version();
    assert.notEqual(second, first);
    assert.deepEqual(others, []);
  } finally {
    await page.close();
    await server.close();
  }
});
