// The meal the web page keeps, in headless Chromium: kept for each table across reloads and
// new pages of one browser profile, listed in the panel beside the screen, saved as a file
// that the terminal program opens with --meal (in tmux: the same analysis page) and whose CSV
// equals the page's, opened again (a bad file refused in words, the meal kept) and emptied;
// a browser that refuses to keep it. Needs ORBALIX_WEB_SITE (the built folder),
// ORBALIX_PROGRAM (the terminal program) and ORBALIX_TABLE_FOLDER (the default table's
// folder), and tmux.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';

import { launchBrowser } from './browser.mjs';
import { openPage, pressKeysFor, readScreen, settle } from './page_helpers.mjs';
import { serveFolder } from '../../scripts/web_server.mjs';

const TABLE = join(process.env.ORBALIX_TABLE_FOLDER, 'nutr.dat');
// Two foods, each found by its first letters and given its weight.
const MEAL_KEYS = 'milk\r200\regg\r50\r';

let browser;
let server;
let folder;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'orbalix-web-meal-'));
  server = await serveFolder(process.env.ORBALIX_WEB_SITE);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(folder, { recursive: true, force: true });
});

// Presses the keys and waits until the program has taken them.
async function press(page, keys) {
  const before = await page.evaluate(() => window.orbalix.bytesTaken);
  await pressKeysFor(page, keys);
  await settle(page, before + keys.length);
}

// The panel's entries, one text a row, and its totals as [nutrient, amount].
function panel(page) {
  return page.evaluate(() => ({
    entries: [...document.querySelectorAll('#meal-entries tr')].map((row) =>
      [...row.cells].map((cell) => cell.textContent).join(' ')),
    totals: [...document.querySelectorAll('#meal-totals tr')].map((row) =>
      [row.cells[0].textContent, row.cells[1].textContent]),
  }));
}

// The screen of the first analysis page, left again with Esc and a key.
async function firstAnalysisPage(page) {
  await press(page, '\x1bOR');
  const rows = (await readScreen(page)).rows;
  await press(page, '\x1bx');
  return rows;
}

// The one file the browser downloads into a fresh folder while act runs.
async function downloaded(page, act) {
  const into = mkdtempSync(join(folder, 'downloads-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: into });
  await act();
  for (let tries = 0; tries < 100; tries++) {
    const files = readdirSync(into).filter((name) => !name.endsWith('.crdownload'));
    if (files.length === 1) return { name: files[0], bytes: readFileSync(join(into, files[0])) };
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('nothing was downloaded');
}

// The terminal program started on the meal file in a tmux server of its own, and F3 pressed:
// the rows of its first analysis page.
async function terminalAnalysisPage(mealPath) {
  const env = { ...process.env, TERM: 'xterm-256color', LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8' };
  delete env.TMUX;
  // The server's socket is in the test's own folder, removed with it: none is left in /tmp.
  const tmux = (...args) => execFileSync('tmux', ['-S', join(folder, 'tmux'), '-f', '/dev/null', ...args],
    { env, encoding: 'utf8' });
  const quoted = (text) => `'${text.replaceAll("'", "'\\''")}'`;
  const rowsOnceShowing = async (text) => {
    for (let tries = 0; tries < 100; tries++) {
      const rows = tmux('capture-pane', '-p').split('\n').slice(0, 25);
      if (rows.some((row) => row.includes(text))) return rows;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error(`the terminal never showed ${text}`);
  };
  try {
    tmux('start-server', ';', 'set-option', '-g', 'status', 'off', ';', 'set-option', '-g', 'escape-time', '0', ';',
      'new-session', '-d', '-x', '80', '-y', '25',
      `${quoted(process.env.ORBALIX_PROGRAM)} --meal ${quoted(mealPath)} ${quoted(TABLE)}`);
    await rowsOnceShowing('F10');
    tmux('send-keys', 'F3');
    return await rowsOnceShowing('PgUp');
  } finally {
    try {
      tmux('kill-server');
    } catch {
      // already gone
    }
  }
}

// Opens the file with the page's "Open meal" button.
async function openMealFile(page, path) {
  await (await page.$('#open-meal-file')).uploadFile(path);
}

describe('a meal typed into the page', () => {
  let page;
  let shownPage;
  let shownPanel;
  before(async () => {
    page = await openPage(browser.browser, server.url);
    await press(page, MEAL_KEYS);
    shownPanel = await panel(page);
    shownPage = await firstAnalysisPage(page);
  });
  after(async () => page?.close());

  test('is listed in the panel with its totals', () => {
    assert.equal(shownPanel.entries.length, 2);
    assert.match(shownPanel.entries[0], /^200 g MILK/);
    assert.match(shownPanel.entries[1], /^50 g EGG/);
    assert.equal(shownPanel.totals.length, 13);
    assert.match(shownPanel.totals[0][0], /^Protein/);
    assert.ok(Number(shownPanel.totals[0][1]) > 0, `protein ${shownPanel.totals[0][1]}`);
  });

  test('comes back after a reload, and in a new page of the same browser', async () => {
    await page.reload();
    await settle(page, 0);
    assert.deepEqual(await panel(page), shownPanel);
    assert.deepEqual(await firstAnalysisPage(page), shownPage);
    await page.close();
    page = await openPage(browser.browser, server.url);
    assert.deepEqual(await panel(page), shownPanel);
    assert.deepEqual(await firstAnalysisPage(page), shownPage);
  });

  test('saved as a file, is the meal the terminal program reads, its CSV the page\'s', async () => {
    const meal = await downloaded(page, () => page.click('#save-meal'));
    assert.match(meal.name, /^orbalix-meal-.*\.meal$/);
    const mealPath = join(folder, 'saved.meal');
    writeFileSync(mealPath, meal.bytes);
    const csv = await downloaded(page, () => page.click('#download-csv'));
    assert.match(csv.name, /^orbalix-meal-.*\.csv$/);
    const fromProgram = execFileSync(process.env.ORBALIX_PROGRAM, ['--csv', mealPath, TABLE]);
    assert.equal(csv.bytes.toString('utf8'), fromProgram.toString('utf8'));
    const trimmed = (rows) => rows.map((row) => row.trimEnd());
    assert.deepEqual(trimmed(await terminalAnalysisPage(mealPath)), trimmed(shownPage),
      'the terminal program shows the same first analysis page');
  });

  test('a table of its own keeps a meal of its own', async () => {
    const questions = [];
    page.on('dialog', (dialog) => {
      questions.push(dialog.message());
      dialog.accept();
    });
    await page.select('#table-choice', '/data/ifct2017');
    await page.waitForFunction(() => window.orbalix.table === '/data/ifct2017');
    await settle(page, 0);
    assert.match(questions[0], /meal entered so far \(2 entries\) stays kept with the table it was made on/);
    assert.deepEqual((await panel(page)).entries, []);
    await page.select('#table-choice', '/data');
    await page.waitForFunction(() => window.orbalix.table === '/data');
    await settle(page, 0);
    assert.deepEqual(questions.slice(1), ['Start ORBALIX again on this table?'], 'an empty meal is not spoken of');
    assert.deepEqual(await panel(page), shownPanel);
    page.removeAllListeners('dialog');
  });

  test('a change made in a second tab is said in the first', async () => {
    const second = await openPage(browser.browser, server.url);
    try {
      await press(second, 'egg\r10\r');
      await page.waitForFunction(() => document.getElementById('meal-status').textContent.includes('changed in another tab'),
        { timeout: 5000 });
    } finally {
      await second.close();
    }
  });
});

describe('a meal file opened in the page', () => {
  // Files that cannot be opened, each with the words the page shows.
  const REFUSED = [
    { how: 'a weight past 32767', text: '40000 MILK\n', words: /refused\.meal:1: .*32767/ },
    { how: 'a name the table lacks', text: '# mine\n100 MILK, WHOLE, 3.25% FAT\n100 NO SUCH FOOD\n', words: /refused\.meal:3: .*NO SUCH FOOD/ },
    { how: 'bytes that are not UTF-8', text: Buffer.from([0x31, 0x30, 0x20, 0xff, 0x0a]), words: /UTF-8/ },
  ];

  let page;
  before(async () => {
    const context = await browser.browser.createBrowserContext();
    page = await openPage(context, server.url);
    await press(page, MEAL_KEYS);
  });
  after(async () => page?.close());

  for (const c of REFUSED) {
    test(`is refused in words, the meal kept: ${c.how}`, async () => {
      const before = await panel(page);
      const taken = await page.evaluate(() => window.orbalix.bytesTaken);
      page.once('dialog', (dialog) => assert.fail(`asked "${dialog.message()}"`));
      const path = join(folder, 'refused.meal');
      writeFileSync(path, c.text);
      await openMealFile(page, path);
      await page.waitForFunction((words) => new RegExp(words).test(document.getElementById('meal-status').textContent),
        { timeout: 5000 }, c.words.source).catch(() => {});
      assert.match(await page.$eval('#meal-status', (status) => status.textContent), c.words);
      assert.deepEqual(await panel(page), before);
      assert.equal(await page.evaluate(() => window.orbalix.bytesTaken), taken, 'the program runs on');
      page.removeAllListeners('dialog');
    });
  }

  test('once confirmed, starts the program again on its meal, which is then kept', async () => {
    const path = join(folder, 'opened.meal');
    writeFileSync(path, '\ufeff# lunch\r\n150  RICE, WHITE, LONG-GRAIN, COOKED\r\n');
    const questions = [];
    page.once('dialog', (dialog) => {
      questions.push(dialog.message());
      dialog.accept();
    });
    await openMealFile(page, path);
    await page.waitForFunction(() => document.querySelectorAll('#meal-entries tr').length === 1, { timeout: 5000 })
      .catch(() => {});
    await settle(page, 0);
    assert.match(questions[0], /meal in opened\.meal/);
    const opened = await panel(page);
    assert.equal(opened.entries.length, 1);
    assert.match(opened.entries[0], /^150 g RICE, WHITE, LONG-GRAIN, COOKED$/);
    await page.reload();
    await settle(page, 0);
    assert.deepEqual(await panel(page), opened);
  });

  test('"Empty meal", once confirmed, starts the program again on an empty meal, which is kept', async () => {
    page.once('dialog', (dialog) => dialog.accept());
    await page.click('#empty-meal');
    await page.waitForFunction(() => document.querySelectorAll('#meal-entries tr').length === 0);
    await settle(page, 0);
    await page.reload();
    await settle(page, 0);
    assert.deepEqual(await panel(page), { entries: [], totals: [] });
  });
});

// Each test on a browser of its own, whose storage it sets up before the page loads.
describe('a browser that does not keep the meal', () => {
  let own;
  beforeEach(async () => { own = await launchBrowser(); });
  afterEach(async () => own?.close());

  test('a change it refuses asks on row 22, and R tries again once it keeps it', async () => {
    // The storage refuses every write until the test lets it.
    const page = await openPage(own.browser, server.url, undefined, () => {
      window.refuseStorage = true;
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (...args) {
        if (window.refuseStorage) throw new DOMException('full', 'QuotaExceededError');
        return setItem.apply(this, args);
      };
    });
    await press(page, 'milk\r200\r');
    assert.match((await readScreen(page)).rows[21], /Meal Not Saved - \(R\)etry\/Other Key Goes On/);
    assert.match(await page.$eval('#meal-status', (status) => status.textContent), /refused to keep the meal/);
    await page.evaluate(() => { window.refuseStorage = false; });
    await press(page, 'r');
    assert.doesNotMatch((await readScreen(page)).rows[21], /Meal Not Saved/);
    assert.match(await page.evaluate(() => window.localStorage.getItem('orbalix.meal:bundled:/data')),
      /^\s*200\s+MILK, WHOLE, 3\.25% FAT$/m);
  });

  test('a kept meal it cannot use is said, the program starts empty, and "Save meal" gives it back', async () => {
    const kept = '# mine\n100 NO SUCH FOOD\n';
    // Kept before the page first loads, as by an earlier visit.
    const page = await openPage(own.browser, server.url, undefined, `if (!localStorage.getItem('seeded')) {
      localStorage.setItem('seeded', 'yes');
      localStorage.setItem('orbalix.meal:bundled:/data', ${JSON.stringify(kept)});
    }`);
    assert.match(await page.$eval('#meal-status', (status) => status.textContent),
      /kept for this table cannot be used: .*:2: "NO SUCH FOOD" is not a food of the table/);
    assert.deepEqual(await panel(page), { entries: [], totals: [] });
    const saved = await downloaded(page, () => page.click('#save-meal'));
    assert.equal(saved.bytes.toString('utf8'), kept);
  });
});
