// Files the page hands to the browser's downloads: reports, meals and their CSV.

// A file name of the prefix, the local date and time to the second, and the extension:
// orbalix-report-2026-12-25-140512.txt; a second file of one prefix within the same second
// gets a number after it (orbalix-report-2026-12-25-140512-2.txt), so none replaces another.
let lastStem = '';
let filesInStem = 0;
export function stampedFileName(prefix, extension, date = new Date()) {
  const two = (n) => String(n).padStart(2, '0');
  const stem = `${prefix}-${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}` +
    `-${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
  filesInStem = stem === lastStem ? filesInStem + 1 : 1;
  lastStem = stem;
  return filesInStem === 1 ? `${stem}.${extension}` : `${stem}-${filesInStem}.${extension}`;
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
