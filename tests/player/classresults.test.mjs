// A class's answer codes graded in node, against answers worked out here
// from the native tris-explain's JSON steps: each learner's row, each
// question's share right and commonest wrong answer, and every code not
// counted, by its line and why; each learner's own tables, and a code
// copied from another; a page that holds one table; the CSV, read back by
// a reader of RFC 4180 of this test's own; and the limits of a paste.
//   node --harmony-json-parse-with-source classresults.test.mjs TRIS_EXPLAIN LISTING_JS
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import test from 'node:test';
import { native } from './answers.mjs';
import { readCsv } from './csv.mjs';

const require = createRequire(import.meta.url);
const C = require('../../player/answercode.js');
const X = require('../../player/exercises.js');
const R = require('../../player/classresults.js');
const { texts } = require('../../player/text.js');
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
  const twiceA = learner(set, 'Sam', () => true);
  const twiceB = learner(set, 'sam', () => false);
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
    other.code, pasted[5].code, nine.code, 'hello, world', twiceA.code, ...pasted.slice(6).map((l) => l.code),
    twiceB.code, heldPage, later, ` ${pasted[0].code.toLowerCase().replace(/-/g, '')} `, '',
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
    [at('hello, world'), 'character'], [at(twiceA.code), 'twice'], [at(twiceB.code), 'twice'],
    [at(heldPage), 'otherPage'], [at(later), 'later'], [lines.length - 1, 'same'],
  ]);
  const said = table.refused.map((r) => texts.en.resultsLine(r.line, R.refusalText(texts.en, r)));
  assert.equal(said[1], `Line ${at(other.code)}: of another set: every kind, in turn, Test, set 2719.`);
  assert.equal(said[2], `Line ${at(nine.code)}: 9 answers, where the Test has 10.`);
  assert.equal(said[3], `Line ${at('hello, world')}: not an answer code: it holds “,”, which no code holds.`);
  assert.match(said[4], new RegExp(`line ${at(twiceB.code)}, and neither is counted\\.$`));
  assert.equal(said[8], `Line ${lines.length - 1}: the same code as on line ${at(pasted[0].code)}, counted once.`);
  for (const t of [texts.en, texts.fr]) {
    for (const r of table.refused) assert.doesNotMatch(R.refusalText(t, r), /undefined|NaN|\[object/, r.refused);
  }

  // The CSV: the table as the page shows it, read back.
  const csv = R.csv(texts.en, table);
  assert.ok(csv.startsWith('\ufeff'), 'a byte order mark');
  const records = readCsv(csv.slice(1));
  assert.deepEqual(records[0], ['Name', ...Array.from({ length: 10 }, (_, k) => `Question ${k + 1}`), 'Right of 10']);
  assert.equal(records.length, learners.length + 1);
  records.slice(1).forEach((record, k) => {
    const l = learners[k];
    const name = C.normalName(l.name);
    assert.equal(record[0], /^[=+\-@]/.test(name) ? `'${name}` : name, 'a name is text, never a formula');
    assert.deepEqual(record.slice(1, -1), l.given.map(({ ex, answer }, q) =>
      `${l.verdicts[q] ? 'right' : 'wrong'}: ${shown(ex, answer)}`));
    assert.equal(record.at(-1), String(l.verdicts.filter(Boolean).length));
  });
  const french = readCsv(R.csv(texts.fr, table).slice(1));
  assert.equal(french[0][0], 'Nom');
  assert.match(french[1][1], /^(juste|faux)\u202f: /);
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
