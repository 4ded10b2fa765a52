// "Check your trace" in node, against the native tris-explain: the library's
// own output (the demonstration's transcript, and tris-explain -f trace for
// other tables) passes whole, trace alone or with its tables; a line
// changed, dropped or doubled is caught at that line of the paste, with the
// library's line and the paste's, the call that writes it and its step,
// all worked out here from the JSON steps; spaces, CR LF and blank lines
// make no difference; an empty paste, another table and a paste of
// megabytes are said.
//   node --harmony-json-parse-with-source tracecheck.test.mjs TRIS_EXPLAIN
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import test from 'node:test';
import { tracedCalls } from './working.mjs';
import { load } from '../scripts.mjs';

const { parseLine, Replay } = load('player/stepper/replay.js');
const C = load('player/exercises/tracecheck.js');
const { texts } = load('player/shared/text.js');
const [explain] = process.argv.slice(2);

const run = (args, input = '') => execFileSync(explain, [...args], { encoding: 'utf8', input });
const replayOf = (values, sort) => new Replay(run(['-f', 'json', '-s', sort, '--', ...values]).trim().split('\n').map(parseLine));
const transcript = readFileSync(new URL('../expected/transcript.txt', import.meta.url), 'utf8');

// The library's output for values, line by line as tris-explain -f trace
// writes it (the tables, a blank line, the trace), each nonblank line with
// the step that shows it and the call that writes it, from the JSON steps:
// a "Sous Tri fusion" is the range just sorted's, "Malloc" and
// "CopySousTable" the merge begun's.
function outputOf(values, sort) {
  const events = run(['-f', 'json', '-s', sort, '--', ...values]).trim().split('\n').map((l) => JSON.parse(l));
  const last = events.length - 2;
  const n = values.length;
  const trace = tracedCalls(events, n).map((line) => ({ ...line, part: 'trace' }));
  const raw = run(['-f', 'trace', '-s', sort, '--', ...values]).replace(/\n$/, '').split('\n');
  const before = values.map((v) => ({ text: v, part: 'before', step: 0, call: null }));
  const sorted = [...values].sort((a, b) => (BigInt(a) < BigInt(b) ? -1 : BigInt(a) > BigInt(b) ? 1 : 0));
  const after = sorted.map((v) => ({ text: v, part: 'after', step: last, call: null }));
  const known = [...before, ...trace, ...after];
  // Each nonblank line of raw, in order, is one of known.
  let k = 0;
  const lines = raw.map((text) => (text.trim() === '' ? null : known[k++]));
  assert.equal(k, known.length, `${values}: the trace format holds the tables and the trace`);
  lines.forEach((l, j) => l && assert.equal(raw[j].trim(), l.text));
  return { raw, lines, last };
}

test('the library\'s lines, read from the replay', () => {
  for (const [values, sort] of [[['3', '2', '5', '1', '4'], 'merge'], [['5', '3', '5', '1', '3', '8', '5'], 'merge'],
    [[], 'merge'], [['7'], 'merge'], [['2', '1'], 'insertion']]) {
    const { lines } = outputOf(values, sort);
    assert.deepEqual(C.libraryLines(replayOf(values, sort)), lines.filter(Boolean), `${sort} ${values}`);
  }
});

// The verdict for a paste, without the fields a case leaves out.
const verdict = (paste, replay) => C.compare(paste, replay);
const differs = (line, expected, given, part, call, step, ended = false) =>
  ({ kind: 'differs', line, ended, expected, given, part, call, step, cut: false });

test('the demonstration\'s transcript, whole and with a line changed, dropped or doubled', () => {
  const replay = replayOf(['3', '2', '5', '1', '4'], 'merge');
  const lines = transcript.replace(/\n$/, '').split('\n');
  assert.equal(lines.length, 29);
  const { lines: known, last } = outputOf(['3', '2', '5', '1', '4'], 'merge');
  const step = (number) => known[number - 1].step;
  const edit = (number, replace) => [...lines.slice(0, number - 1), ...replace, ...lines.slice(number)].join('\n');
  const cases = [
    ['whole', transcript, { kind: 'same', lines: 29, merge: true, cut: false }],
    ['without its line feed at the end', transcript.trim(), { kind: 'same', lines: 29, merge: true, cut: false }],
    ['CR LF, tabs and spaces', `${lines.map((l) => ` ${l.replace(/ /g, '  ')}\t`).join('\r\n')}\r\n`,
      { kind: 'same', lines: 29, merge: true, cut: false }],
    ['blank lines around it', `\n \r\n${transcript}\n\n\n`, { kind: 'same', lines: 29, merge: true, cut: false }],
    ['the trace alone', lines.slice(6, 24).join('\n'), { kind: 'same', lines: 18, merge: true, cut: false }],
    ['the trace and the table after', lines.slice(6).join('\n'), { kind: 'same', lines: 23, merge: true, cut: false }],
    ['line 12 changed', edit(12, ['Sous Tri Fusion']),
      differs(12, 'Sous Tri fusion', 'Sous Tri Fusion', 'trace', 'sousTriFusion(A, 2, 3)', step(12))],
    ['line 9 dropped', edit(9, []), differs(9, 'Malloc', 'CopySousTable', 'trace', 'fusion(A, 0, 1, 2)', step(9))],
    ['line 15 doubled', edit(15, ['Malloc', 'Malloc']),
      differs(16, 'CopySousTable', 'Malloc', 'trace', 'fusion(A, 3, 4, 5)', step(16))],
    ['line 7 doubled, caught where the next line is not the same', edit(7, ['Sous Tri fusion', 'Sous Tri fusion']),
      differs(9, 'Malloc', 'Sous Tri fusion', 'trace', 'fusion(A, 0, 1, 2)', step(9))],
    ['line 24 dropped', edit(24, []), differs(24, 'Tri fusion', '1', 'trace', 'triFusion(A, 5)', step(24))],
    ['line 27 changed', edit(27, ['4 ']), differs(27, '3', '4', 'after', null, last)],
    ['line 27 made a word', edit(27, ['three']), differs(27, '3', 'three', 'after', null, last)],
    ['the last line dropped', edit(29, []), differs(28, '5', null, 'after', null, last, true)],
    ['the last line doubled', edit(29, ['5 ', '5 ']), differs(30, null, '5', 'extra', null, last)],
    ['line 12 changed, after two blank lines', `\n\n${edit(12, ['Sous Tri Fusion'])}`,
      differs(14, 'Sous Tri fusion', 'Sous Tri Fusion', 'trace', 'sousTriFusion(A, 2, 3)', step(12))],
    ['the trace alone, its line 3 changed', lines.slice(6, 24).map((l, k) => (k === 2 ? 'malloc' : l)).join('\n'),
      differs(3, 'Malloc', 'malloc', 'trace', 'fusion(A, 0, 1, 2)', step(9))],
    ['the table before, then a blank line, then nothing', lines.slice(0, 6).join('\n'),
      differs(5, 'Sous Tri fusion', null, 'trace', 'sousTriFusion(A, 0, 1)', step(7), true)],
    ['empty', '', { kind: 'empty', cut: false }],
    ['blank lines only', ' \r\n\n\t\n', { kind: 'empty', cut: false }],
    ['another table', edit(5, ['6']),
      { kind: 'anotherTable', printed: ['3', '2', '5', '1', '6'], shown: ['3', '2', '5', '1', '4'], cut: false }],
    ['the sorted table first', [...lines.slice(24), '', ...lines.slice(6)].join('\n'),
      { kind: 'anotherTable', printed: ['1', '2', '3', '4', '5'], shown: ['3', '2', '5', '1', '4'], cut: false }],
    ['a longer table', edit(5, ['4', '9']), { kind: 'anotherLength', length: 6, n: 5, cut: false }],
    ['a table of 4 values', edit(5, []), { kind: 'anotherLength', length: 4, n: 5, cut: false }],
    ['the trace alone of 3 values', run(['-f', 'trace', '1', '2', '3']).split('\n').slice(4).join('\n'),
      { kind: 'anotherLength', length: 3, n: 5, cut: false }],
    ['the trace alone of 8 values, and its table after', run(['-f', 'trace', '8', '7', '6', '5', '4', '3', '2', '1'])
      .split('\n').slice(9).join('\n'), { kind: 'anotherLength', length: 8, n: 5, cut: false }],
  ];
  for (const [name, paste, wanted] of cases) assert.deepEqual(verdict(paste, replay), wanted, name);
});

// The first line of the paste that is not the library's, worked out here
// on the paste's own lines: each nonblank one against the library's line in
// its place, the tables where the paste prints them.
function firstDifference(raw, known, last) {
  const given = raw.map((text, k) => ({ number: k + 1, text: text.replace(/\s+/g, ' ').trim() })).filter((l) => l.text);
  const library = known.filter(Boolean);
  for (let k = 0; k < Math.max(given.length, library.length); ++k) {
    const [g, e] = [given[k], library[k]];
    if (g && e && g.text === e.text) continue;
    if (!g) return differs(given.at(-1).number, e.text, null, e.part, e.call, e.step, true);
    return e ? differs(g.number, e.text, g.text, e.part, e.call, e.step) : differs(g.number, null, g.text, 'extra', null, last);
  }
  return null;
}

test('every line changed, dropped and doubled, for tables of many shapes and both sorts', () => {
  const tables = [[['5', '3', '5', '1', '3', '8', '5'], 'merge'], [['7'], 'merge'], [[], 'merge'], [['2', '1'], 'merge'],
    [['-9223372036854775808', '9223372036854775807', '0'], 'merge'],
    [['9', '8', '7', '6', '5', '4', '3', '2', '1', '0', '-1', '-2', '-3'], 'merge'],
    [['3', '2', '5', '1', '4'], 'insertion'], [['4', '4', '1'], 'insertion']];
  let checked = 0;
  for (const [values, sort] of tables) {
    const replay = replayOf(values, sort);
    const { raw, lines, last } = outputOf(values, sort);
    const n = values.length;
    const whole = raw.join('\n');
    const read = raw.findLastIndex((t) => t.trim()) - raw.findIndex((t) => t.trim()) + 1;
    assert.deepEqual(verdict(whole, replay), { kind: 'same', lines: read, merge: sort === 'merge', cut: false },
      `${sort} ${values}`);
    raw.forEach((text, k) => {
      const line = lines[k];
      if (!line) return;
      const name = `${sort} ${values}: line ${k + 1}, ${text}`;
      const value = line.part !== 'trace';
      const changed = value ? String(BigInt(line.text) + 1n) : `${line.text}.`;
      for (const [fault, replace] of [['changed', [changed]], ['dropped', []], ['doubled', [text, text]]]) {
        const faulty = [...raw.slice(0, k), ...replace, ...raw.slice(k + 1)];
        const got = verdict(faulty.join('\n'), replay);
        if (line.part === 'before') {
          // The table printed first, up to its blank line, is not the one
          // shown: not compared.
          const printed = faulty.slice(0, faulty.findIndex((t) => t.trim() === '')).map((t) => t.trim());
          const prefix = printed.every((v, j) => j >= n || v === values[j]);
          // A table of one value dropped leaves the trace and the table after.
          if (printed.length === 0) assert.equal(got.kind, 'same', `${name} ${fault}`);
          else assert.deepEqual(got, prefix ? { kind: 'anotherLength', length: printed.length, n, cut: false }
            : { kind: 'anotherTable', printed, shown: values, cut: false }, `${name} ${fault}`);
        } else if (line.part === 'after' && n === 1 && fault === 'dropped') {
          // Its one value dropped, the table after is not there at all.
          assert.equal(got.kind, 'same', `${name} ${fault}`);
        } else if (faulty.every((t) => t.trim() === '')) {
          assert.deepEqual(got, { kind: 'empty', cut: false }, `${name} ${fault}`);
        } else {
          assert.deepEqual(got, firstDifference(faulty, lines, last), `${name} ${fault}`);
          assert.ok(got.line >= k + (fault === 'dropped' ? 0 : 1), `${name} ${fault}: not before the fault`);
        }
        ++checked;
      }
    });
  }
  assert.ok(checked > 250, `${checked} faults`);
});

test('the insertion sort: its tables are what there is to compare, and a trace is said', () => {
  const values = ['3', '2', '5', '1', '4'];
  const replay = replayOf(values, 'insertion');
  const { raw, last } = outputOf(values, 'insertion');
  const cases = [
    ['its output', raw.join('\n'), { kind: 'same', lines: 11, merge: false, cut: false }],
    ['no blank line between its tables', raw.filter((l) => l.trim()).join('\r\n'), { kind: 'same', lines: 10, merge: false, cut: false }],
    ['the table before alone', raw.slice(0, 5).join('\n'), differs(5, '1', null, 'after', null, last, true)],
    ['a value of the table after changed', raw.map((l, k) => (k === 9 ? '6' : l)).join('\n'), differs(10, '4', '6', 'after', null, last)],
    ['the merge sort\'s output', transcript, { kind: 'traceForInsertion', line: 7, cut: false }],
    ['the sorted table alone', raw.slice(6).join('\n'),
      { kind: 'anotherTable', printed: ['1', '2', '3', '4', '5'], shown: values, cut: false }],
  ];
  for (const [name, paste, wanted] of cases) assert.deepEqual(verdict(paste, replay), wanted, name);
});

test('a paste of megabytes is cut, and said', () => {
  const replay = replayOf(['3', '2', '5', '1', '4'], 'merge');
  const started = performance.now();
  const got = verdict(transcript + 'Sous Tri fusion\n'.repeat(400000), replay);
  assert.ok(performance.now() - started < 500, 'at once');
  assert.equal(got.kind, 'differs');
  assert.equal(got.line, 30);
  assert.equal(got.cut, true);
  assert.equal(verdict('x'.repeat(3e6), replay).cut, true);
  assert.equal(verdict(`${transcript}\n`.padEnd(C.mostCharacters, ' '), replay).cut, false);
  assert.equal(C.said(texts.en, got).said.at(-1), 'Only the first 65,536 characters of the paste were read.');
  assert.equal(C.said(texts.fr, got).said.at(-1), 'Seuls les 65\u202f536 premiers caractères collés ont été lus.');
});

test('what the page says, in both languages', () => {
  const replay = replayOf(['3', '2', '5', '1', '4'], 'merge');
  const lines = transcript.replace(/\n$/, '').split('\n');
  const { lines: known, last } = outputOf(['3', '2', '5', '1', '4'], 'merge');
  const doubled = [...lines.slice(0, 15), 'Malloc', ...lines.slice(15)].join('\n');
  const cases = [
    [transcript, { alert: '', said: ['Your trace is the library’s, line for line: 29 lines.'], step: null },
      { alert: '', said: ['Votre trace est celle de la bibliothèque, ligne pour ligne\u202f: 29 lignes.'], step: null }],
    [doubled, {
      alert: '', step: known[15].step, said: ['Line 16 of your output is the first that differs from the library’s, in fusion(A, 3, 4, 5).',
        'The library wrote: “CopySousTable”.', 'Your program wrote: “Malloc”.'],
    }, {
      alert: '', step: known[15].step, said: ['La ligne 16 de votre sortie est la première qui diffère de celle de la bibliothèque, dans fusion(A, 3, 4, 5).',
        'La bibliothèque a écrit\u202f: «\u202fCopySousTable\u202f».', 'Votre programme a écrit\u202f: «\u202fMalloc\u202f».'],
    }],
    [lines.slice(0, 28).join('\n'), {
      alert: '', step: last, said: ['Your output ends at line 28, where the library’s goes on, in the table printed after the sort.',
        'The library wrote: “5”.', 'Your program wrote nothing more.'],
    }, {
      alert: '', step: last, said: ['Votre sortie s’arrête à la ligne 28, là où celle de la bibliothèque continue, dans le tableau affiché après le tri.',
        'La bibliothèque a écrit\u202f: «\u202f5\u202f».', 'Votre programme n’a rien écrit de plus.'],
    }],
    [`${transcript}Tri fusion\n`, {
      alert: '', step: last, said: ['Line 30 of your output is the first that differs from the library’s, past the library’s last line.',
        'The library wrote nothing more.', 'Your program wrote: “Tri fusion”.'],
    }, {
      alert: '', step: last, said: ['La ligne 30 de votre sortie est la première qui diffère de celle de la bibliothèque, après la dernière ligne de la bibliothèque.',
        'La bibliothèque n’a rien écrit de plus.', 'Votre programme a écrit\u202f: «\u202fTri fusion\u202f».'],
    }],
    ['', { alert: 'Paste your program’s output first.', said: [], step: null },
      { alert: 'Collez d’abord la sortie de votre programme.', said: [], step: null }],
    ['1\n2\n3', {
      alert: 'Your output starts with the table 1 2 3, not the one shown, 3 2 5 1 4: run your program on the table shown. It is not compared.', said: [], step: null,
    }, {
      alert: 'Votre sortie commence par le tableau 1 2 3, et non par celui qui est affiché, 3 2 5 1 4\u202f: lancez votre programme sur le tableau affiché. Elle n’est pas comparée.', said: [], step: null,
    }],
    ['3\n2\n5', {
      alert: 'Your program sorted a table of 3 values, and the one shown has 5: run it on the table shown. Its output is not compared.', said: [], step: null,
    }, {
      alert: 'Votre programme a trié un tableau de 3 valeurs, et celui qui est affiché en a 5\u202f: lancez-le sur le tableau affiché. Sa sortie n’est pas comparée.', said: [], step: null,
    }],
  ];
  for (const [paste, en, fr] of cases) {
    const v = verdict(paste, replay);
    assert.deepEqual(C.said(texts.en, v), en, paste.slice(0, 40));
    assert.deepEqual(C.said(texts.fr, v), fr, paste.slice(0, 40));
  }
  const insertion = replayOf(['2', '1'], 'insertion');
  assert.deepEqual(C.said(texts.en, verdict('2\n1\n\n1\n2\n', insertion)).said, ['Your tables are the library’s, line for line: 5 lines.']);
  assert.deepEqual(C.said(texts.fr, verdict('Tri fusion', insertion)).alert,
    'Le tableau affiché est trié par le tri par insertion, et triInsertion n’écrit pas de trace\u202f; votre sortie contient des lignes de trace, dès la ligne 1\u202f: ne collez que les tableaux affichés par votre programme. Elle n’est pas comparée.');
  assert.deepEqual(C.said(texts.en, verdict('x'.repeat(500), replay)).said[2], `Your program wrote: “${'x'.repeat(119)}…”.`);
  // A line is quoted whole up to 120 characters, and cut past them.
  for (const [length, quoted] of [[119, 'x'.repeat(119)], [120, 'x'.repeat(120)], [121, `${'x'.repeat(119)}…`]]) {
    assert.deepEqual(C.said(texts.en, verdict('x'.repeat(length), replay)).said[2], `Your program wrote: “${quoted}”.`, `${length}`);
  }
  const empty = replayOf([], 'merge');
  assert.equal(C.said(texts.en, verdict('4\nSous Tri fusion\nTri fusion', empty)).alert,
    'Your output starts with the table 4, not the one shown, an empty table: run your program on the table shown. It is not compared.');
});
