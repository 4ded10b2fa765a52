// Readers of each gradebook's documented import, of the tests' own, for
// the files the class's results write: what each takes from a file, and
// what it refuses, any departure failing the test.
import assert from 'node:assert/strict';
import { readCsv } from './csv.mjs';

// Moodle (Grades, Import, CSV file): a first line of column names, fields
// apart by the separator chosen (a comma here), UTF-8; the teacher maps a
// column to the users' e-mail, username or ID number and another to the
// grade item; a grade is a number, its decimals after a point.
export function readMoodle(text, mapping) {
  assert.ok(!text.startsWith('\ufeff'), 'no byte order mark');
  const [head, ...rows] = readCsv(text);
  const col = (name) => {
    const k = head.indexOf(name);
    assert.ok(k >= 0, `a column ${name}: ${head}`);
    return k;
  };
  return rows.map((row) => {
    assert.equal(row.length, head.length);
    const grade = row[col(mapping.grade)];
    assert.match(grade, /^\d+(\.\d+)?$/, `a grade is a number: ${grade}`);
    return { user: row[col(mapping.user)], grade: Number(grade), maximum: Number(row[col(mapping.maximum)]) };
  });
}
// Canvas (Gradebook, Import): the columns Student, ID, SIS User ID, SIS
// Login ID and Section, in that order, then one per assignment; a second
// line starting Points Possible may give each one's points; each student
// matched by ID, else SIS User ID, else SIS Login ID; a score a number.
export function readCanvas(text) {
  const [head, ...rows] = readCsv(text);
  assert.deepEqual(head.slice(0, 5), ['Student', 'ID', 'SIS User ID', 'SIS Login ID', 'Section']);
  const assignments = head.slice(5);
  assert.ok(assignments.length >= 1);
  const points = rows[0]?.[0].trim() === 'Points Possible' ? rows.shift().slice(5).map(Number) : null;
  return { assignments, points, students: rows.map((row) => {
    assert.equal(row.length, head.length);
    assert.ok(row[1] || row[2] || row[3], `a student Canvas can match: ${row}`);
    for (const score of row.slice(5)) assert.match(score, /^\d+(\.\d+)?$/);
    return { name: row[0], match: row[1] || row[2] || row[3], by: row[1] ? 'ID' : row[2] ? 'SIS User ID' : 'SIS Login ID',
      scores: row.slice(5).map(Number) };
  }) };
}
// A spreadsheet opening a CSV file in its reader's convention: in English,
// commas between fields and a decimal point; in French, semicolons between
// fields and a decimal comma; UTF-8 told by its byte order mark.
export function readSheet(text, lang) {
  assert.ok(text.startsWith('\ufeff'), 'a byte order mark');
  const [separator, decimal] = lang === 'fr' ? [';', ','] : [',', '.'];
  const number = new RegExp(`^\\d+(\\${decimal}\\d+)?$`);
  return readCsv(text.slice(1), separator).map((row) => row.map((cell) => (number.test(cell) ? Number(cell.replace(decimal, '.')) : cell)));
}
