// The page around the program: the terminal it draws in, the keys and buttons that feed it,
// its tones, its reports, the choice of food table, the meal it keeps, and window.orbalix for
// tests and pages that embed it.
import { Terminal } from './xterm.mjs';
import { downloadText, stampedFileName } from './downloads.js';
import { tableIdentity } from './meal_keeping.js';
import { setUpMealSide } from './meal_side.js';
import { keepScreenFitted } from './screen_layout.js';

// The bundled tables, as folders of the program's file system that hold a nutr.dat.
const BUNDLED_TABLES = [
  { folder: '/data', label: 'Everyday foods' },
  { folder: '/data/ifct2017', label: 'Indian foods (IFCT 2017)' },
];
// Where a table that came from outside the bundle (a file, an address) is put.
const OWN_TABLE_FOLDER = '/own';
// Where the meal the program starts on is put.
const MEAL_PATH = '/meal/kept.meal';

// The bytes xterm.js sends for the keys of the on-screen buttons and the function keys.
const KEY_BYTES = {
  F1: '\x1bOP', F2: '\x1bOQ', F3: '\x1bOR', F4: '\x1bOS', F5: '\x1b[15~', F6: '\x1b[17~',
  F7: '\x1b[18~', F8: '\x1b[19~', F9: '\x1b[20~', F10: '\x1b[21~',
  Escape: '\x1b', PageUp: '\x1b[5~', PageDown: '\x1b[6~', Delete: '\x1b[3~',
  ArrowUp: '\x1b[A', ArrowDown: '\x1b[B', ArrowRight: '\x1b[C', ArrowLeft: '\x1b[D',
};
// Function keys the browser would take for itself (help, find, reload, menu).
const PROGRAM_FUNCTION_KEY = /^F([1-9]|10)$/;

const FONT_FAMILY = '"DejaVu Sans Mono", "Cascadia Mono", Consolas, "Liberation Mono", Menlo, monospace';
const TONE_VOLUME = 0.06;

const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();
// The program's texts as they are: a CSV's byte order mark is kept.
const utf8 = new TextDecoder('utf-8', { ignoreBOM: true });

const term = new Terminal({
  cols: 80,
  rows: 25,
  scrollback: 0,
  fontFamily: FONT_FAMILY,
  fontSize: 16,
  lineHeight: 1,
  letterSpacing: 0,
  customGlyphs: true,
  cursorBlink: true,
  // A screen reader is told in words what changed (the screen words below), not the grid's
  // rows; xterm.js then also takes text that arrives as plain input events.
  screenReaderMode: false,
  allowProposedApi: false,
  theme: { background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa' },
});

// ---- audio: browsers start it suspended until the user's first click or key ----------------
let audio = null;
function unlockAudio() {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  if (!audio) audio = new Context();
  if (audio.state === 'suspended') audio.resume();
}
document.addEventListener('pointerdown', unlockAudio, { capture: true });
document.addEventListener('keydown', unlockAudio, { capture: true });

function playSquareWave(frequency, duration) {
  if (!audio || audio.state !== 'running' || frequency <= 0 || duration <= 0) return;
  const oscillator = audio.createOscillator();
  const gain = audio.createGain();
  oscillator.type = 'square';
  oscillator.frequency.value = frequency;
  gain.gain.value = TONE_VOLUME;
  oscillator.connect(gain).connect(audio.destination);
  const now = audio.currentTime;
  oscillator.start(now);
  oscillator.stop(now + duration / 1000);
}

// ---- the page interface ---------------------------------------------------------------------
const orbalix = {
  tones: [],       // every tone of this run: { frequency, duration } in Hz and ms
  reports: [],     // the UTF-8 text of every report printed in this run
  words: [],       // every announcement of this run, as the program's words
  view: '',        // the kind of screen the program last waited on ('food', 'question', 'page'...)
  ended: false,    // whether the program has ended (F10 and Y)
  bytesTaken: 0,   // typed bytes the program has taken in this run
  idle: false,     // whether the program waits for a key with nothing typed left to take
  table: '',       // the table this run started on
  terminal: term,  // the xterm.js Terminal the screen is drawn in
  type: typeBytes, // types a string (as a terminal sends it) or bytes
  restart: (table) => start(table ?? currentTable),
};
window.orbalix = orbalix;

// ---- one run of the program -------------------------------------------------------------------
let run = null;          // the host of the running program
let currentTable = null; // { folder } or { label, bytes } or { label, url }
let currentBytes = null; // the bytes of a table from outside the bundle, once read

// The program's side of one run: what it writes, reads, sounds and prints. A run that was
// replaced by a new one is cut off, so a stale program can neither draw nor take keys.
function makeHost() {
  const host = {
    live: true,
    input: [],
    wake: null,
    write(bytes) {
      if (host.live) term.write(bytes.slice());
    },
    takeInput(into) {
      if (!host.live) return 0;
      const count = Math.min(into.length, host.input.length);
      into.set(host.input.splice(0, count));
      orbalix.bytesTaken += count;
      return count;
    },
    waitInput(timeoutMs) {
      return new Promise((resolve) => {
        let timer = null;
        orbalix.idle = timeoutMs < 0;
        host.wake = () => {
          host.wake = null;
          orbalix.idle = false;
          if (timer !== null) clearTimeout(timer);
          resolve();
        };
        if (timeoutMs >= 0) timer = setTimeout(host.wake, timeoutMs);
      });
    },
    inputWaiting() {
      return host.live && host.input.length > 0;
    },
    sound(frequency, duration) {
      if (!host.live) return;
      orbalix.tones.push({ frequency, duration });
      playSquareWave(frequency, duration);
    },
    sleep(duration) {
      if (!host.live) return new Promise(() => {});
      return new Promise((resolve) => setTimeout(resolve, duration));
    },
    announce(bytes) {
      if (!host.live) return;
      const words = new TextDecoder('utf-8').decode(bytes);
      orbalix.words.push(words);
      sayScreenWords(words);
    },
    waitingOn(view) {
      if (!host.live) return;
      orbalix.view = view;
      notePrintOutcome(view);
    },
    report(bytes) {
      if (!host.live) return;
      const text = utf8.decode(bytes);
      orbalix.reports.push(text);
      offerReport(text);
    },
    ended(status) {
      if (!host.live) return;
      orbalix.ended = true;
      // The blacked-out screen keeps no cursor.
      term.write('\x1b[?25l');
      const how = status === 0
        ? 'The program was left with F10. Its meal is kept for this table: "Start again" brings it back.'
        : 'The program could not read its food table. Choose another table beside the screen, or start again.';
      $('ended-how').textContent = how;
      sayScreenWords(`ORBALIX has ended. ${how}`);
      $('ended').hidden = false;
      $('start-again').focus();
    },
    // The program's meal, as the text of a meal file and as CSV: on a change (keep true), kept
    // for the table; at the start only shown. Returns whether it was kept.
    meal(text, csv, keep) {
      if (!host.live) return true;
      if (!keep) {
        mealSide.started(utf8.decode(csv));
        return true;
      }
      return mealSide.changed(utf8.decode(text), utf8.decode(csv));
    },
    // The meal kept for the table could not be used; the program starts on an empty one.
    mealFault(bytes) {
      if (host.live) mealSide.refused(utf8.decode(bytes).trim());
    },
    give(bytes) {
      if (!host.live || orbalix.ended) return;
      for (const b of bytes) host.input.push(b);
      if (host.wake) host.wake();
    },
  };
  return host;
}

function typeBytes(data) {
  if (!run) return;
  if (typeof data === 'string' && data.includes(KEY_BYTES.F5)) printAsked = true;
  run.give(typeof data === 'string' ? encoder.encode(data) : data);
}

// ---- words for screen readers -------------------------------------------------------------------
// The program's words for what changed: lines, and tables as tab-separated lines (the column
// names first, the line before them the caption), put in the polite live region.
function sayScreenWords(words) {
  const region = $('screen-words');
  const parts = [];
  const lines = words.split('\n');
  for (let i = 0; i < lines.length; i++) {
    if (!lines[i + 1]?.includes('\t')) {
      const p = document.createElement('p');
      p.textContent = lines[i];
      parts.push(p);
      continue;
    }
    const table = document.createElement('table');
    table.createCaption().textContent = lines[i];
    let j = i + 1;
    for (; j < lines.length && lines[j].includes('\t'); j++) {
      const row = (j === i + 1 ? table.createTHead() : table.tBodies[0] ?? table.createTBody()).insertRow();
      for (const text of lines[j].split('\t')) {
        const cell = document.createElement(j === i + 1 ? 'th' : 'td');
        if (j === i + 1) cell.scope = 'col';
        cell.textContent = text;
        row.append(cell);
      }
    }
    parts.push(table);
    i = j - 1;
  }
  region.replaceChildren(...parts);
}

// The program's wasm and its bundled tables, fetched once for every run of this page: a page
// never takes files of a newer build that the service worker may have switched to since it
// was loaded.
async function fetchBytes(name) {
  const response = await fetch(name, { credentials: 'same-origin' });
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  return response.arrayBuffer();
}
const programFiles = Promise.all([fetchBytes('orbalix.wasm'), fetchBytes('orbalix.data')])
  .then(([wasm, data]) => ({ wasm, data }));

// ---- the table a run starts on ------------------------------------------------------------------
// The table's bytes, for a table that does not come with the page, or why there are none: an
// address that cannot be fetched gives none, so the program reports that it cannot open
// nutr.dat. Only addresses beside the page are fetched: a link to the page cannot make it ask
// another site.
async function outsideTableBytes(table) {
  if (table.bytes) return { bytes: table.bytes };
  if (!table.url) return { cause: 'this is not an address a table can be fetched from' };
  if (table.url.origin !== location.origin)
    return { cause: 'only a table served beside this page can be opened by its address' };
  try {
    const response = await fetch(table.url);
    if (!response.ok) return {};
    return { bytes: new Uint8Array(await response.arrayBuffer()) };
  } catch (error) {
    return { cause: `it could not be fetched (${error.message})` };
  }
}

// One program on the table (a bundled folder, or the bytes of a table from outside), with the
// meal file's bytes at MEAL_PATH, known to the user as mealName:
// orbalix [OPTIONS] FOLDER NAME MEAL MEAL_NAME.
async function createProgram(table, bytes, host, mealBytes, mealName, { options = [], showErrors = true } = {}) {
  const files = await programFiles;
  return createOrbalix({
    orbalixHost: host,
    wasmBinary: files.wasm,
    getPreloadedPackage: () => files.data,
    arguments: [...options, table.folder ?? OWN_TABLE_FOLDER, table.label ?? `${table.folder.slice(1)}/nutr.dat`,
      MEAL_PATH, mealName],
    preRun: [
      (module) => {
        if (!table.folder) {
          module.FS.mkdir(OWN_TABLE_FOLDER);
          if (bytes) module.FS.writeFile(`${OWN_TABLE_FOLDER}/nutr.dat`, bytes);
        }
        module.FS.mkdir(MEAL_PATH.slice(0, MEAL_PATH.lastIndexOf('/')));
        module.FS.writeFile(MEAL_PATH, mealBytes);
      },
    ],
    print: (line) => console.log(line),
    // What the program says on its error output (why a table failed) is shown beside it.
    printErr: (line) => {
      if (host.live && showErrors) tableMessage(line);
    },
  });
}

async function start(table) {
  if (run) run.live = false;
  currentTable = table;
  orbalix.tones = [];
  orbalix.reports = [];
  orbalix.words = [];
  orbalix.view = '';
  printAsked = false;
  orbalix.ended = false;
  orbalix.bytesTaken = 0;
  orbalix.idle = false;
  orbalix.table = table.folder ?? table.label;
  if (table.folder) choice.value = table.folder;
  $('ended').hidden = true;
  $('screen-words').replaceChildren();
  $('table-status').textContent = `Foods from: ${table.label ?? BUNDLED_TABLES.find((t) => t.folder === table.folder)?.label}`;
  term.reset();
  term.focus();

  const host = makeHost();
  run = host;
  const { bytes = null, cause = null } = table.folder ? {} : await outsideTableBytes(table);
  if (!host.live) return;
  currentBytes = bytes;
  // A cause the page knows replaces the program's own, which could only say that the file
  // is not there.
  if (cause) tableMessage(`Error Opening NUTR.DAT: ${table.label}: ${cause}`);
  const meal = mealSide.starting(tableIdentity(table, bytes));
  await createProgram(table, bytes, host, encoder.encode(meal), 'the kept meal', { showErrors: !cause });
}

// Checks a meal file against the table in use, in a program of its own that reads the table
// and the meal and shows nothing: resolves to '' or the file's fault in words.
function checkMeal(mealBytes, mealName) {
  return new Promise((resolve) => {
    let fault = '';
    const checker = {
      live: false, // its error output is not the running program's
      mealFault: (bytes) => { fault = utf8.decode(bytes).trim(); },
      ended: (status) => resolve(status === 0 ? '' : fault),
    };
    createProgram(currentTable, currentBytes, checker, mealBytes, mealName, { options: ['--check-meal'] })
      .catch((error) => resolve(String(error)));
  });
}

const mealSide = setUpMealSide({
  restart: () => start(currentTable),
  check: checkMeal,
});

// ---- keys -------------------------------------------------------------------------------------
term.onData((data) => typeBytes(data));
term.onBinary((data) => typeBytes(Uint8Array.from(data, (c) => c.charCodeAt(0) & 0xff)));

// The key that leaves the screen: one the program never acts on, so that the keyboard is
// never trapped in it (Tab and Shift+Tab are the program's keys).
const LEAVE_KEY = 'F12';
function leaveScreen() {
  const target = $('side').querySelector('select, button:not(:disabled), input:not(:disabled)');
  target.focus({ focusVisible: true });
  target.scrollIntoView({ block: 'nearest' });
}

// xterm.js turns the function keys into their sequences; the browser must not act on them too.
term.attachCustomKeyEventHandler((event) => {
  if (event.key === LEAVE_KEY) {
    if (event.type === 'keydown') {
      event.preventDefault();
      leaveScreen();
    }
    return false;
  }
  if (event.type === 'keydown' && PROGRAM_FUNCTION_KEY.test(event.key)) event.preventDefault();
  return true;
});
// A function key pressed while the focus is elsewhere on the page goes to the program too;
// Esc closes the print view.
window.addEventListener('keydown', (event) => {
  if (!$('print-view').hidden) {
    if (event.key === 'Escape') {
      event.preventDefault();
      closePrintView();
    }
    return;
  }
  if (!PROGRAM_FUNCTION_KEY.test(event.key) || event.target === term.textarea) return;
  event.preventDefault();
  typeBytes(KEY_BYTES[event.key]);
  term.focus();
}, { capture: true });

for (const button of document.querySelectorAll('#key-buttons button')) {
  // The terminal keeps the focus, so a phone's keyboard stays where it is.
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    typeBytes(KEY_BYTES[button.dataset.key]);
    term.focus();
  });
}

// ---- the report -------------------------------------------------------------------------------
let lastReport = null;
let printAsked = false;  // F5 was typed, and no report has come since

function download(report) {
  downloadText(report.text, report.name, 'text/plain;charset=utf-8');
}

function offerReport(text) {
  printAsked = false;
  lastReport = { text, name: stampedFileName('orbalix-report', 'txt') };
  download(lastReport);
  $('report-status').textContent = `Downloaded as ${lastReport.name}.`;
  $('download-report').disabled = false;
  $('print-report').disabled = false;
}

// What came of F5 once the program is back on the main screen: a print of an empty meal, or
// one answered N, gives no report, and the side must not go on naming an older one as the
// latest.
function notePrintOutcome(view) {
  if (!printAsked || (view !== 'food' && view !== 'weight')) return;
  printAsked = false;
  $('report-status').textContent = 'The last F5 printed nothing (the meal is empty, or it was answered N).' +
    (lastReport ? ` The report before it, ${lastReport.name}, can still be downloaded again.` : '');
}

// The report's pages (split at its form feeds) for the browser's own print dialog.
function showPrintView() {
  if (!lastReport) return;
  const pages = $('print-pages');
  pages.replaceChildren();
  for (const page of lastReport.text.split('\f')) {
    if (page.trim() === '') continue;
    const pre = document.createElement('pre');
    pre.className = 'report-page';
    pre.textContent = page;
    pages.append(pre);
  }
  $('print-view').hidden = false;
  document.body.classList.add('printing');
  $('print-now').focus();
}
function closePrintView() {
  $('print-view').hidden = true;
  document.body.classList.remove('printing');
  term.focus();
}
$('download-report').addEventListener('click', () => lastReport && download(lastReport));
$('print-report').addEventListener('click', showPrintView);
$('print-now').addEventListener('click', () => window.print());
$('print-close').addEventListener('click', closePrintView);

// ---- the table choice -------------------------------------------------------------------------
const choice = $('table-choice');
for (const table of BUNDLED_TABLES) choice.add(new Option(table.label, table.folder));

function tableMessage(line) {
  const message = document.createElement('span');
  message.className = 'program-message';
  message.textContent = line;
  $('table-status').append(message);
}

// The question asked before the program starts again on another table. Each table keeps its
// own meal, so the meal of this one waits for it.
function restartQuestion() {
  const entries = orbalix.ended ? 0 : mealSide.entryCount();
  if (entries === 0) return 'Start ORBALIX again on this table?';
  return `Start ORBALIX again on this table? The meal entered so far (${entries} ${entries === 1 ? 'entry' : 'entries'}) ` +
    'stays kept with the table it was made on, and comes back when that table is chosen again.';
}

function confirmRestart() {
  return orbalix.ended || window.confirm(restartQuestion());
}

choice.addEventListener('change', () => {
  const table = BUNDLED_TABLES.find((t) => t.folder === choice.value);
  if (!table || !confirmRestart()) {
    choice.value = currentTable?.folder ?? '';
    return;
  }
  start({ folder: table.folder });
});

$('own-table').addEventListener('change', async (event) => {
  const file = event.target.files[0];
  event.target.value = '';
  if (!file || !confirmRestart()) return term.focus();
  const bytes = new Uint8Array(await file.arrayBuffer());
  let option = choice.querySelector('option[data-own]');
  if (!option) {
    option = new Option('', '');
    option.dataset.own = '';
    choice.add(option);
  }
  option.text = `Your own: ${file.name}`;
  choice.value = '';
  start({ label: file.name, bytes });
});

$('start-again').addEventListener('click', () => start(currentTable));

// ---- start ----------------------------------------------------------------------------------
term.open($('terminal'));
// The grid is for the eyes; a screen reader hears the screen words instead. The keyboard's
// text box sits among the grid's parts and stays reachable.
for (const part of term.element.querySelectorAll('.xterm-rows, .xterm-width-cache-measure-container, .composition-view, .xterm-viewport, .scrollbar'))
  part.setAttribute('aria-hidden', 'true');
term.textarea.setAttribute('aria-label', 'ORBALIX keyboard: type here');
term.textarea.setAttribute('aria-describedby', 'screen-help');
keepScreenFitted(term);

// A table given by its address: an address that cannot be read as one still starts the
// program, which then cannot open its table.
function tableFromAddress(address) {
  try {
    return { label: address, url: new URL(address, location.href) };
  } catch {
    return { label: address, url: null };
  }
}

const tableAddress = new URLSearchParams(location.search).get('table');
if (tableAddress) {
  const option = new Option(`From the address: ${tableAddress}`, '');
  option.dataset.own = '';
  choice.add(option);
  choice.value = '';
  start(tableFromAddress(tableAddress));
} else {
  start({ folder: BUNDLED_TABLES[0].folder });
}

// ---- working offline ----------------------------------------------------------------------------
// The service worker serves the site's files from its cache. A new version it has fetched
// waits for the next load of the page, which starts on it.
async function keepOffline() {
  const registration = await navigator.serviceWorker.register('service_worker.js', { updateViaCache: 'none' });
  const sayReady = () => {
    if (!registration.waiting || !navigator.serviceWorker.controller) return;
    $('update-status').textContent = 'A new version of ORBALIX is ready: it is used from the next load of this page.';
  };
  sayReady();
  registration.addEventListener('updatefound', () => {
    registration.installing?.addEventListener('statechange', sayReady);
  });
}
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => keepOffline().catch(() => {}));
}
