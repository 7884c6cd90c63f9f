// The web page in headless Chromium: the same session as on the scripted platform must show
// the same screens, colours, tones and report; tables that fail show the loader's messages;
// the page works again without its server. Needs ORBALIX_WEB_SITE (the built folder),
// ORBALIX_WEB_SCENARIO (the scenario tool) and ORBALIX_TABLE_FOLDER (the default table's
// folder); ORBALIX_WEB_SCREENSHOTS names a folder for screenshots of the page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, beforeEach, describe, test } from 'node:test';

import { launchBrowser } from './browser.mjs';
import { openPage, pressKeysFor, readScreen, settle } from './page_helpers.mjs';
import { serveFolder } from '../../scripts/web_server.mjs';

const SITE = process.env.ORBALIX_WEB_SITE;
// What the page must show on a table of the source tree's data/ folder.
const scenarioOn = (folder) => JSON.parse(execFileSync(process.env.ORBALIX_WEB_SCENARIO,
  [join(process.env.ORBALIX_TABLE_FOLDER, folder)], { encoding: 'utf8' }));
const scenario = scenarioOn('.');

// The VGA palette, by PC colour number.
const VGA = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];

const hex = (n) => `#${n.toString(16).padStart(6, '0')}`;
const bytesOf = (hexText) => Buffer.from(hexText, 'hex').toString('latin1');

// Every cell's background is its attribute's; every glyph's foreground and blink too.
function colourFaults(step, shown) {
  const faults = [];
  for (let y = 0; y < 25; y++) {
    for (let x = 0; x < 80; x++) {
      const attribute = parseInt(step.attributes[y].slice(2 * x, 2 * x + 2), 16);
      const cell = shown.cells[y][x];
      const where = `${step.name}, row ${y + 1} column ${x + 1} '${cell.char}'`;
      if (cell.bg !== VGA[(attribute >> 4) & 7]) faults.push(`${where}: background ${cell.bg === null ? 'default' : hex(cell.bg)}, not ${hex(VGA[(attribute >> 4) & 7])}`);
      if (cell.char === ' ') continue;
      if (cell.fg !== VGA[attribute & 15]) faults.push(`${where}: foreground ${cell.fg === null ? 'default' : hex(cell.fg)}, not ${hex(VGA[attribute & 15])}`);
      if (cell.blink !== Boolean(attribute & 0x80)) faults.push(`${where}: blink ${cell.blink}`);
    }
  }
  return faults.slice(0, 10);
}

// Notes every square wave the page starts through WebAudio: its pitch, its length, and
// whether the audio was running (browsers hold it until the user's first click or key).
function recordSounds() {
  window.soundsPlayed = [];
  const { start, stop } = OscillatorNode.prototype;
  OscillatorNode.prototype.start = function (when = 0) {
    this.startedAt = when;
    return start.call(this, when);
  };
  OscillatorNode.prototype.stop = function (when = 0) {
    window.soundsPlayed.push({ type: this.type, frequency: this.frequency.value,
      duration: Math.round(1000 * (when - this.startedAt)), running: this.context.state === 'running' });
    return stop.call(this, when);
  };
}

let browser;
let server;
let fixtures;

before(async () => {
  fixtures = mkdtempSync(join(tmpdir(), 'orbalix-web-tables-'));
  writeFileSync(join(fixtures, 'short.dat'), Buffer.alloc(5000, 0x41));
  server = await serveFolder(SITE, { fixtures });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(fixtures, { recursive: true, force: true });
});

// Each test starts as on a first visit, with no meal kept by an earlier one.
beforeEach(async () => {
  const page = await browser.browser.newPage();
  await page.goto(`${server.url}manifest.webmanifest`);
  await page.evaluate(() => window.localStorage.clear());
  await page.close();
});

describe('a meal typed into the page', () => {
  let page;
  let downloads;
  before(async () => {
    downloads = mkdtempSync(join(tmpdir(), 'orbalix-web-downloads-'));
    page = await openPage(browser.browser, server.url, undefined, recordSounds);
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  });
  after(async () => {
    await page?.close();
    rmSync(downloads, { recursive: true, force: true });
  });

  test('shows at each key what the scripted platform shows, in the VGA colours', async () => {
    const shots = process.env.ORBALIX_WEB_SCREENSHOTS;
    let typed = 0;
    for (const step of scenario.steps) {
      const input = bytesOf(step.input);
      await pressKeysFor(page, input);
      typed += input.length;
      await settle(page, typed);
      const shown = await readScreen(page);
      assert.deepEqual(shown.rows, step.rows, `the screen after "${step.name}"`);
      assert.deepEqual(colourFaults(step, shown), [], `the colours after "${step.name}"`);
      if (!step.cursor.hidden && !step.ended)
        assert.deepEqual(shown.cursor, { column: step.cursor.column, row: step.cursor.row }, `the cursor after "${step.name}"`);
      if (step.name === 'refused letter') {
        assert.deepEqual(await page.evaluate(() => window.orbalix.tones.at(-1)), { frequency: 250, duration: 20 });
        assert.deepEqual(await page.evaluate(() => window.soundsPlayed.at(-1)),
          { type: 'square', frequency: 250, duration: 20, running: true }, 'the tone is heard');
      }
      if (shots && (step.name === 'main screen' || step.name === 'analysis page 1')) {
        mkdirSync(shots, { recursive: true });
        await page.screenshot({ path: join(shots, `web-${step.name.replaceAll(' ', '-')}.png`) });
      }
    }
    assert.deepEqual(await page.evaluate(() => window.orbalix.tones), scenario.tones);
    assert.deepEqual(await page.evaluate(() => window.soundsPlayed.map(({ frequency, duration }) => ({ frequency, duration }))),
      scenario.tones, 'every tone is heard');
    const elsewhere = await page.evaluate((origin) => performance.getEntriesByType('resource')
      .map((entry) => entry.name).filter((address) => !address.startsWith(origin)), server.url);
    assert.deepEqual(elsewhere, [], 'the page asks for nothing outside its folder');
  });

  test('F5 downloaded the report as UTF-8 text named with the date', async () => {
    assert.deepEqual(await page.evaluate(() => window.orbalix.reports), [scenario.report]);
    const today = new Date();
    const day = `${today.getFullYear()}-${String(today.getMonth() + 1).padStart(2, '0')}-${String(today.getDate()).padStart(2, '0')}`;
    let files = [];
    for (let tries = 0; tries < 100 && files.length === 0; tries++) {
      files = readdirSync(downloads).filter((name) => !name.endsWith('.crdownload'));
      if (files.length === 0) await new Promise((resolve) => setTimeout(resolve, 50));
    }
    assert.equal(files.length, 1);
    assert.match(files[0], new RegExp(`^orbalix-report-${day}-\\d{6}\\.txt$`));
    assert.equal(readFileSync(join(downloads, files[0]), 'utf8'), scenario.report);
  });

  test('the print view holds the report, one block per page', async () => {
    await page.click('#print-report');
    const pages = await page.$$eval('#print-pages pre', (blocks) => blocks.map((b) => b.textContent));
    const expected = scenario.report.split('\f').filter((p) => p.trim() !== '');
    assert.deepEqual(pages, expected);
    // Esc closes it, and is not the program's key there.
    const taken = await page.evaluate(() => window.orbalix.bytesTaken);
    await page.keyboard.press('Escape');
    assert.equal(await page.$eval('#print-view', (view) => view.hidden), true);
    assert.equal(await page.evaluate(() => window.orbalix.bytesTaken), taken);
  });

  test('after F10 the page says so and starts the program again', async () => {
    assert.equal(await page.evaluate(() => window.orbalix.ended), true);
    assert.match(await page.$eval('#ended', (e) => (e.hidden ? '' : e.textContent)), /left with F10/);
    assert.equal(await page.$('.xterm-rows .xterm-cursor'), null, 'no cursor on the blacked-out screen');
    await page.click('#start-again');
    await settle(page, 0);
    assert.deepEqual((await readScreen(page)).rows, scenario.steps[0].rows);
    assert.equal(await page.evaluate(() => window.orbalix.ended), false);
  });
});

// Waits for the program to start again on table, then types the first food of its scenario
// and compares the screen.
async function assertRunsOn(page, table, expected) {
  await page.waitForFunction((name) => window.orbalix.table === name, {}, table);
  await settle(page, 0);
  const input = bytesOf(expected.steps[1].input);
  await pressKeysFor(page, input);
  await settle(page, input.length);
  assert.deepEqual((await readScreen(page)).rows, expected.steps[1].rows, `the first food on ${table}`);
}

test('the other bundled table, chosen beside the screen, restarts the program on it once confirmed', async () => {
  const other = scenarioOn('ifct2017');
  const page = await openPage(browser.browser, server.url);
  try {
    const questions = [];
    let asked = 0;
    page.on('dialog', (dialog) => {
      questions.push(dialog.message());
      return ++asked <= 2 ? dialog.dismiss() : dialog.accept();
    });
    // An empty meal: the question speaks of no meal.
    await page.select('#table-choice', '/data/ifct2017');
    assert.equal(questions.length, 1);
    assert.doesNotMatch(questions.shift(), /meal/);
    const food = bytesOf(scenario.steps[1].input);
    await pressKeysFor(page, food);
    await settle(page, food.length);
    const entered = (await readScreen(page)).rows;
    // Refused: the program goes on with its meal, the choice shows its table again.
    await page.select('#table-choice', '/data/ifct2017');
    assert.equal(questions.length, 1);
    assert.match(questions[0], /meal entered so far \(1 entry\) stays kept with the table it was made on/);
    assert.deepEqual(await page.evaluate(() => [window.orbalix.table, window.orbalix.bytesTaken]), ['/data', food.length]);
    assert.equal(await page.$eval('#table-choice', (select) => select.value), '/data');
    assert.deepEqual((await readScreen(page)).rows, entered);
    // Accepted: a fresh program on the other table.
    await page.select('#table-choice', '/data/ifct2017');
    await assertRunsOn(page, '/data/ifct2017', other);
    assert.match(questions[1], /meal .* stays kept/);
  } finally {
    await page.close();
  }
});

test('a nutr.dat of one\'s own, opened from disk, starts the program on it', async () => {
  const other = scenarioOn('ifct2017');
  const page = await openPage(browser.browser, server.url);
  try {
    page.on('dialog', (dialog) => dialog.accept());
    await (await page.$('#own-table')).uploadFile(join(process.env.ORBALIX_TABLE_FOLDER, 'ifct2017', 'nutr.dat'));
    await assertRunsOn(page, 'nutr.dat', other);
    assert.match(await page.$eval('#table-choice', (select) => select.selectedOptions[0].text), /nutr\.dat/);
  } finally {
    await page.close();
  }
});

test('the browser\'s own F1, F3, F5 and F10 are the program\'s keys, wherever the focus is', async () => {
  const page = await openPage(browser.browser, server.url);
  try {
    await page.evaluate(() => {
      window.leftToBrowser = [];
      window.addEventListener('keydown', (event) => {
        if (!event.defaultPrevented) window.leftToBrowser.push(event.key);
      });
    });
    // Each key, and the key that takes the program back to the main screen; F1 first while
    // the table choice has the focus.
    await page.focus('#table-choice');
    let typed = 0;
    for (const [key, back] of [['F1', 'Escape'], ['F3', null], ['F5', 'n'], ['F10', 'n']]) {
      for (const press of [key, back]) {
        if (press === null) continue;
        await page.keyboard.press(press);
        typed += press.startsWith('F') ? (press === 'F5' || press === 'F10' ? 5 : 3) : 1;
        await settle(page, typed);
      }
    }
    assert.deepEqual(await page.evaluate(() => window.leftToBrowser.filter((key) => key.startsWith('F'))), []);
    assert.deepEqual((await readScreen(page)).rows, scenario.steps[0].rows);
  } finally {
    await page.close();
  }
});

test('the screen fills the window it is given, and the keyboard is the program\'s', async () => {
  // The window at the start, then resized: a laptop, a phone on its side, a phone upright.
  const VIEWPORTS = [
    { width: 1280, height: 720, smallestFont: 14 },
    { width: 844, height: 390, isMobile: true, hasTouch: true, smallestFont: 12 },
    { width: 390, height: 844, isMobile: true, hasTouch: true, smallestFont: 6 },
    { width: 1920, height: 1080, smallestFont: 20 },
  ];
  const page = await openPage(browser.browser, server.url, VIEWPORTS[0]);
  try {
    assert.equal(await page.evaluate(() => document.activeElement === window.orbalix.terminal.textarea), true,
      'the keyboard goes to the screen on load');
    for (const viewport of VIEWPORTS) {
      await page.setViewport(viewport);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const fit = await page.evaluate(() => {
        const area = document.getElementById('screen-area').getBoundingClientRect();
        const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
        return {
          font: window.orbalix.terminal.options.fontSize,
          inside: screen.left >= area.left - 0.5 && screen.right <= area.right + 0.5 &&
            screen.top >= area.top - 0.5 && screen.bottom <= area.bottom + 0.5,
          fills: Math.max(screen.width / area.width, screen.height / area.height),
        };
      });
      const where = `${viewport.width}x${viewport.height}`;
      assert.ok(fit.inside, `the whole screen shows in ${where}`);
      assert.ok(fit.fills > 0.8, `the screen fills its area in ${where} (${fit.fills.toFixed(2)})`);
      assert.ok(fit.font >= viewport.smallestFont, `font ${fit.font} in ${where}`);
    }
  } finally {
    await page.close();
  }
});

test('the buttons below the screen press the keys a phone lacks', async () => {
  const page = await openPage(browser.browser, server.url);
  try {
    await page.click('#key-buttons button[data-key="F1"]');
    await settle(page, 3);
    // F1 opens the help window, with its text.
    const help = (await readScreen(page)).rows.slice(4, 17).map((row) => row.slice(9, 50));
    assert.deepEqual(help, [
      '╔═══════════════════════════════════════╗',
      '║                                       ║',
      '║   H E L P                             ║',
      '║                                       ║',
      '║   Esc - Clear Input(s) & Re-Enter.    ║',
      '║   ↑↓  - Scroll Through Foods.         ║',
      '║   ◄─┘ - Select.                       ║',
      '║   F3  - Displays Nutritional Analysis.║',
      '║   F5  - Prints Nutritional Analysis.  ║',
      '║   F8  - Clears All Entries.           ║',
      '║   F10 - Exits Program.                ║',
      '║                                       ║',
      '╚═════════════ Esc To Exit ═════════════╝',
    ]);
    await page.click('#key-buttons button[data-key="Escape"]');
    await settle(page, 4);
    assert.deepEqual((await readScreen(page)).rows, scenario.steps[0].rows, 'Esc closes it');
    assert.equal(await page.evaluate(() => document.activeElement === window.orbalix.terminal.textarea), true,
      'the keyboard stays with the screen');
  } finally {
    await page.close();
  }
});

describe('a table that cannot be read', () => {
  // The loader's own messages, as in a terminal, in the page's text.
  const CASES = [
    { how: 'own file of 5000 bytes', open: 'own', message: ' Error Reading NUTR.DAT - Press Any Key',
      cause: 'Error Reading NUTR.DAT: short.dat: 5000 bytes, but a food table holds' },
    { how: '?table= an address that is missing', address: '?table=fixtures/none.dat', message: ' Error Opening NUTR.DAT - Press Any Key',
      cause: 'Error Opening NUTR.DAT: fixtures/none.dat: No such file or directory' },
    { how: '?table= an address on another site, which is not asked', address: '?table=http://192.0.2.1/nutr.dat',
      message: ' Error Opening NUTR.DAT - Press Any Key', cause: '^Error Opening NUTR.DAT: http://192.0.2.1/nutr.dat: only a table served beside this page' },
    { how: '?table= a short file', address: '?table=fixtures/short.dat', message: ' Error Reading NUTR.DAT - Press Any Key',
      cause: 'Error Reading NUTR.DAT: fixtures/short.dat: 5000 bytes, but a food table holds' },
    { how: '?table= a malformed address', address: '?table=http://%5B', message: ' Error Opening NUTR.DAT - Press Any Key',
      cause: 'Error Opening NUTR.DAT: http://\\[: this is not an address' },
  ];
  for (const c of CASES) {
    test(c.how, async () => {
      const page = await openPage(browser.browser, server.url + (c.address ?? ''));
      try {
        if (c.open === 'own') {
          page.on('dialog', (dialog) => dialog.accept());
          const input = await page.$('#own-table');
          await input.uploadFile(join(fixtures, 'short.dat'));
          await page.waitForFunction(() => window.orbalix.table === 'short.dat');
          await settle(page, 0);
        }
        const shown = await readScreen(page);
        assert.equal(shown.rows[23].slice(4).trimEnd(), c.message, 'the message at column 5 of row 24');
        assert.deepEqual(await page.evaluate(() => window.orbalix.tones), [{ frequency: 500, duration: 120 }]);
        // The message in the words a screen reader hears.
        await page.waitForFunction((text) => document.getElementById('screen-words').textContent.includes(text),
          { timeout: 5000 }, c.message.trim());
        // Beside the screen, the cause in words, once.
        const causes = await page.$$eval('#table-status .program-message', (lines) => lines.map((l) => l.textContent));
        assert.equal(causes.length, 1, `one cause: ${causes.join(' | ')}`);
        assert.match(causes[0], new RegExp(c.cause));
        const elsewhere = await page.evaluate(() => performance.getEntriesByType('resource')
          .map((entry) => entry.name).filter((address) => !address.startsWith(location.origin)));
        assert.deepEqual(elsewhere, []);
        // Any key ends the program, and the page says why.
        await page.keyboard.press('x');
        await settle(page, 1);
        assert.equal(await page.evaluate(() => window.orbalix.ended), true);
        assert.match(await page.$eval('#ended', (e) => (e.hidden ? '' : e.textContent)), /could not read its food table/);
      } finally {
        await page.close();
      }
    });
  }
});

test('a page visited once can be installed, and starts again without its server', async () => {
  const ownServer = await serveFolder(SITE);
  const page = await openPage(browser.browser, ownServer.url);
  try {
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await page.createCDPSession();
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    await ownServer.close();
    await page.reload();
    await settle(page, 0);
    assert.deepEqual((await readScreen(page)).rows, scenario.steps[0].rows);
  } finally {
    await page.close();
    await ownServer.close();
  }
});

test('a paste of 5,000 refused characters sounds one cue, and F10 after it is acted on', async () => {
  const page = await openPage(browser.browser, server.url);
  try {
    // No food begins with '~': each character of the paste is refused.
    await page.evaluate(() => window.orbalix.terminal.paste('~'.repeat(5000)));
    await page.keyboard.press('F10');
    // A time-out here only guards against a hang; the time it takes is a figure of bench/.
    await settle(page, 5005, 60_000);
    assert.deepEqual(await page.evaluate(() => window.orbalix.tones),
      [{ frequency: 250, duration: 20 }, { frequency: 800, duration: 150 }], 'one cue for the paste, then the question\'s');
    assert.match((await readScreen(page)).rows[13], /EXIT {3}: Sure \(Y\/N\) \?/);
  } finally {
    await page.close();
  }
});

test('reports printed at once get names of their own; an F5 that prints nothing does not leave an older one named as the latest', async () => {
  const downloads = mkdtempSync(join(tmpdir(), 'orbalix-web-downloads-'));
  const page = await openPage(browser.browser, server.url);
  try {
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    const keys = 'b\r100\r\x1b[15~y\x1b[15~y';
    await pressKeysFor(page, keys);
    await settle(page, keys.length);
    const [first, second] = await page.evaluate(() => window.orbalix.reports);
    assert.equal(first, second);
    let files = [];
    for (let tries = 0; tries < 100 && files.length < 2; tries++) {
      files = readdirSync(downloads).filter((name) => !name.endsWith('.crdownload')).sort();
      if (files.length < 2) await new Promise((resolve) => setTimeout(resolve, 50));
    }
    // The page's own names, each of them: not one name that the browser numbered again.
    assert.equal(files.length, 2, files.join(', '));
    for (const name of files) assert.match(name, /^orbalix-report-\d{4}-\d\d-\d\d-\d{6}(-2)?\.txt$/);
    const latest = (await page.$eval('#report-status', (status) => status.textContent)).match(/orbalix-report-[\d-]+\.txt/)[0];
    // The meal emptied, F5 asks and prints nothing.
    const more = '\x1b[19~y\x1b[15~y';
    await pressKeysFor(page, more);
    await settle(page, keys.length + more.length);
    assert.equal((await page.evaluate(() => window.orbalix.reports)).length, 2);
    const status = await page.$eval('#report-status', (element) => element.textContent);
    assert.doesNotMatch(status, /^Downloaded as/);
    assert.match(status, new RegExp(`printed nothing.*The report before it, ${latest}`));
  } finally {
    await page.close();
    rmSync(downloads, { recursive: true, force: true });
  }
});
