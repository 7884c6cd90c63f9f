// The web page's layout in headless Chromium, at phone, tablet and laptop windows in both
// orientations and at 200% and 400% browser zoom: the whole 80x25 screen in the window
// without scrolling (zoomed: inside the window or reachable by scrolling the screen's own
// box), no cell hidden behind another element, zoom making the text larger, and the panels
// beside the screen only on a window wide enough to cost its text nothing. The text
// size at each is a figure of bench/web_page.mjs. Needs ORBALIX_WEB_SITE.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openPage } from './page_helpers.mjs';
import { siteAndBrowser } from './site_and_browser.mjs';
import { LAYOUT_WINDOWS, showWindow } from './page_windows.mjs';


const site = siteAndBrowser();

// Each cell in turn brought into view by scrolling the screen's box (only when it scrolls):
// where a cell is not inside the window, or another element is on top of it.
function hiddenCells() {
  const box = document.getElementById('screen-area');
  const screen = document.querySelector('.xterm-screen');
  const terminal = document.getElementById('terminal');
  const width = screen.offsetWidth / 80;
  const height = screen.offsetHeight / 25;
  const faults = [];
  for (let row = 0; row < 25; row++) {
    for (let column = 0; column < 80; column++) {
      box.scrollLeft = Math.max(0, column * width - box.clientWidth / 2);
      box.scrollTop = Math.max(0, row * height - box.clientHeight / 2);
      const at = screen.getBoundingClientRect();
      const x = at.left + (column + 0.5) * width;
      const y = at.top + (row + 0.5) * height;
      const inWindow = x >= 0 && y >= 0 && x <= window.innerWidth && y <= window.innerHeight;
      const on = inWindow ? document.elementFromPoint(x, y) : null;
      if (!on || !terminal.contains(on)) faults.push(`row ${row + 1} column ${column + 1}: ${on ? on.id || on.tagName : 'outside the window'}`);
    }
  }
  box.scrollLeft = 0;
  box.scrollTop = 0;
  return faults.slice(0, 5);
}

test('the whole screen is in view at every window, and zoom makes its text larger', async () => {
  const page = await openPage(site.browser, site.server.url, LAYOUT_WINDOWS[0].viewport);
  try {
    let unzoomed = null;
    for (const window of LAYOUT_WINDOWS) {
      const shown = await showWindow(page, window);
      const where = window.name;
      assert.deepEqual(await page.evaluate(hiddenCells), [], `every cell reachable at ${where}`);
      assert.equal(shown.pageScrolled, false, `the page itself is not scrolled at ${where}`);
      assert.ok(shown.boxInWindow, `the screen's box is inside the window at ${where}`);
      assert.equal(shown.sideBeside, Boolean(window.sideBeside), `the panels beside the screen at ${where}`);
      if (window.sideBeside) {
        assert.ok(shown.sideInWindow, `the panels begin in the window at ${where}`);
      }
      if (!window.zoom) {
        assert.equal(shown.boxScrolls, false, `the whole screen shows without scrolling at ${where}`);
        const uprightPhone = window.viewport.height > window.viewport.width && Boolean(window.viewport.hasTouch);
        assert.equal(shown.turnHint, uprightPhone, `the hint to turn the phone at ${where}`);
      }
      if (window.zoomOf) {
        const before = window.zoomOf === unzoomed?.name ? unzoomed : null;
        assert.ok(before && shown.devicePixels > before.devicePixels,
          `the text is larger at ${where} (${shown.devicePixels} device px) than before (${before?.devicePixels})`);
      }
      unzoomed = { name: where, devicePixels: shown.devicePixels };
      if (window.zoomOf) unzoomed.name = window.zoomOf;
    }
  } finally {
    await page.close();
  }
});
