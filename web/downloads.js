// Files the page hands to the browser's downloads: reports, meals and their CSV.

// A file name of the prefix, the local date and time to the minute, and the extension:
// orbalix-report-2026-12-25-1405.txt.
export function stampedFileName(prefix, extension, date = new Date()) {
  const two = (n) => String(n).padStart(2, '0');
  return `${prefix}-${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}` +
    `-${two(date.getHours())}${two(date.getMinutes())}.${extension}`;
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
