// Figures of the web page in headless Chromium, printed as FIGURE rows (bench/run_all.sh):
// page load to the main screen (a fresh browser profile each time, so nothing is cached and
// no service worker answers), key to frame over 500 keys, and what the page transfers,
// gzipped. Needs the built page and the node packages (scripts/setup.sh web).
//
// Usage: node bench/web_page.mjs [SITE]   (default build-web/site)
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { serveFolder } from '../scripts/web_server.mjs';
import { launchBrowser } from '../tests/web/browser.mjs';

const SITE = process.argv[2] ?? 'build-web/site';
const LOADS = 20;
const KEYS = 500;

const figure = (what, value, goal = '', met = '-') => console.log(`FIGURE\t${what}\t${value}\t${goal}\t${met}`);
const median = (sorted) => sorted[Math.floor(sorted.length / 2)];
const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];

// Notes, in the page, when the program first waits for a key (the main screen) and, for each
// key pressed, two times from its keydown event: to the program waiting again, its frame
// handed to xterm.js; and to the end of the display frame that shows it (xterm.js renders in
// an animation frame, which a message posted from a later animation-frame callback follows,
// after style, layout and paint).
function watchIdle() {
  const bench = { mainScreenAt: null, keyDownAt: null, keyDownFrame: 0, frames: 0, keyTimes: [] };
  window.orbalixBench = bench;
  // Display frames counted as they come, to tell in which one after its key a change shows.
  const countFrame = () => {
    bench.frames += 1;
    requestAnimationFrame(countFrame);
  };
  requestAnimationFrame(countFrame);
  document.addEventListener('keydown', (event) => {
    bench.keyDownAt = event.timeStamp;
    bench.keyDownFrame = bench.frames;
  }, { capture: true });
  Object.defineProperty(window, 'orbalix', {
    configurable: true,
    set(page) {
      let idle = page.idle;
      Object.defineProperty(page, 'idle', {
        get: () => idle,
        set(now) {
          idle = now;
          if (!now) return;
          if (bench.mainScreenAt === null && page.bytesTaken === 0) {
            page.terminal.write('', () => { bench.mainScreenAt = performance.now(); });
          } else if (bench.keyDownAt !== null) {
            const downAt = bench.keyDownAt;
            bench.keyDownAt = null;
            const downFrame = bench.keyDownFrame;
            const handed = performance.now() - downAt;
            requestAnimationFrame(() => {
              const frame = bench.frames - downFrame;
              const channel = new MessageChannel();
              channel.port1.onmessage = () => bench.keyTimes.push({ handed, shown: performance.now() - downAt, frame });
              channel.port2.postMessage(null);
            });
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
  const sorted = (key) => times.map((t) => t[key]).sort((a, b) => a - b);
  return { handed: sorted('handed'), shown: sorted('shown'), frames: sorted('frame') };
}

function sizes() {
  let total = 0;
  let wasm = 0;
  for (const name of readdirSync(SITE)) {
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
    `${(100 * firstFrame / KEYS).toFixed(1)} %, the latest in frame ${keys.frames.at(-1)}`);
  const { total, wasm } = sizes();
  const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
  figure('web, the wasm, gzipped', kb(wasm));
  figure('web, the whole site (both tables), gzipped', kb(total), '< 300 KB', total < 300 * 1024 ? 'met' : 'MISSED');
} finally {
  await browser.close();
  await server.close();
}
