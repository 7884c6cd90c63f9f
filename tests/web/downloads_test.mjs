// The names the page gives its downloads: the date and time to the second, and a number
// after a second file of the same kind within that second, whatever was named between.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { stampedFileName } from '../../web/downloads.js';

test('files named within one second get names of their own, each kind counted apart', () => {
  const at = new Date(2026, 11, 25, 14, 5, 12);
  const later = new Date(2026, 11, 25, 14, 5, 13);
  const named = [
    ['orbalix-report', 'txt', at, 'orbalix-report-2026-12-25-140512.txt'],
    ['orbalix-report', 'txt', at, 'orbalix-report-2026-12-25-140512-2.txt'],
    // A meal and its CSV saved in that second are of other kinds: no number.
    ['orbalix-meal', 'meal', at, 'orbalix-meal-2026-12-25-140512.meal'],
    ['orbalix-meal', 'csv', at, 'orbalix-meal-2026-12-25-140512.csv'],
    // A third report in that second, after the meal's files, is still counted on.
    ['orbalix-report', 'txt', at, 'orbalix-report-2026-12-25-140512-3.txt'],
    ['orbalix-report', 'txt', later, 'orbalix-report-2026-12-25-140513.txt'],
  ];
  assert.deepEqual(named.map(([prefix, extension, date]) => stampedFileName(prefix, extension, date)),
    named.map((row) => row[3]));
});
