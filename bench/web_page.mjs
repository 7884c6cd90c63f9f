// Figures of the web page in headless Chromium, printed as FIGURE rows (bench/run_all.sh):
// page load to the main screen (a fresh browser profile each time, so nothing is cached and
// no service worker answers), and after one visit from a server that never answers; key to
// frame over 500 keys; a paste of 5,000 refused characters then F10 to its box; the screen's
// text size at the layout test's windows; and what the page transfers, gzipped; and, for
// reference, a key to its display frame on a page that does nearly nothing. Needs the built
// page and the node packages (scripts/setup.sh web).
//
// Usage: node bench/web_page.mjs [SITE]   (default build-web/site)
import { readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { serveFolder } from '../scripts/web_server.mjs';
import { launchBrowser } from '../tests/web/browser.mjs';
import { openPage, settle } from '../tests/web/page_helpers.mjs';
import { LAYOUT_WINDOWS, showWindow } from '../tests/web/page_windows.mjs';

const SITE = process.argv[2] ?? 'build-web/site';
const LOADS = 20;
const KEYS = 500;

const figure = (what, value, goal = '', met = '-') => console.log(`FIGURE\t${what}\t${value}\t${goal}\t${met}`);
const median = (sorted) => sorted[Math.floor(sorted.length / 2)];
const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];

// Notes, in the page, when the program first waits for a key (the main screen) and, for each
// key pressed, from its keydown event: the time to the program waiting again, its frame
// handed to xterm.js; the time to the end of the display frame in which xterm.js drew it (a
// message posted from that frame's animation-frame callbacks follows its style, layout and
// paint); which display frame after the key that was; and how long that frame took from
// its start to the end of its paint.
function watchIdle() {
  const bench = { mainScreenAt: null, frames: 0, frameStart: 0, key: null, keyTimes: [] };
  window.orbalixBench = bench;
  // Display frames counted as they begin: this callback is asked for before any other of
  // the frame, so it runs first in each.
  const countFrame = (start) => {
    bench.frames += 1;
    bench.frameStart = start;
    requestAnimationFrame(countFrame);
  };
  requestAnimationFrame(countFrame);
  document.addEventListener('keydown', (event) => {
    bench.key = { downAt: event.timeStamp, downFrame: bench.frames, handed: null };
  }, { capture: true });
  const afterPaint = (then) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => then(performance.now());
    channel.port2.postMessage(null);
  };
  Object.defineProperty(window, 'orbalix', {
    configurable: true,
    set(page) {
      // xterm.js draws in an animation frame: the first drawing after the program has
      // handed over a key's frame is the one that shows it.
      page.terminal.onRender(() => {
        const key = bench.key;
        if (key === null || key.handed === null) return;
        bench.key = null;
        const frame = bench.frames - key.downFrame;
        const frameStart = bench.frameStart;
        afterPaint((now) => bench.keyTimes.push({
          handed: key.handed, shown: now - key.downAt, frame, paint: now - frameStart,
        }));
      });
      let idle = page.idle;
      Object.defineProperty(page, 'idle', {
        get: () => idle,
        set(now) {
          idle = now;
          if (!now) return;
          if (bench.mainScreenAt === null && page.bytesTaken === 0) {
            page.terminal.write('', () => { bench.mainScreenAt = performance.now(); });
          } else if (bench.key !== null && bench.key.handed === null) {
            bench.key.handed = performance.now() - bench.key.downAt;
          }
        },
      });
      Object.defineProperty(window, 'orbalix', { value: page, writable: true, configurable: true });
    },
  });
}

async function loadTimes(browser, url) {
  const times = [];
  for (let i = 0; i < LOADS; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await page.evaluateOnNewDocument(watchIdle);
    await page.goto(url);
    await page.waitForFunction(() => window.orbalixBench.mainScreenAt !== null, { polling: 'raf' });
    times.push(await page.evaluate(() => window.orbalixBench.mainScreenAt));
    await context.close();
  }
  return times.sort((a, b) => a - b);
}

// Keys pressed on the page's keyboard as a user does: letters that move the food list, each
// followed by Backspace.
async function keyTimes(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await page.evaluateOnNewDocument(watchIdle);
  await page.goto(url);
  await page.waitForFunction(() => window.orbalixBench.mainScreenAt !== null, { polling: 'raf' });
  const pressed = () => page.evaluate(() => window.orbalixBench.keyTimes.length);
  const press = async (key) => {
    const before = await pressed();
    await page.keyboard.press(key);
    await page.waitForFunction((n) => window.orbalixBench.keyTimes.length > n, { polling: 'raf' }, before);
  };
  // A letter some food begins with on this table: a refused one would wait out its tone.
  let letter = null;
  for (const candidate of 'abcdefghijklmnoprstuvw') {
    const tones = await page.evaluate(() => window.orbalix.tones.length);
    await press(candidate);
    await press('Backspace');
    if ((await page.evaluate(() => window.orbalix.tones.length)) === tones) {
      letter = candidate;
      break;
    }
  }
  const first = await pressed();
  for (let i = 0; i < KEYS; i++) await press(i % 2 === 0 ? letter : 'Backspace');
  const times = await page.evaluate((n) => window.orbalixBench.keyTimes.slice(n), first);
  await page.close();
  const sorted = (of) => times.map(of).sort((a, b) => a - b);
  return {
    handed: sorted((t) => t.handed), shown: sorted((t) => t.shown), frames: sorted((t) => t.frame),
    work: sorted((t) => t.handed + t.paint),
  };
}

// The same measure on a page that only writes the key's name into one line of text: what
// headless Chromium itself takes from a key to the display frame that shows a change.
async function referenceTimes(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await page.setContent('<p id="line">-</p>');
  await page.evaluate(() => {
    const bench = { frames: 0, shown: [] };
    window.referenceBench = bench;
    const countFrame = () => {
      bench.frames += 1;
      requestAnimationFrame(countFrame);
    };
    requestAnimationFrame(countFrame);
    document.addEventListener('keydown', (event) => {
      const downAt = event.timeStamp;
      document.getElementById('line').textContent = `${event.key} ${bench.shown.length}`;
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => bench.shown.push(performance.now() - downAt);
        channel.port2.postMessage(null);
      });
    });
  });
  for (let i = 0; i < KEYS; i++) {
    await page.keyboard.press(i % 2 === 0 ? 'a' : 'Backspace');
    await page.waitForFunction((n) => window.referenceBench.shown.length > n, { polling: 'raf' }, i);
  }
  const shown = await page.evaluate(() => window.referenceBench.shown);
  await page.close();
  return shown.sort((a, b) => a - b);
}

// After one visit (the service worker has kept the site), loads of the page while its server
// takes connections and never answers: to the main screen, each in a fresh tab.
async function hangingLoadTimes(browser) {
  const server = await serveFolder(SITE);
  const first = await openPage(browser, server.url);
  await first.waitForFunction(() => navigator.serviceWorker.controller !== null, { polling: 100 });
  await first.close();
  const port = Number(new URL(server.url).port);
  await server.close();
  const hanging = [];
  const silent = createServer((socket) => hanging.push(socket));
  await new Promise((resolve) => silent.listen(port, '127.0.0.1', resolve));
  const times = [];
  try {
    for (let i = 0; i < LOADS; i++) {
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 720 });
      await page.evaluateOnNewDocument(watchIdle);
      await page.goto(server.url, { waitUntil: 'domcontentloaded' });
      await page.waitForFunction(() => window.orbalixBench.mainScreenAt !== null, { polling: 'raf' });
      times.push(await page.evaluate(() => window.orbalixBench.mainScreenAt));
      await page.close();
    }
  } finally {
    for (const socket of hanging) socket.destroy();
    await new Promise((resolve) => silent.close(resolve));
  }
  return times.sort((a, b) => a - b);
}

// A paste of 5,000 characters that no food begins with, then F10: the time from the paste to
// the program waiting on F10's box, and the tones sounded on the way.
async function pasteTime(browser, url) {
  const page = await openPage(browser, url);
  const start = await page.evaluate(() => {
    window.orbalix.terminal.paste('~'.repeat(5000));
    window.orbalix.type('\x1b[21~');
    return performance.now();
  });
  await settle(page, 5005, 120_000);
  const end = await page.evaluate(() => performance.now());
  const tones = await page.evaluate(() => window.orbalix.tones.length);
  await page.close();
  return { ms: end - start, tones };
}

// The screen's text size at each window of the layout test.
async function textSizes(browser, url) {
  const page = await openPage(browser, url, LAYOUT_WINDOWS[0].viewport);
  const sizes = [];
  for (const window of LAYOUT_WINDOWS) sizes.push({ window, shown: await showWindow(page, window) });
  await page.close();
  return sizes;
}

function sizes() {
  let total = 0;
  let wasm = 0;
  for (const name of readdirSync(SITE).filter((file) => !file.endsWith('.gz'))) {
    const gz = gzipSync(readFileSync(join(SITE, name)), { level: 9 }).length;
    total += gz;
    if (name.endsWith('.wasm')) wasm += gz;
  }
  return { total, wasm };
}

const server = await serveFolder(SITE);
const browser = await launchBrowser();
try {
  const loads = await loadTimes(browser.browser, server.url);
  const ms = (t) => `${t.toFixed(1)} ms`;
  figure(`web, page load to the main screen (median of ${LOADS}, nothing cached)`, `median ${ms(median(loads))}, max ${ms(loads.at(-1))}`,
    'median < 300 ms', median(loads) < 300 ? 'met' : 'MISSED');
  const keys = await keyTimes(browser.browser, server.url);
  const spread = (t) => `median ${ms(median(t))}, p99 ${ms(percentile(t, 99))}`;
  figure(`web, keydown to the frame handed to xterm.js (${KEYS} keys)`, spread(keys.handed));
  const p99 = percentile(keys.shown, 99);
  figure(`web, keydown to the display frame that shows it (${KEYS} keys)`, spread(keys.shown),
    'p99 < 16 ms', p99 < 16 ? 'met' : 'MISSED');
  const firstFrame = keys.frames.filter((f) => f <= 1).length;
  figure(`web, keys shown in the first display frame after the key (${KEYS} keys)`,
    `${(100 * firstFrame / KEYS).toFixed(1)} %, the latest in frame ${keys.frames.at(-1)}`,
    '>= 99 %', firstFrame >= 0.99 * KEYS ? 'met' : 'MISSED');
  figure(`web, the page's work per key: to the frame handed over, plus its display frame's start to painted (${KEYS} keys)`,
    spread(keys.work), 'p99 < 16 ms', percentile(keys.work, 99) < 16 ? 'met' : 'MISSED');
  figure(`web, reference: a page that writes each key into a line, keydown to the display frame (${KEYS} keys)`,
    spread(await referenceTimes(browser.browser)));
  const hanging = await hangingLoadTimes(browser.browser);
  figure(`web, after one visit, load to the main screen from a server that never answers (median of ${LOADS})`,
    `median ${ms(median(hanging))}, max ${ms(hanging.at(-1))}`, 'median < 300 ms', median(hanging) < 300 ? 'met' : 'MISSED');
  const paste = await pasteTime(browser.browser, server.url);
  figure('web, type-ahead, 5,000 pasted refused characters, then F10 to its box', ms(paste.ms), '< 1000 ms', paste.ms < 1000 ? 'met' : 'MISSED');
  figure('web, type-ahead, tones for those 5,000 characters and the box', String(paste.tones), '2', paste.tones === 2 ? 'met' : 'MISSED');
  for (const { window, shown } of await textSizes(browser.browser, server.url)) {
    const how = `${shown.font} CSS px (${shown.devicePixels} device px)${shown.boxScrolls ? ', the screen\'s box scrolls' : ''}` +
      `${shown.sideBeside ? ', side beside' : ''}${shown.turnHint ? ', hint to turn' : ''}`;
    figure(`web, the screen's text at ${window.name}`, how);
  }
  const { total, wasm } = sizes();
  const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
  figure('web, the wasm, gzipped', kb(wasm));
  figure('web, the whole site (both tables), gzipped', kb(total), '< 300 KB', total < 300 * 1024 ? 'met' : 'MISSED');
} finally {
  await browser.close();
  await server.close();
}
