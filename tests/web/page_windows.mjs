// The windows the layout test and the benchmark show the page in: phones upright and on
// their side, a small, an upright, a laptop and a wide window, and the laptop window at 200% and 400% zoom (a
// zoom is its window at a higher device pixel ratio and that many times fewer CSS px).
// sideBeside: the window where the panels go beside the screen at no cost to its text size;
// elsewhere they would shrink it, and go below.
const phone = { isMobile: true, hasTouch: true };
export const LAYOUT_WINDOWS = [
  { name: '1280x800', viewport: { width: 1280, height: 800 } },
  { name: '1280x800 at 200%', zoom: 2, zoomOf: '1280x800', viewport: { width: 640, height: 400, deviceScaleFactor: 2 } },
  { name: '1280x800 at 400%', zoom: 4, zoomOf: '1280x800', viewport: { width: 320, height: 200, deviceScaleFactor: 4 } },
  { name: '320x568', viewport: { width: 320, height: 568, deviceScaleFactor: 2, ...phone } },
  { name: '390x844', viewport: { width: 390, height: 844, deviceScaleFactor: 3, ...phone } },
  { name: '667x375', viewport: { width: 667, height: 375, deviceScaleFactor: 2, ...phone } },
  { name: '740x360', viewport: { width: 740, height: 360, deviceScaleFactor: 3, ...phone } },
  { name: '800x600', viewport: { width: 800, height: 600 } },
  { name: '600x900 (no touch)', viewport: { width: 600, height: 900 } },
  { name: '2560x1080', sideBeside: true, viewport: { width: 2560, height: 1080 } },
];

// Shows the page in the window, waits for its layout, and says what it looks like: the
// screen's text size in CSS and device px, whether the page is scrolled, whether the side
// begins in the window, whether the screen's box scrolls,
// whether the box is inside the window and whether the hint to turn the phone shows.
export async function showWindow(page, window) {
  await page.setViewport(window.viewport);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return page.evaluate(() => {
    const box = document.getElementById('screen-area');
    const at = box.getBoundingClientRect();
    const font = window.orbalix.terminal.options.fontSize;
    const side = document.getElementById('side').getBoundingClientRect();
    return {
      font,
      devicePixels: font * window.devicePixelRatio,
      pageScrolled: window.scrollX !== 0 || window.scrollY !== 0,
      sideInWindow: side.top >= 0 && side.top < window.innerHeight && side.right <= window.innerWidth + 0.5,
      boxInWindow: at.left >= 0 && at.top >= 0 && at.right <= window.innerWidth + 0.5 && at.bottom <= window.innerHeight + 0.5,
      boxScrolls: box.scrollWidth > box.clientWidth || box.scrollHeight > box.clientHeight,
      turnHint: !document.getElementById('turn-hint').hidden,
      sideBeside: document.getElementById('layout').classList.contains('side-beside'),
    };
  });
}
