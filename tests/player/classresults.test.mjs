// A class's answer codes graded in node, against answers worked out here
// from the native tris-explain's JSON steps: each learner's row, each
// question's share right and commonest wrong answer, and every code not
// counted, by its line and why; each learner's own tables, and a code
// copied from another; a page that holds one table; the CSV, read back by
// a reader of RFC 4180 of this test's own; and the limits of a paste.
//   node --harmony-json-parse-with-source classresults.test.mjs TRIS_EXPLAIN LISTING_JS
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import test from 'node:test';
import { native } from './answers.mjs';
import { readCsv } from './csv.mjs';
import { readCanvas, readMoodle, readSheet } from './gradebooks.mjs';
import { load } from '../scripts.mjs';

const C = load('player/class/answercode.js');
const X = load('player/exercises/exercises.js');
const R = load('player/class/classresults.js');
const { texts } = load('player/shared/text.js');
const [explain, listing] = process.argv.slice(2);
const { source, answerOf, isRight, wrongOf } = native(explain, listing);

// What a learner gives: for question k of their tables (from the set's seed,
// and their name when they are their own) on a page of tables on, the
// right answer when right(k), else a wrong one; with the verdicts worked out
// here.
// A Test's questions are its set's, made at once (TrisExercises.testSet);
// Training's are made one by one.
function learner(set, name, right, { count = X.questionsInTest, on = source } = {}) {
  const seed = set.own ? C.ownSeed(set.seed, name) : set.seed;
  const test = set.mode === 'test' ? X.testSet(set.kind, seed, on) : null;
  const given = [];
  const verdicts = [];
  for (let k = 0; k < count; ++k) {
    const ex = test ? test[k] : X.make(set.kind, seed, k, on);
    const answer = right(k) ? answerOf(ex) : wrongOf(ex, k) ?? answerOf(ex);
    given.push({ ex, answer });
    verdicts.push(isRight(ex, answer));
  }
  return { name, given, verdicts, code: C.write(set, name, given.map(({ ex, answer }) => C.answerOf(ex, answer))) };
}

// The answer as the table shows it: a choice by its label.
const shown = (ex, answer) => (ex.choices ? X.texts(texts.en, ex).choices.find((c) => c.value === answer).label : answer);

const set = { kind: 'mixed', mode: 'test', seed: 2718 };
// Names in the order the table sorts them, whatever order they come in.
const names = ['Ana', '@Ann', 'bob "the" builder, Jr.', 'Chloé', 'Émile', 'Eve\nLyn', 'Jean-Luc', '+Max', 'Olga',
  '=SUM(A1)', 'Zoë', 'Ольга'];
const patterns = [() => true, (k) => k % 2 === 0, () => false, (k) => k < 7, (k) => k % 3 !== 1, (k) => k > 4,
  (k) => k === 3, () => true, (k) => k % 4 === 0, (k) => k !== 9, (k) => k % 2 === 1, (k) => k < 2];
const learners = names.map((name, k) => learner(set, name, patterns[k]));
const order = [7, 3, 0, 11, 5, 2, 1, 6, 8, 9, 4, 10];
const pasted = order.map((k) => learners[k]);

test('a class graded by the run: a row a learner, a row a question, and each code not counted', () => {
  const mangled = (code, at) => {
    const plain = code.replace(/-/g, '');
    return plain.slice(0, at) + (plain[at] === '7' ? '8' : '7') + plain.slice(at + 1);
  };
  const other = learner({ ...set, seed: 2719 }, 'Nobody', () => true);
  const nine = learner(set, 'Nina', () => true, { count: 9 });
  const heldPage = C.write({ ...set, page: 12345 }, 'Pat', []);
  const later = (() => {
    const alphabet = '0123456789ABCDEFGHJKMNPQRSTVWXYZ';
    const body = [...learners[0].code.replace(/-/g, '')].slice(0, -2).map((c) => alphabet.indexOf(c));
    body[0] = 2;
    const check = body.reduce((sum, v, k) => (sum + v * (k + 1)) % 1021, 0);
    return [...body, check >> 5, check & 31].map((v) => alphabet[v]).join('');
  })();
  const lines = [
    ...pasted.slice(0, 4).map((l) => l.code), '', `   ${pasted[4].code}   `, mangled(pasted[5].code, 9), '\t',
    other.code, pasted[5].code, nine.code, 'hello, world', ...pasted.slice(6).map((l) => l.code),
    heldPage, later, ` ${pasted[0].code.toLowerCase().replace(/-/g, '')} `, '',
  ];
  const table = R.results(lines.join('\r\n'), source);
  const at = (text) => lines.indexOf(text) + 1;
  assert.deepEqual(table.set, { version: 1, ...set, own: false });
  assert.equal(table.questions, 10);
  assert.deepEqual(table.learners.map((l) => l.name), names.map(C.normalName));
  table.learners.forEach((row, k) => {
    assert.deepEqual(row.answers.map((a) => a.right), learners[k].verdicts, row.name);
    assert.deepEqual(row.answers.map((a) => a.given), learners[k].given.map((g) => g.answer), row.name);
    assert.equal(row.right, learners[k].verdicts.filter(Boolean).length);
  });
  table.byQuestion.forEach((q, k) => {
    const wrong = learners.filter((l) => !l.verdicts[k]).map((l) => l.given[k].answer);
    const counts = wrong.map((w) => wrong.filter((x) => x === w).length);
    assert.equal(q.answered, learners.length);
    assert.equal(q.right, learners.length - wrong.length, `question ${k + 1}`);
    if (!wrong.length) assert.equal(q.wrong, null);
    else {
      // The commonest, the first in the names' order on a tie.
      const commonest = wrong[counts.indexOf(Math.max(...counts))];
      assert.deepEqual([q.wrong.given, q.wrong.count], [commonest, Math.max(...counts)], `question ${k + 1}`);
    }
  });
  assert.deepEqual(table.refused.map(({ line, refused }) => [line, refused]), [
    [at(mangled(pasted[5].code, 9)), 'check'], [at(other.code), 'otherSet'], [at(nine.code), 'count'],
    [at('hello, world'), 'character'],
    [at(heldPage), 'otherPage'], [at(later), 'later'], [lines.length - 1, 'same'],
  ]);
  const said = table.refused.map((r) => texts.en.resultsLine(r.line, R.refusalText(texts.en, r)));
  assert.equal(said[1], `Line ${at(other.code)}: of another set: every kind, in turn, Test, set 2719.`);
  assert.equal(said[2], `Line ${at(nine.code)}: 9 answers, where the Test has 10.`);
  assert.equal(said[3], `Line ${at('hello, world')}: not an answer code: it holds “,”, which no code holds.`);
  assert.equal(said[6], `Line ${lines.length - 1}: the same code as on line ${at(pasted[0].code)}, counted once.`);
  for (const t of [texts.en, texts.fr]) {
    for (const r of table.refused) assert.doesNotMatch(R.refusalText(t, r), /undefined|NaN|\[object/, r.refused);
  }

  // The CSV: the table as the page shows it, read back.
  const csv = R.csv(texts.en, table);
  assert.ok(csv.startsWith('\ufeff'), 'a byte order mark');
  const records = readCsv(csv.slice(1));
  // The score before the questions, whose answers may be long; then the
  // mistakes each learner made, which the class's mistakes check.
  assert.deepEqual(records[0], ['Name', 'Right of 10', ...Array.from({ length: 10 }, (_, k) => `Question ${k + 1}`), 'Mistakes made']);
  assert.equal(records.length, learners.length + 1);
  records.slice(1).map((record) => record.slice(0, -1)).forEach((record, k) => {
    const l = learners[k];
    const name = C.normalName(l.name);
    assert.equal(record[0], /^[=+\-@]/.test(name) ? `'${name}` : name, 'a name is text, never a formula');
    assert.equal(record[1], String(l.verdicts.filter(Boolean).length));
    assert.deepEqual(record.slice(2), l.given.map(({ ex, answer }, q) =>
      `${l.verdicts[q] ? 'right' : 'wrong'}: ${shown(ex, answer)}`));
  });
  const french = readCsv(R.csv(texts.fr, table).slice(1));
  assert.equal(french[0][0], 'Nom');
  assert.match(french[1][2], /^(juste|faux)\u202f: /);
});

test("each learner's own tables, and a code copied from another", () => {
  const own = { kind: 'mixed', mode: 'test', seed: 99, own: true };
  const [ana, bea, cy] = ['Ana', 'Béa', 'Cy'].map((name) => learner(own, name, () => true));
  assert.notDeepEqual(ana.given.map((g) => g.ex.values), bea.given.map((g) => g.ex.values), 'tables of their own');
  assert.deepEqual(learner(own, '  ANA ', () => true).given.map((g) => g.ex.values), ana.given.map((g) => g.ex.values),
    'a name in any case, the same tables');
  // Dee gives Ana's answers on Dee's own tables, each that the page takes
  // there (not a table after a merge of another length, say).
  const deeSeed = C.ownSeed(own.seed, 'Dee');
  const deeSet = X.testSet(own.kind, deeSeed, source);
  const copied = ana.given.map(({ answer }, k) => {
    const ex = deeSet[k];
    return { ex, answer: X.read(ex, answer).refused ? wrongOf(ex) ?? answerOf(ex) : answer };
  });
  assert.ok(copied.filter(({ answer }, k) => answer === ana.given[k].answer).length >= 4, 'answers copied');
  const dee = C.write(own, 'Dee', copied.map(({ ex, answer }) => C.answerOf(ex, answer)));
  const shared = learner({ ...own, own: false }, 'Eva', () => true);
  const table = R.results([ana.code, bea.code, dee, cy.code, shared.code].join('\n'), source);
  assert.deepEqual(table.set, { version: 1, ...own });
  assert.deepEqual(table.learners.map((l) => [l.name, l.right]), [['Ana', 10], ['Béa', 10], ['Cy', 10],
    ['Dee', copied.filter(({ ex, answer }) => isRight(ex, answer)).length]]);
  assert.deepEqual(table.learners[3].answers.map((a) => a.right), copied.map(({ ex, answer }) => isRight(ex, answer)));
  assert.ok(table.learners[3].right < 7, `a copied code is mostly wrong: ${table.learners[3].right}`);
  assert.deepEqual(table.refused.map((r) => [r.line, r.refused]), [[5, 'otherSet']]);
});

test("a page that holds one table grades its own codes, and only those", () => {
  const values = ['5', '3', '5', '1', '3', '8', '5'];
  const run = source.run;
  const held = { fresh: false, sorts: ['merge'], table: () => values.slice(), run: () => run(values, 'merge') };
  const round = new X.Round('mixed', 'training', 7, held);
  for (let k = 0; k < 3; ++k) {
    round.check(answerOf(round.exercise));
    round.next();
  }
  const code = R.codeOfRound(round, held, false, 'Ana');
  assert.equal(C.read(code).set.page, C.pageHash('merge', values));
  const fresh = learner({ kind: 'comparisons', mode: 'training', seed: 7 }, 'Bo', () => true, { count: 2 });
  const table = R.results(`${code}\n${fresh.code}`, held);
  assert.deepEqual(table.learners.map((l) => [l.name, l.answers.map((a) => a.right)]), [['Ana', [true, true, true]]]);
  assert.equal(table.questions, 3, 'in Training, as many questions as the most answered');
  assert.deepEqual(table.refused.map((r) => [r.line, r.refused]), [[2, 'otherPage']]);
  assert.deepEqual(R.results(code, source).refused.map((r) => r.refused), ['otherPage'], "not on the web page's");
  const shorter = learner({ kind: 'mixed', mode: 'training', seed: 7, page: C.pageHash('merge', values) }, 'Cy', () => true,
    { count: 1, on: held });
  assert.deepEqual(R.results(`${code}\n${shorter.code}`, held).learners.map((l) => l.answers.length), [3, 1]);
});

test('a set of several kinds, its own count of questions and sizes of tables, grades as it was asked', () => {
  const options = { count: 5, sizes: { least: 6, most: 8 } };
  // Ana right; Bo and Cy wrong, each in their own way.
  const given = { Ana: [], Bo: [], Cy: [] };
  const codes = ['Ana', 'Cy', 'Bo'].map((name) => {
    const round = new X.Round('afterMerge,leastMoves', 'test', 31, source, options);
    while (!round.over) {
      const ex = round.exercise;
      assert.ok(ex.values.length >= 6 && ex.values.length <= 8, `${ex.values}`);
      given[name].push(name === 'Ana' ? answerOf(ex) : wrongOf(ex, name === 'Bo' ? 0 : 1));
      round.check(given[name].at(-1));
    }
    return R.codeOfRound(round, source, false, name);
  });
  const table = R.results(codes.join('\n'), source);
  assert.deepEqual(table.set, { version: 1, kind: 'afterMerge,leastMoves', mode: 'test', seed: 31, own: false,
    questions: 5, sizes: [6, 8] });
  assert.deepEqual(table.learners.map((l) => [l.name, l.right, l.answers.length]), [['Ana', 5, 5], ['Bo', 0, 5], ['Cy', 0, 5]]);
  // Two wrong answers as common: the first in the class's order, Bo's.
  table.byQuestion.forEach((q, k) => {
    const tie = given.Bo[k] !== given.Cy[k];
    assert.deepEqual([q.wrong.given, q.wrong.count], tie ? [given.Bo[k], 1] : [given.Bo[k], 2], `question ${k + 1}`);
  });
  assert.ok(table.byQuestion.some((q, k) => given.Bo[k] !== given.Cy[k]), 'a tie');
  assert.deepEqual(table.learners[0].answers.map((a) => a.exercise.kind), ['afterMerge', 'leastMoves', 'afterMerge',
    'leastMoves', 'afterMerge']);
  const fewer = R.results(`${codes[0]}\n${learner({ kind: 'afterMerge,leastMoves', mode: 'test', seed: 31 }, 'Cy', () => true).code}`, source);
  assert.deepEqual(fewer.refused.map((r) => [r.line, r.refused]), [[2, 'otherSet']], 'the same seed with ten questions');
});

test('a paste past its limits is read to them, and says where it stopped', () => {
  const code = learners[0].code;
  const many = Array.from({ length: 10000 }, (_, k) => (k % 3 === 2 ? '' : code)).join('\n');
  const { codes, cut } = R.linesOf(many);
  assert.equal(codes.length, R.mostCodes);
  assert.equal(cut, 3001, 'the line of the first code left');
  assert.deepEqual(R.linesOf(' \n\t\n').codes, []);
  assert.deepEqual(R.linesOf(`\n ${code} \r\n\r\n${code}`).codes.map((c) => [c.line, c.text]), [[2, code], [4, code]]);
  const huge = `${code}\n${'x'.repeat(R.mostCharacters)}`;
  assert.deepEqual([R.linesOf(huge).codes.length, R.linesOf(huge).cut], [1, 2]);
  for (const [text, cell] of [['=1+1', "'=1+1"], ['+1', "'+1"], ['-1', "'-1"], ['@x', "'@x"], ['\tx', "'\tx"],
    ['a,b', '"a,b"'], ['say "hi"', '"say ""hi"""'], ['a\nb', '"a\nb"'], ['a\rb', '"a\rb"'], ['=a,"b"', '"\'=a,""b"""'], ['1 = 1', '1 = 1']]) {
    assert.equal(R.csvCell(text), cell, text);
  }
});

// A class whose learners sent more than one code, with and without an
// identifier: [name, id, started, which right, the line it is pasted on
// among the others]. Worked out here: who is one learner, the order of
// their attempts, and which counts by each rule.
const sent = [
  ['Ana', 'ana@u.fr', 1, (k) => k < 7], ['Ana', 'ana@u.fr', 2, (k) => k < 4],
  ['Bo', '', null, (k) => k < 9], ['Bo', '', null, (k) => k < 3],
  ['Cy', '2023001', 1, (k) => k % 2 === 0],
  // Dee's device started the set three times: that attempt is the latest,
  // though pasted first.
  ['Dee', 'D-1', 3, (k) => k < 2], ['Dee', 'd-1', 1, () => true],
  // One code of Eve's without her identifier: hers all the same.
  ['Eve', '', 1, (k) => k < 5], ['Eve', 'eve@u.fr', 2, (k) => k < 6],
  // Two learners named Max, told apart by their identifiers; a third code
  // under the name, without one, is neither's.
  ['Max', 'max1@u.fr', 1, (k) => k < 8], ['Max', 'max2@u.fr', 1, (k) => k < 1], ['max', '', 1, () => false],
  // A tie: the latest of the best.
  ['Fay', '', 1, (k) => k < 5], ['Fay', '', 2, (k) => k >= 5],
  ['=Gus', '+33 6', 1, () => true],
];
const sentCodes = sent.map(([name, id, started, right]) => {
  const l = learner(set, name, right);
  return { ...l, id: C.normalId(id), started, code: C.write({ ...set, ...(started && { started }) }, name,
    l.given.map(({ ex, answer }) => C.answerOf(ex, answer)), id) };
});
// Each learner: the codes of sent that are theirs, in the order made.
const sentLearners = [[0, 1], [3, 2].reverse(), [4], [6, 5], [7, 8], [12, 13], [9], [10], [11], [14]]
  .map((codes) => codes.map((k) => sentCodes[k]));
const rightOf = (l) => l.verdicts.filter(Boolean).length;
const countedBy = {
  latest: (attempts) => attempts.length - 1,
  best: (attempts) => attempts.findLastIndex((a) => rightOf(a) === Math.max(...attempts.map(rightOf))),
};
// The class list's order: '=Gus' as Gus; the Maxes by their lines.
const classOrder = ['Ana', 'Bo', 'Cy', 'Dee', 'Eve', 'Fay', '=Gus', 'Max', 'Max', 'max'];

test('every learner kept: their attempts in the order made, the latest or the best counted, the same code once', () => {
  const lines = [...sentCodes.map((c) => c.code), sentCodes[4].code];
  for (const rule of R.rules) {
    const table = R.results(lines.join('\n'), source, 'en', rule);
    assert.deepEqual(table.learners.map((l) => l.name), classOrder, rule);
    const expected = [0, 1, 2, 3, 4, 5, 9, 6, 7, 8].map((k) => sentLearners[k]);
    table.learners.forEach((l, k) => {
      const attempts = expected[k];
      assert.deepEqual(l.attempts.map((a) => a.line), attempts.map((a) => sentCodes.indexOf(a) + 1), `${l.name}: the attempts`);
      assert.deepEqual(l.attempts.map((a) => a.right), attempts.map(rightOf), l.name);
      assert.equal(l.counted, countedBy[rule](attempts), `${l.name}: the attempt counted by ${rule}`);
      assert.deepEqual([l.right, l.line, l.id], [rightOf(attempts[l.counted]), sentCodes.indexOf(attempts[l.counted]) + 1,
        attempts[l.counted].id]);
    });
    assert.deepEqual(table.refused.map((r) => [r.line, r.refused, r.first]), [[lines.length, 'same', 5]]);
    // Each question over the attempts counted alone.
    table.byQuestion.forEach((q, k) => assert.equal(q.right, expected.filter((attempts) =>
      attempts[countedBy[rule](attempts)].verdicts[k]).length, `question ${k + 1}, ${rule}`));

    // The table's CSV: a row an attempt, which attempt it is, and which
    // counted.
    const records = readCsv(R.csv(texts.en, table).slice(1));
    assert.deepEqual(records[0], ['Name', 'Student number or e-mail', 'Right of 10', 'Attempt', 'Counted', 'Attempts on their device',
      ...Array.from({ length: 10 }, (_, k) => `Question ${k + 1}`), 'Mistakes made']);
    assert.deepEqual(records.slice(1).map((r) => r.slice(0, 6)),
      expected.flatMap((attempts, k) => attempts.map((a, n) => [/^=/.test(classOrder[k]) ? `'${classOrder[k]}` : a.name,
        /^\+/.test(a.id) ? `'${a.id}` : a.id, String(rightOf(a)), `${n + 1} of ${attempts.length}`,
        n === countedBy[rule](attempts) ? `the ${rule}` : '', String(a.started ?? '')])));
  }
  // Without an identifier, two codes under one name, in any case, are one
  // learner's.
  const bo = R.results([sentCodes[2].code, learner(set, 'BO', () => true).code].join('\n'), source);
  assert.deepEqual(bo.learners.map((l) => [l.name, l.attempts.length, l.right]), [['BO', 2, 10]]);
});

test('the exports for Moodle, Canvas and a spreadsheet, read back as each reads them', () => {
  const table = R.results(sentCodes.map((c) => c.code).join('\n'), source, 'en', 'best');
  const expected = [0, 1, 2, 3, 4, 5, 9, 6, 7, 8].map((k) => sentLearners[k]);
  const counted = expected.map((attempts) => attempts[countedBy.best(attempts)]);
  const identified = counted.map((a, k) => [classOrder[k], a]).filter(([, a]) => a.id);
  assert.equal(identified.length, 7);
  for (const t of [texts.en, texts.fr]) {
    const moodle = readMoodle(R.moodleCsv(t, table), { user: t.exportId, grade: t.exportGrade, maximum: t.exportMaximum });
    assert.deepEqual(moodle, identified.map(([, a]) => ({ user: /^\+/.test(a.id) ? `'${a.id}` : a.id, grade: rightOf(a), maximum: 10 })));
    const canvas = readCanvas(R.canvasCsv(t, table, t.exportAssignment(2718)));
    assert.deepEqual([canvas.assignments, canvas.points], [[t.exportAssignment(2718)], [10]]);
    assert.deepEqual(canvas.students.map((s) => [s.name, s.match, s.by, s.scores]), identified.map(([name, a]) => [
      /^=/.test(name) ? `'${name}` : name, /^\+/.test(a.id) ? `'${a.id}` : a.id, a.id.includes('@') ? 'SIS Login ID' : 'SIS User ID',
      [rightOf(a)]]));
    const sheet = readSheet(R.sheetCsv(t, table), t.lang);
    assert.deepEqual(sheet[0], [t.resultsName, t.resultsId, ...Array.from({ length: 10 }, (_, k) => t.questionNumber(k + 1)),
      t.exportRight, t.exportOutOf, t.exportShare, t.exportAttempts, t.resultsCountedHead]);
    // A student number in digits alone is read as a number (docs/teaching.md
    // says to import that column as text where one starts with 0).
    assert.deepEqual(sheet.slice(1), counted.map((a, k) => [/^=/.test(classOrder[k]) ? `'${classOrder[k]}` : a.name,
      /^\+/.test(a.id) ? `'${a.id}` : /^\d+$/.test(a.id) ? Number(a.id) : a.id, ...a.verdicts.map((v) => (v ? 1 : 0)), rightOf(a), 10, rightOf(a) / 10,
      expected[k].length, t.resultsRule('best')]));
  }
  assert.equal(texts.en.resultsWithoutId(R.identified(table).without),
    '3 learners gave no student number or e-mail, and are left out of the Moodle and Canvas files.');
  // A share that is not a whole number of tenths, in both conventions.
  const third = { ...table, questions: 3, learners: [{ ...table.learners[0], right: 2, answers: table.learners[0].answers.slice(0, 3) }] };
  assert.equal(readSheet(R.sheetCsv(texts.fr, third), 'fr')[1].at(-3), 0.667);
  assert.match(R.sheetCsv(texts.fr, third), /;0,667;/);
  assert.match(R.sheetCsv(texts.en, third), /,0\.667,/);
});

// The class's mistakes, against a working of the mistakes' runs here: what
// each mistake's run counts, read off the end of its native JSON steps, for
// each mistake of the question's sort whose run the page follows; the
// answer is the first mistake's, in the catalogue's order, that gives it
// and is not right.
const comparisonsOf = (values, args) => String(Number(JSON.parse(execFileSync(explain, ['-f', 'json', ...args, '--', ...values],
  { encoding: 'utf8' }).trim().split('\n').at(-1)).counts.comparisons));
function mistakesOf(ex) {
  const right = comparisonsOf(ex.values, ['-s', ex.sort]);
  const theirs = new Map();
  for (const m of source.mistakes.filter((entry) => entry.sort === ex.sort)) {
    if (!source.mistakeRun(ex.values, m.name)) continue;
    const answer = comparisonsOf(ex.values, ['--mistake', m.name]);
    if (answer !== right && !theirs.has(answer)) theirs.set(answer, m.name);
  }
  return { right, theirs };
}

test("the class's mistakes: each wrong answer with the mistake whose run gives it, and the mistakes ranked by learners", () => {
  const cset = { kind: 'comparisons', mode: 'test', seed: 77 };
  const questions = X.testSet(cset.kind, cset.seed, source);
  const worked = questions.map(mistakesOf);
  assert.ok(worked.filter((w) => w.theirs.size >= 2).length >= 3, 'questions that several mistakes answer');
  // Learner n, on question k: the right answer, a mistake's, or one that no
  // mistake gives.
  const class8 = ['Ada', 'Ben', 'Cléo', 'Dan', 'Eli', 'Fox', 'Gil', 'Hal'];
  const given = class8.map((_, n) => worked.map(({ right, theirs }, k) => {
    const options = [right, ...theirs.keys(), String(Number(right) + 100)];
    return options[(n * (k + 1) + (n >> 1)) % options.length];
  }));
  const codes = class8.map((name, n) => C.write(cset, name, questions.map((ex, k) => C.answerOf(ex, given[n][k]))));
  const table = R.results(codes.join('\n'), source);
  assert.deepEqual(table.learners.map((l) => l.name), class8);
  const { byQuestion, ranked } = R.classMistakes(table, source.mistakes);
  const nameOf = (n, k) => (given[n][k] === worked[k].right ? null : worked[k].theirs.get(given[n][k]) ?? null);
  byQuestion.forEach((wrongs, k) => {
    const expected = [];
    class8.forEach((_, n) => {
      if (given[n][k] === worked[k].right) return;
      const seen = expected.find((w) => w.given === given[n][k]);
      if (seen) seen.count += 1;
      else expected.push({ given: given[n][k], count: 1, mistake: nameOf(n, k) });
    });
    expected.sort((a, b) => b.count - a.count);
    assert.deepEqual(wrongs.map(({ given: g, count, mistake }) => ({ given: g, count, mistake })), expected, `question ${k + 1}`);
  });
  const made = new Map();
  class8.forEach((_, n) => worked.forEach((w, k) => {
    const name = nameOf(n, k);
    if (!name) return;
    const m = made.get(name) ?? { learners: new Set(), questions: new Set() };
    m.learners.add(n);
    m.questions.add(k + 1);
    made.set(name, m);
  }));
  const order = source.mistakes.map((m) => m.name);
  assert.deepEqual(ranked.map((m) => [m.mistake, m.learners, m.questions]), [...made.entries()]
    .sort(([a, ma], [b, mb]) => mb.learners.size - ma.learners.size || order.indexOf(a) - order.indexOf(b))
    .map(([name, m]) => [name, m.learners.size, [...m.questions].sort((a, b) => a - b)]));
  assert.ok(ranked.length >= 3 && ranked.some((m) => m.learners >= 2), `${ranked.length} mistakes`);
  // A verdict on the learner's page names the same.
  for (const m of ranked) assert.equal(X.grade(m.example.exercise, m.example.given).mistake, m.mistake);

  // In the CSV, each attempt's mistakes, by question, in both languages.
  for (const t of [texts.en, texts.fr]) {
    const records = readCsv(R.csv(t, table).slice(1));
    assert.equal(records[0].at(-1), t.resultsMistakesMade);
    assert.deepEqual(records.slice(1).map((r) => r.at(-1)), class8.map((_, n) => worked.flatMap((w, k) => {
      const name = nameOf(n, k);
      return name ? [`question ${k + 1}${t.lang === 'fr' ? '\u202f' : ''}: ${t.mistakeName(name)}`] : [];
    }).join('; ')));
  }
  assert.equal(texts.en.mistakeName('stable-merge'), 'a merge that takes the left head on equal values');

  // Each learner's own tables: the wrong answers of a question, to tables
  // of their own, counted by the mistake that gives them.
  const own = { ...cset, own: true };
  const owners = ['Ivy', 'Jo', 'Kim'];
  const theirs = owners.map((name) => X.testSet(own.kind, C.ownSeed(own.seed, name), source).map((ex) => ({ ex, ...mistakesOf(ex) })));
  const ownGiven = theirs.map((qs) => qs.map((q, k) => (k % 2 ? String(Number(q.right) + 100) : [...q.theirs.keys()][0] ?? q.right)));
  const ownTable = R.results(owners.map((name, n) => C.write(own, name, theirs[n].map((q, k) => C.answerOf(q.ex, ownGiven[n][k]))))
    .join('\n'), source);
  R.classMistakes(ownTable, source.mistakes).byQuestion.forEach((wrongs, k) => {
    const expected = new Map();
    owners.forEach((_, n) => {
      const q = theirs[n][k];
      if (ownGiven[n][k] === q.right) return;
      const name = q.theirs.get(ownGiven[n][k]) ?? null;
      expected.set(name, (expected.get(name) ?? 0) + 1);
    });
    assert.deepEqual(wrongs.map((w) => [w.given, w.mistake, w.count]).sort(), [...expected].map(([name, count]) => [null, name, count]).sort(),
      `own tables, question ${k + 1}`);
  });
});

test('a code sent before the table after a merge was lettered is graded by its values, as it was; a lettered one by its letters', () => {
  const lset = { kind: 'afterMerge', mode: 'training', seed: 3 };
  const questions = [0, 1].map((k) => X.make(lset.kind, lset.seed, k, source));
  const rights = questions.map((ex) => answerOf(ex));
  const valuesOf = (answer) => answer.replace(/([0-9])[a-z]+/g, '$1');
  // The tables asked, worked out here: 23a 23b 6 19 29, and ten values with
  // three 29s; the library's merge keeps 23b before 23a.
  assert.deepEqual(questions.map((ex) => ex.values.join(' ')), ['23 23 6 19 29', '3 4 29 14 30 29 2 29 10 5']);
  assert.deepEqual(rights, ['6 19 23b 23a 29', '3 4 14 29a 30 2 29b 29c 5 10']);
  // Made by the page before equal values carried letters in this answer,
  // by Old, on this set: "6 19 23 23 29", right by its values then, and
  // "3 4 14 29 30 2 29 29 10 5", wrong.
  const oldCode = '1110300000-0CVDDWBG25-6KQQX89S0H-BQQ8FQA1B1-N';
  const oldGiven = ['6 19 23 23 29', '3 4 14 29 30 2 29 29 10 5'];
  assert.deepEqual(C.read(oldCode).answers, oldGiven.map((text) => ({ text })));
  // Made by today's page, by New: the left head taken on the tie, and the
  // second right with its letters.
  const newCode = '1110300000-0CQHRYBR9H-1G0JF71264-8CAEJGY1BE-G';
  const newGiven = ['6 19 23a 23b 29', rights[1]];
  assert.equal(C.write(lset, 'New', questions.map((ex, k) => C.answerOf(ex, newGiven[k]))), newCode);

  const table = R.results(`${oldCode}\n${newCode}`, source);
  assert.deepEqual(table.refused, []);
  assert.deepEqual(table.learners.map((l) => [l.name, l.answers.map((a) => [a.given, a.right])]), [
    ['New', newGiven.map((g, k) => [g, g === rights[k]])],
    ['Old', oldGiven.map((g, k) => [g, g === valuesOf(rights[k])])],
  ]);
  assert.deepEqual(table.learners.map((l) => l.answers.map((a) => a.right)), [[false, true], [true, false]]);
  // Values alone cannot show which copy went first: an old answer names no
  // mistake; the lettered one names the left head taken.
  const { byQuestion } = R.classMistakes(table, source.mistakes);
  assert.deepEqual(byQuestion.map((wrongs) => wrongs.map((w) => [w.given, w.mistake])),
    [[[newGiven[0], 'stable-merge']], [[oldGiven[1], null]]]);
});

test("a round's code says what the learner was asked: their own tables, and the starts their device counted", () => {
  // Two answers right, on Ana's own tables or the set's.
  const roundOn = (own, starts) => {
    const round = new X.Round('comparisons', 'training', 41, source, own ? { tables: C.ownSeed(41, 'Ana') } : {});
    for (let k = 0; k < 2; ++k) {
      round.check(answerOf(round.exercise));
      round.next();
    }
    if (starts !== undefined) round.starts = starts;
    return round;
  };
  const plain = { version: 1, kind: 'comparisons', mode: 'training', seed: 41 };
  // [own, starts as the device kept them, the set read back from the code]:
  // no count of starts, or none yet, says nothing.
  for (const [own, starts, set] of [
    [true, undefined, { ...plain, own: true }], [false, undefined, { ...plain, own: false }],
    [false, 3, { ...plain, own: false, started: 3 }], [true, 1, { ...plain, own: true, started: 1 }],
    [false, 0, { ...plain, own: false }], [false, null, { ...plain, own: false }], [false, 2.5, { ...plain, own: false }],
  ]) {
    const code = R.codeOfRound(roundOn(own, starts), source, own, 'Ana');
    assert.deepEqual(C.read(code).set, set, `own ${own}, starts ${starts}`);
    const table = R.results(code, source);
    assert.deepEqual(table.learners.map((l) => [l.name, l.right, l.started]), [['Ana', 2, set.started ?? null]],
      `own ${own}, starts ${starts}: graded on the tables asked`);
  }
});

test('a code with an answer that cannot be graded says which; names sort as a class list does', () => {
  const pia = learner(set, 'Pia', () => true);
  // Answer 4 left out.
  const gap = C.write(set, 'Pia', pia.given.map(({ ex, answer }, k) => (k === 3 ? {} : C.answerOf(ex, answer))));
  const table = R.results([learners[0].code, gap].join('\n'), source);
  assert.deepEqual(table.refused.map((r) => [r.line, r.refused, r.k]), [[2, 'answer', 4]]);
  assert.equal(texts.en.resultsLine(2, R.refusalText(texts.en, table.refused[0])), 'Line 2: answer 4 cannot be graded.');

  // Numbers in names by their value; a name without an identifier, pasted
  // first, that is neither of two learners of that name, before them: by
  // the lines, as pasted.
  const named = (name, id = '') => C.write(set, name, pia.given.map(({ ex, answer }) => C.answerOf(ex, answer)), id);
  const lines = [named('Max'), named('Group 10'), named('Max', 'max2@u.fr'), named('Group 9'), named('Max', 'max1@u.fr'),
    named('Group 2')];
  const sorted = R.results(lines.join('\n'), source);
  assert.deepEqual(sorted.learners.map((l) => [l.name, l.line, l.id]), [['Group 2', 6, ''], ['Group 9', 4, ''], ['Group 10', 2, ''],
    ['Max', 1, ''], ['Max', 3, 'max2@u.fr'], ['Max', 5, 'max1@u.fr']]);
});
