// The web page for users of a screen reader and of the keyboard alone, in headless Chromium:
// what its accessibility tree says at each key (read through Chromium's own accessibility
// interface), text that comes as plain input events, the key that leaves the screen, and an
// automated check of the page against WCAG 2.2 A and AA. Needs ORBALIX_WEB_SITE.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { AxePuppeteer } from '@axe-core/puppeteer';

import { openPage, pressKeysFor, readScreen, settle } from './page_helpers.mjs';
import { siteAndBrowser } from './site_and_browser.mjs';

const BOX_DRAWING = /[\u2500-\u259f]/;
const NUTRIENTS = ['Protein', 'Fat', 'Carbohydrates (Available)', 'Water', 'Calcium', 'Iron', 'Sodium',
  'Retinol/Carotene Equiv A', 'Thiamin B', 'Riboflavin', 'Nicotinic Acid B', 'Ascorbic Acid', 'Cholesterol'];

const site = siteAndBrowser();

// What the accessibility tree holds of the live region: its lines, a table's rows as their
// cells joined by ' | '.
async function heard(page) {
  const root = await page.$('#screen-words');
  const tree = await page.accessibility.snapshot({ root, interestingOnly: false });
  const lines = [];
  const walk = (node) => {
    if (node.role === 'row') {
      lines.push(node.children.map((cell) => cell.name).join(' | '));
    } else if (node.role === 'StaticText') {
      lines.push(node.name);
    } else {
      for (const child of node.children ?? []) walk(child);
    }
  };
  walk(tree);
  assert.equal(tree.live, 'polite');
  return lines;
}

// The page as a screen reader user works it: each key typed, then what is heard.
function listener(page) {
  let typed = 0;
  const everything = [];
  return {
    everything,
    async press(bytes) {
      await pressKeysFor(page, bytes);
      typed += bytes.length;
      await settle(page, typed);
      const lines = await heard(page);
      everything.push(...lines);
      return lines;
    },
  };
}

// The food on the highlight bar as the screen shows it.
async function highlightedFood(page) {
  return (await readScreen(page)).rows[10].slice(17, 64).trim();
}

// An analysis page heard as a table: its caption, then one row per nutrient, each amount and
// unit as the screen shows them on that nutrient's row.
async function assertPageHeard(page, lines, caption) {
  assert.match(lines[0], caption);
  assert.equal(lines[1], 'Nutrient | Amount | Unit');
  const rows = (await readScreen(page)).rows;
  for (const [k, name] of NUTRIENTS.entries()) {
    const [label, amount, unit] = lines[2 + k].split(' | ');
    assert.equal(label, name);
    assert.match(rows[8 + k], new RegExp(`${amount.replace('.', '\\.')} ${unit}\\s*$`), `${name} as on the screen`);
  }
}

test('a screen reader hears each change in words: a meal of two foods, its pages, its totals, the end', async () => {
  const page = await openPage(site.browser, site.server.url);
  try {
    const user = listener(page);
    assert.deepEqual(await heard(page), ['Food: none typed.', `Highlighted food: ${await highlightedFood(page)}.`]);
    // The grid itself is not read out: the screen region holds only the keyboard's text box.
    const tree = await page.accessibility.snapshot();
    const region = tree.children[0].children.find((node) => node.name === 'The ORBALIX screen');
    assert.deepEqual(region.children.map((node) => [node.role, node.name]), [['textbox', 'ORBALIX keyboard: type here']]);

    assert.deepEqual(await user.press('c'), ['Food: C.', `Highlighted food: ${await highlightedFood(page)}.`]);
    assert.deepEqual(await user.press('\x1b[B'), ['Food: C.', `Highlighted food: ${await highlightedFood(page)}.`].slice(1));
    const first = await highlightedFood(page);
    assert.deepEqual(await user.press('\r'), [`Chosen food: ${first}. Type its weight in grams.`, 'Weight: none typed.']);
    assert.deepEqual(await user.press('2'), ['Weight: 2 grams.']);
    assert.deepEqual(await user.press('50'), ['Weight: 250 grams.']);
    assert.deepEqual(await user.press('\r'), ['Food: none typed.', `Highlighted food: ${await highlightedFood(page)}.`]);
    // Each letter: the text typed so far, and the highlighted food when it moved.
    let highlighted = await highlightedFood(page);
    for (const [i, letter] of [...'milk'].entries()) {
      const lines = await user.press(letter);
      const now = await highlightedFood(page);
      assert.deepEqual(lines, [`Food: ${'MILK'.slice(0, i + 1)}.`, ...(now === highlighted ? [] : [`Highlighted food: ${now}.`])]);
      highlighted = now;
    }
    assert.deepEqual(await user.press('x'), ['No food begins with MILKX.']);
    const second = await highlightedFood(page);
    assert.deepEqual(await user.press('\r'), [`Chosen food: ${second}. Type its weight in grams.`, 'Weight: none typed.']);
    assert.deepEqual(await user.press('1'), ['Weight: 1 gram.']);
    await user.press('00\r');

    await assertPageHeard(page, await user.press('\x1bOR'), new RegExp(`^Analysis, entry 1: ${first}, weight 250 g$`));
    await assertPageHeard(page, await user.press('\x1b[6~'), new RegExp(`^Analysis, entry 2: ${second}, weight 100 g$`));
    await assertPageHeard(page, await user.press('\x1b'), /^Totals of the meal$/);
    assert.deepEqual((await user.press(' ')).slice(0, 1), ['Main screen.']);
    assert.deepEqual(await user.press('\x1b[21~'), ['EXIT: Sure (Y/N) ?']);
    const end = await user.press('y');
    assert.match(end.join(' '), /^ORBALIX has ended\. The program was left with F10\./);
    assert.deepEqual(user.everything.filter((line) => BOX_DRAWING.test(line)), []);
  } finally {
    await page.close();
  }
});

test('text sent as plain input events, with no key events, is typed', async () => {
  const page = await openPage(site.browser, site.server.url);
  try {
    await page.evaluate(() => {
      for (const letter of 'MILK')
        window.orbalix.terminal.textarea.dispatchEvent(new InputEvent('input', { data: letter, inputType: 'insertText' }));
    });
    await settle(page, 4);
    assert.equal((await readScreen(page)).rows[7].slice(17, 21), 'MILK');
    assert.equal((await heard(page))[0], 'Food: MILK.');
  } finally {
    await page.close();
  }
});

test('F12 leaves the screen for the controls beside it, with a visible focus ring; Tab stays the program\'s', async () => {
  const page = await openPage(site.browser, site.server.url);
  try {
    await page.keyboard.press('Tab');
    await settle(page, 1);
    assert.equal(await page.evaluate(() => document.activeElement === window.orbalix.terminal.textarea), true);
    assert.deepEqual(await page.evaluate(() => window.orbalix.tones), [{ frequency: 250, duration: 20 }], 'Tab is refused by the search');
    await page.keyboard.press('F12');
    const focus = await page.evaluate(() => {
      const element = document.activeElement;
      const side = document.getElementById('side');
      const first = side.querySelector('select, button:not(:disabled), input:not(:disabled)');
      // A file input is hidden inside the button-like label that draws it, and its ring.
      const drawn = element.closest('.file-button') ?? element;
      const style = getComputedStyle(drawn);
      const at = drawn.getBoundingClientRect();
      return {
        first: element === first, visible: element.matches(':focus-visible'), outline: style.outlineStyle,
        width: parseFloat(style.outlineWidth), inView: at.top >= 0 && at.bottom <= window.innerHeight,
      };
    });
    assert.deepEqual(focus, { first: true, visible: true, outline: 'solid', width: 3, inView: true },
      'the side\'s first control, ringed and in view');
    assert.equal(await page.evaluate(() => window.orbalix.bytesTaken), 1, 'the program never saw F12');
    assert.match(await page.$eval('#screen-help', (help) => help.textContent), /F12\s+leaves the screen/);
  } finally {
    await page.close();
  }
});

test('the page meets WCAG 2.2 A and AA as axe-core checks it, on the main screen and an analysis page', async () => {
  const page = await openPage(site.browser, site.server.url);
  try {
    const check = async (where) => {
      const result = await new AxePuppeteer(page)
        .withTags(['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa']).analyze();
      assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), [], where);
    };
    await check('the main screen');
    await pressKeysFor(page, 'b\r100\r\x1bOR');
    await settle(page, 9);
    await check('an analysis page');
  } finally {
    await page.close();
  }
});
