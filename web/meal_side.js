// The meal beside the screen: the panel that lists it, the meal the page keeps for the table
// in use, and the buttons that save it as a file, open one, download its CSV and empty it.
// Opening and emptying change the meal under the running program, so each starts it again.
import { downloadText, stampedFileName } from './downloads.js';
import { keepMeal, keptMeal, watchKeptMeal } from './meal_keeping.js';
import { showMeal } from './meal_panel.js';

// The largest meal file the program reads.
const MEAL_FILE_MAX_BYTES = 64 * 1024;

const $ = (id) => document.getElementById(id);
const utf8 = new TextDecoder('utf-8', { ignoreBOM: true });

// program: { restart(), check(bytes, name) resolving to '' or the file's fault in words }.
export function setUpMealSide(program) {
  let identity = null; // the table whose meal is shown and kept; null while none is loaded
  let text = '';       // the meal file's text as the program last wrote it
  let csv = '';        // its CSV
  let entries = 0;

  function say(message) {
    $('meal-status').textContent = message;
  }

  function enableButtons() {
    const loaded = identity !== null;
    $('open-meal-file').disabled = !loaded;
    $('save-meal').disabled = !loaded || text === '';
    for (const id of ['download-csv', 'empty-meal']) $(id).disabled = !loaded || entries === 0;
  }

  function show(newCsv) {
    csv = newCsv;
    entries = showMeal(csv);
    enableButtons();
  }

  // Keeps the meal for the table and starts the program again on it, once the user agrees.
  function restartOn(newText, question) {
    if (!window.confirm(question)) return;
    if (!keepMeal(identity, newText)) {
      say('The browser refused to keep the meal (its storage is full or turned off): the meal there was goes on.');
      return;
    }
    program.restart();
  }

  // Both tabs keep their meal under one name: the user is told that this tab's next change
  // replaces the other's, and how to take the other's instead.
  watchKeptMeal(() => identity, () =>
    say('The meal of this table was changed in another tab: a change here replaces it, and a reload of this page takes it.'));

  $('save-meal').addEventListener('click', () =>
    downloadText(text, stampedFileName('orbalix-meal', 'meal'), 'text/plain;charset=utf-8'));
  $('download-csv').addEventListener('click', () =>
    downloadText(csv, stampedFileName('orbalix-meal', 'csv'), 'text/csv;charset=utf-8'));
  $('empty-meal').addEventListener('click', () =>
    restartOn('', 'Empty the meal and start ORBALIX again? Save it as a file first to keep it.'));

  $('open-meal-file').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file || identity === null) return;
    say('');
    // One byte past the limit is enough for the check to refuse a file that is too large.
    const bytes = new Uint8Array(await file.slice(0, MEAL_FILE_MAX_BYTES + 1).arrayBuffer());
    const fault = await program.check(bytes, file.name);
    if (fault !== '') {
      say(`${file.name} is not opened: ${fault}. The meal there was goes on.`);
      return;
    }
    restartOn(utf8.decode(bytes), entries === 0
      ? `Start ORBALIX again on the meal in ${file.name}?`
      : `Start ORBALIX again on the meal in ${file.name}? The meal entered so far is replaced; save it as a file first to keep it.`);
  });

  return {
    // A run starts on the table of this identity: the meal kept for it, to give the program.
    starting(tableIdentity) {
      identity = tableIdentity;
      text = keptMeal(identity);
      say('');
      show('');
      return text;
    },
    // The meal the program started on, shown.
    started(newCsv) {
      show(newCsv);
    },
    // The program's meal after a change: kept, and shown. False when the browser refuses to
    // keep it.
    changed(newText, newCsv) {
      text = newText;
      show(newCsv);
      if (keepMeal(identity, text)) return true;
      say('The browser refused to keep the meal (its storage is full or turned off): this change is not kept.');
      return false;
    },
    // The kept meal could not be used: the program starts on an empty meal, and says why.
    refused(fault) {
      say(`The meal kept for this table cannot be used: ${fault}. ORBALIX starts with an empty meal;` +
        ' "Save meal" gives the kept one as a file until the first change replaces it.');
    },
    // How many entries the meal holds.
    entryCount: () => entries,
  };
}
