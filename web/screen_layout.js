// Keeps the 80x25 screen whole in view at the largest text that fits the window, and the
// panels beside it only where they cost it no text size (else below it). Browser zoom makes
// the text larger: its size is what fits the window as it was before the zoom, and once that
// no longer fits, the screen keeps its size and its own box scrolls, so it is never cut off.
const PADDING = 8;        // around the page, in CSS px (as in page.css)
const GAP = 8;            // between the screen and the side
const SIDE_WIDTH_EM = 20; // the side's width beside the screen, in root em
const SMALLEST_FONT = 6;  // the smallest font the screen is drawn in, in CSS px
const KEYS_WIDTH_EM = 9;  // the key buttons beside the screen, where the screen leaves them that

export function keepScreenFitted(term) {
  const layout = document.getElementById('layout');
  const area = document.getElementById('screen-area');
  const grid = term.element.querySelector('.xterm-screen');
  // The zoom is the device pixel ratio against the one the page was loaded at (a page loaded
  // zoomed starts at the text that fits, as any other), on the same screen: a window moved
  // to a screen of other pixels starts afresh there.
  let base = { ratio: window.devicePixelRatio || 1, screen: `${screen.width}x${screen.height}` };
  const zoomNow = () => {
    const now = { ratio: window.devicePixelRatio || 1, screen: `${screen.width}x${screen.height}` };
    if (now.screen !== base.screen) base = now;
    return Math.max(1, now.ratio / base.ratio);
  };

  function fit() {
    const zoom = zoomNow();
    const font = term.options.fontSize;
    // The screen's size grows with the font; its size per CSS px of font, as drawn now.
    const drawn = () => grid.getBoundingClientRect();
    const perFont = { width: drawn().width / font, height: drawn().height / font };
    const fits = (room) => Math.floor(Math.min(zoom * room.width / perFont.width, zoom * room.height / perFont.height));
    const fontFor = (room) => Math.max(SMALLEST_FONT, fits(room));
    const rootEm = parseFloat(getComputedStyle(document.documentElement).fontSize);
    // The layout viewport: a phone's browser widens the window's inner size to content that
    // overflows it, which the screen must never be.
    const view = document.documentElement;
    const below = { width: view.clientWidth - 2 * PADDING, height: view.clientHeight - 2 * PADDING };
    const beside = { width: below.width - GAP - SIDE_WIDTH_EM * rootEm, height: below.height };
    const sideBeside = fits(beside) >= Math.max(SMALLEST_FONT, fits(below));
    const room = sideBeside ? beside : below;
    let size = fontFor(room);
    term.options.fontSize = size;
    // The font's steps are not exactly linear: step down until the screen fits, unless it is
    // zoomed past fitting, when its box scrolls.
    while (zoom === 1 && size > SMALLEST_FONT &&
           (drawn().width > room.width || drawn().height > room.height)) {
      size -= 1;
      term.options.fontSize = size;
    }
    const whole = { width: Math.ceil(drawn().width), height: Math.ceil(drawn().height) };
    const box = { width: Math.min(whole.width, Math.floor(room.width)), height: Math.min(whole.height, Math.floor(room.height)) };
    const scrolls = box.width < whole.width || box.height < whole.height;
    area.style.width = `${box.width}px`;
    area.style.height = `${box.height}px`;
    area.classList.toggle('scrolls', scrolls);
    layout.classList.toggle('side-beside', sideBeside);
    // Beside a screen that leaves room at its side (a phone on its side), the key buttons go
    // there, in view.
    layout.classList.toggle('keys-beside', !sideBeside && room.width - box.width - GAP >= KEYS_WIDTH_EM * rootEm);
    layout.style.setProperty('--screen-width', `${box.width}px`);
    // Upright on a phone the text is small: a hint to turn it (the keys work either way).
    const upright = view.clientHeight > view.clientWidth;
    document.getElementById('turn-hint').hidden = !(upright && window.matchMedia('(pointer: coarse)').matches);
  }

  let pending = false;
  const schedule = () => {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => {
      pending = false;
      fit();
    });
  };
  fit();
  window.addEventListener('resize', schedule);
  // The terminal may take a frame to draw a new font at its size: the fit is checked again
  // once it has (a fit that already holds changes nothing).
  new ResizeObserver(schedule).observe(grid);
}
