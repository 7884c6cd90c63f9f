// The meal the page keeps for each food table, in the browser's own storage, as the text of
// a meal file: a reload, a closed tab or a restarted browser finds it again.

const KEY_PREFIX = 'orbalix.meal:';

// The byte count and a 32-bit FNV-1a of the bytes: tells two tables of one name apart. It
// names a table, it guards nothing, so a plain page (no secure context) can work it out too,
// and a large table given by its address costs a few milliseconds.
function fingerprint(bytes) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < bytes.length; i++) hash = Math.imul(hash ^ bytes[i], 0x01000193);
  return `${bytes.length}-${(hash >>> 0).toString(16).padStart(8, '0')}`;
}

// The name a table's meal is kept under: a bundled table by its folder (a new version of the
// page may bring a new version of it, and the meal names its foods, so it carries over), a
// table from outside by its name and its bytes.
export function tableIdentity(table, bytes) {
  if (table.folder) return `bundled:${table.folder}`;
  return `own:${table.label}:${bytes ? fingerprint(bytes) : 'none'}`;
}

// The meal text kept for the table, or '' when none is kept (or the storage cannot be read).
export function keptMeal(identity) {
  try {
    return window.localStorage.getItem(KEY_PREFIX + identity) ?? '';
  } catch {
    return '';
  }
}

// Calls changed() when another page of this site (a second tab) keeps a meal for the table.
export function watchKeptMeal(identityOf, changed) {
  window.addEventListener('storage', (event) => {
    const identity = identityOf();
    if (identity !== null && event.key === KEY_PREFIX + identity) changed();
  });
}

// Keeps the meal text for the table; false when the browser refuses it (its storage full,
// or turned off for this site).
export function keepMeal(identity, text) {
  try {
    window.localStorage.setItem(KEY_PREFIX + identity, text);
    return true;
  } catch {
    return false;
  }
}
