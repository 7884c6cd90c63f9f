// What the browser tests and benchmarks do with the page: open it, press keys as a user
// does, wait until the program has taken them and waits again, and read the xterm.js screen.

// The keys a user presses for the bytes a terminal sends: a table of the sequences, and
// every other byte typed as itself.
const SEQUENCE_KEYS = [
  ['\x1bOR', 'F3'], ['\x1b[15~', 'F5'], ['\x1b[21~', 'F10'], ['\x1bOP', 'F1'], ['\x1b[19~', 'F8'],
  ['\x1b[A', 'ArrowUp'], ['\x1b[B', 'ArrowDown'], ['\x1b[5~', 'PageUp'], ['\x1b[6~', 'PageDown'],
  ['\x1b[3~', 'Delete'], ['\x1b', 'Escape'], ['\r', 'Enter'],
];

// Presses, on the page's keyboard, the keys that make xterm.js send these bytes.
export async function pressKeysFor(page, bytes) {
  let rest = bytes;
  while (rest.length > 0) {
    const match = SEQUENCE_KEYS.find(([sequence]) => rest.startsWith(sequence));
    if (match) {
      await page.keyboard.press(match[1]);
      rest = rest.slice(match[0].length);
    } else {
      await page.keyboard.type(rest[0]);
      rest = rest.slice(1);
    }
  }
}

// Waits until the program has taken count typed bytes in all and waits for a key with
// nothing left to take (or has ended), and xterm.js has parsed everything written to it.
export async function settle(page, count, timeout = 10_000) {
  await page.waitForFunction(
    (n) => window.orbalix && window.orbalix.bytesTaken === n && (window.orbalix.idle || window.orbalix.ended),
    { timeout, polling: 'raf' }, count);
  await page.evaluate(() => new Promise((resolve) => window.orbalix.terminal.write('', resolve)));
}

// The screen as xterm.js holds it: 25 rows of text, each cell's colours and blink, the cursor.
export function readScreen(page) {
  return page.evaluate(() => {
    const buffer = window.orbalix.terminal.buffer.active;
    const rows = [];
    const cells = [];
    for (let y = 0; y < 25; y++) {
      const line = buffer.getLine(y);
      rows.push(line.translateToString(false, 0, 80));
      const row = [];
      for (let x = 0; x < 80; x++) {
        const cell = line.getCell(x);
        row.push({
          char: cell.getChars() || ' ',
          fg: cell.isFgRGB() ? cell.getFgColor() : null,
          bg: cell.isBgRGB() ? cell.getBgColor() : null,
          blink: cell.isBlink() !== 0,
        });
      }
      cells.push(row);
    }
    return { rows, cells, cursor: { column: buffer.cursorX + 1, row: buffer.cursorY + 1 } };
  });
}

// Opens the page at address on a fresh tab of the size of a laptop screen (running
// beforeLoad in it first, when given) and waits until the program waits for its first key.
export async function openPage(browser, address, viewport = { width: 1280, height: 720 }, beforeLoad = null) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (error) => console.error('page error:', error.message));
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(address);
  await settle(page, 0);
  return page;
}
