// The meal panel beside the screen: the meal's entries (grams and food) and its totals, drawn
// from the meal's CSV as the program hands it over after each change.

const $ = (id) => document.getElementById(id);

// The rows of a CSV text (RFC 4180: quoted fields may hold commas, quotes and line breaks).
export function parseCsv(text) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        field += '"';
        i++;
      } else if (c === '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c === '"') {
      quoted = true;
    } else if (c === ',') {
      row.push(field);
      field = '';
    } else if (c === '\n' || c === '\r') {
      if (c === '\r' && text[i + 1] === '\n') i++;
      row.push(field);
      rows.push(row);
      row = [];
      field = '';
    } else {
      field += c;
    }
  }
  if (field !== '' || row.length > 0) {
    row.push(field);
    rows.push(row);
  }
  return rows;
}

// The meal a CSV holds: its entries (the rows numbered in their first field), the totals row
// and the header that names the columns.
export function mealOfCsv(csv) {
  const [header = [], ...rows] = parseCsv(csv.replace(/^\uFEFF/, ''));
  const entries = rows.filter((row) => /^\d+$/.test(row[0] ?? ''));
  const totals = rows.find((row) => !/^\d+$/.test(row[0] ?? '')) ?? null;
  return { header, entries, totals };
}

function cell(tag, text, className) {
  const element = document.createElement(tag);
  element.textContent = text;
  if (className) element.className = className;
  return element;
}

// Shows the meal of the CSV in the panel; returns how many entries it holds.
export function showMeal(csv) {
  const { header, entries, totals } = mealOfCsv(csv);
  const list = $('meal-entries');
  list.replaceChildren();
  for (const entry of entries) {
    const row = document.createElement('tr');
    row.append(cell('td', `${entry[2]} g`, 'grams'), cell('td', entry[1]));
    list.append(row);
  }
  const sums = $('meal-totals');
  sums.replaceChildren();
  if (totals && entries.length > 0) {
    for (let k = 3; k < header.length; k++) {
      const row = document.createElement('tr');
      row.append(cell('th', header[k]), cell('td', totals[k] ?? '', 'amount'));
      sums.append(row);
    }
  }
  $('meal-count').textContent = entries.length === 0
    ? 'No food in the meal yet.'
    : `${entries.length} ${entries.length === 1 ? 'food' : 'foods'} in the meal.`;
  $('meal-totals-table').hidden = entries.length === 0;
  return entries.length;
}
