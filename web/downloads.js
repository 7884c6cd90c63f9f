// Files the page hands to the browser's downloads: reports, meals and their CSV.

// A file name of the prefix, the local date and time to the second, and the extension:
// orbalix-report-2026-12-25-140512.txt; a second file of one prefix and extension within
// the same second gets a number after it (orbalix-report-2026-12-25-140512-2.txt), so none
// replaces another, whatever other files were named between them.
const lastOfKind = new Map();  // 'prefix.extension' -> { stem, count } of its latest file
export function stampedFileName(prefix, extension, date = new Date()) {
  const two = (n) => String(n).padStart(2, '0');
  const stem = `${prefix}-${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}` +
    `-${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
  const kind = `${prefix}.${extension}`;
  const last = lastOfKind.get(kind);
  const count = last?.stem === stem ? last.count + 1 : 1;
  lastOfKind.set(kind, { stem, count });
  return count === 1 ? `${stem}.${extension}` : `${stem}-${count}.${extension}`;
}

// Offers the text as a download of that name and type.
export function downloadText(text, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
}
