// The exercises in node, against the native tris-explain:
// every exercise made from a seed is graded right on the answer worked out
// here from the JSON steps alone (a working of the writes they report,
// carrying each value's copy letter), wrong on another, and refuses what
// cannot be graded; a Round counts and scores as its mode says.
//   node --harmony-json-parse-with-source exercises.test.mjs TRIS_EXPLAIN
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import test from 'node:test';
import { workingOf } from './working.mjs';
import { load } from '../scripts.mjs';

const { parseLine, Replay } = load('player/stepper/replay.js');
const X = load('player/exercises/exercises.js');
const { texts } = load('player/shared/text.js');
const [explain] = process.argv.slice(2);

// The native steps of each table, run once: as the replay reads them, and
// as plain JSON for the working here.
const outputs = new Map();
const stepsOf = (values, sort) => {
  const key = `${sort} ${values.join(' ')}`;
  if (!outputs.has(key)) {
    outputs.set(key, execFileSync(explain, ['-f', 'json', '-s', sort, '--', ...values], { encoding: 'utf8' }).trim().split('\n'));
  }
  return outputs.get(key);
};
const json = (values, sort) => stepsOf(values, sort).map((line) => JSON.parse(line));
const run = (values, sort) => new Replay(stepsOf(values, sort).map(parseLine));
const runs = new Map();
const cachedRun = (values, sort) => {
  const key = `${sort} ${values.join(' ')}`;
  if (!runs.has(key)) runs.set(key, run(values, sort));
  return runs.get(key);
};
const working = (values, sort) => workingOf(values, json(values, sort));
const fresh = { fresh: true, sorts: ['merge', 'insertion'], table: X.freshTable, run: cachedRun };

// The right answer to exercise ex, as one types or chooses it, from the
// working above.
function answerOf(ex) {
  switch (ex.kind) {
    case 'afterMerge':
      return working(ex.values, 'merge').afterMergesNamed[ex.k - 1].join(' ');
    case 'comparisons':
      return String(working(ex.values, ex.sort).counts.comparisons);
    case 'nextCall':
      return working(ex.values, 'merge').calls[ex.calls.length];
    case 'whichSort': {
      const matches = ['merge', 'insertion'].filter((sort) =>
        JSON.stringify(working(ex.values, sort).frames) === JSON.stringify(ex.frames.map((f) => f.table)));
      assert.equal(matches.length, 1, `${ex.values}: the bars are one sort's writes`);
      return matches[0];
    }
    case 'equalEnd':
      return working(ex.values, ex.sort).final.filter(([v]) => v === ex.value).map(([, tag]) => tag).join(' ');
    case 'leastMoves': {
      const moves = ex.tables.map((t) => working(t, 'insertion').counts.moves);
      return String(moves.indexOf(Math.min(...moves)) + 1);
    }
    default:
      throw new Error(ex.kind);
  }
}

// An answer that is not the right one, of the right form.
function wrongOf(ex, right) {
  if (ex.answer.type === 'choice') return ex.choices.find((c) => c !== right && !(ex.answer.also ?? []).includes(c));
  if (ex.answer.type === 'number') return String(Number(right) + 1);
  const words = right.split(' ');
  if (new Set(words).size > 1) return words.slice(1).concat(words[0]).join(' ');
  return ex.kind === 'afterMerge' ? [String(parseInt(words[0], 10) + 1), ...words.slice(1)].join(' ') : null;
}

test('every kind, on fresh tables from a seed, is graded by the run', () => {
  const sizes = new Set();
  let withEqual = 0;
  let made = 0;
  const sorts = new Map();
  for (const kind of X.offered(fresh)) {
    for (let seed = 1; seed <= 12; ++seed) {
      const ex = X.make(kind, seed * 7919, seed % 3, fresh);
      made += 1;
      assert.equal(ex.kind, kind);
      sorts.set(kind, (sorts.get(kind) ?? new Set()).add(ex.sort));
      for (const table of ex.tables ?? [ex.values]) {
        sizes.add(table.length);
        assert.ok(table.length >= 4 && table.length <= 12, `${kind}: ${table}`);
        assert.ok(table.every((v) => /^\d+$/.test(v) && Number(v) >= 1 && Number(v) <= 30), `${kind}: ${table}, values of 1 to 30`);
        if (new Set(table).size < table.length) withEqual += 1;
      }
      const right = answerOf(ex);
      const shown = X.texts(texts.en, ex);
      assert.deepEqual(X.grade(ex, right), { right: true, given: right }, `${kind} ${ex.values}: ${right}`);
      const wrong = wrongOf(ex, right);
      if (wrong !== null) assert.equal(X.grade(ex, wrong).right, false, `${kind} ${ex.values}: ${wrong}`);
      for (const text of [shown.question, shown.right, shown.why, ...shown.choices.map((c) => c.label)]) {
        assert.ok(typeof text === 'string' && text !== '' && !/undefined|NaN/.test(text), `${kind}: ${text}`);
      }
      if (ex.answer.type === 'choice') assert.equal(new Set(ex.choices).size, ex.choices.length, `${kind} choices`);
      if (kind === 'comparisons' || kind === 'equalEnd') {
        assert.ok(shown.question.includes(` the ${ex.sort} sort`), `${kind}, ${ex.sort}: ${shown.question}`);
      }
      if (kind === 'whichSort') {
        assert.deepEqual(shown.choices, [{ value: 'merge', label: 'merge sort' }, { value: 'insertion', label: 'insertion sort' }]);
        // Why names the sort that made the bars, the right one.
        assert.ok(shown.why.startsWith(`The ${ex.sort} sort `), `${ex.sort}: ${shown.why}`);
      }
      if (kind === 'equalEnd') assert.ok(ex.letters.length >= 2, `${ex.values}: equal values`);
      // Show it in the player: the answer of these is at the last step.
      if (['comparisons', 'equalEnd', 'leastMoves'].includes(kind)) {
        assert.equal(ex.step, json(ex.values, ex.sort).length - 2, `${kind}: the last step`);
      }
      if (kind === 'afterMerge') {
        const { first, middle, size } = json(ex.values, 'merge').filter((e) => e.event === 'mergeStarted')[ex.k - 1];
        assert.ok(shown.why.startsWith(`fusion(A, ${first}, ${middle}, ${size}) merged the sorted runs [${first}, ${middle}) and [${middle}, ${size})`),
          `merge ${ex.k} of ${ex.values}: ${shown.why}`);
      }
    }
  }
  assert.ok(sizes.size >= 6, `table sizes ${[...sizes]}`);
  for (const kind of ['comparisons', 'whichSort', 'equalEnd']) assert.equal(sorts.get(kind).size, 2, `${kind}: both sorts`);
  assert.ok(withEqual > made / 4 && withEqual < made, `${withEqual} of ${made} tables with equal values`);
});

test('the same seed gives the same questions; another, others', () => {
  const set = (seed) => Array.from({ length: 6 }, (_, k) => X.make('mixed', seed, k, fresh))
    .map((ex) => ({ kind: ex.kind, values: ex.values, right: ex.right }));
  assert.deepEqual(set(42), set(42));
  assert.notDeepEqual(set(42), set(43));
  assert.deepEqual(set(42).map((q) => q.kind), X.offered(fresh));
});

test('answers that cannot be graded are refused, in words, and not counted', () => {
  const ex = X.make('afterMerge', 5, 0, fresh);
  const n = ex.values.length;
  const cases = [
    [ex, '', { refused: 'empty' }],
    [ex, '1 2 x', { refused: 'notInteger', word: 'x' }],
    [ex, '1 2', { refused: 'count', count: 2, wanted: n }],
    [X.make('comparisons', 5, 0, fresh), 'ten', { refused: 'notNumber', word: 'ten' }],
    [X.make('comparisons', 5, 0, fresh), '-3', { refused: 'notNumber', word: '-3' }],
    [X.make('nextCall', 5, 0, fresh), 'sousTriFusion(A, 99, 100)', { refused: 'noChoice' }],
  ];
  const equal = X.make('equalEnd', 5, 0, fresh);
  cases.push([equal, 'z', { refused: 'letters', letters: equal.letters }]);
  cases.push([equal, equal.letters.slice(1).join(' '), { refused: 'letters', letters: equal.letters }]);
  for (const [exercise, given, refusal] of cases) {
    assert.deepEqual(X.grade(exercise, given), refusal, `${exercise.kind}: "${given}"`);
    for (const lang of ['en', 'fr']) assert.ok(X.refusalText(texts[lang], refusal).length > 10);
  }
  // A copy without its letter, or a letter on a value without copies.
  for (const [refusal, en, fr] of [
    [{ refused: 'copyLetter', word: '5', copies: ['5a', '5b'] }, '“5”: say which copy it is, as the table letters them: 5a 5b.',
      '«\u202f5\u202f»\u202f: dites de quelle copie il s’agit, avec sa lettre comme dans le tableau\u202f: 5a 5b.'],
    [{ refused: 'noCopies', word: '8a', value: '8' }, '“8a”: 8 stands once in the table, so it has no letter.',
      '«\u202f8a\u202f»\u202f: 8 n’est qu’une fois dans le tableau, il n’a donc pas de lettre.'],
  ]) {
    assert.equal(X.refusalText(texts.en, refusal), en);
    assert.equal(X.refusalText(texts.fr, refusal), fr);
  }
  // The values may be typed with commas, signs and the minus sign.
  const right = answerOf(ex).split(' ');
  assert.equal(X.grade(ex, right.map((v) => `+${v}`).join(', ')).right, true);
  // Letters typed together, in capitals.
  assert.equal(X.grade(equal, answerOf(equal).replaceAll(' ', '').toUpperCase()).right, true);

  const round = new X.Round('comparisons', 'training', 9, fresh);
  assert.equal(round.check('many').refused, 'notNumber');
  assert.deepEqual(round.score, { right: 0, of: 0 });
});

// One grammar for every kind, the forms the page writes accepted: a case
// a line, the kind, the answer typed, and what it reads as (or the refusal).
test('answers read by one grammar: signs, commas, letters with or without their value', () => {
  const equal = { kind: 'equalEnd', value: '13', answer: { type: 'letters', letters: ['a', 'b', 'c'] }, right: 'c b a' };
  const long = { ...equal, value: '-5', answer: { type: 'letters', letters: ['a', 'b', 'aa'] } };
  const count = { kind: 'comparisons', answer: { type: 'number' }, right: '22' };
  const table = { kind: 'afterMerge', answer: { type: 'values', count: 3, copies: { 5: ['a', 'b'] } }, right: ['5b', '5a', '8'] };
  const distinct = { kind: 'afterMerge', answer: { type: 'values', count: 3, copies: {} }, right: ['5', '6', '8'] };
  for (const [ex, given, read] of [
    [count, '22', { given: '22' }],
    [count, '+22', { given: '22' }],
    [count, ' 022 ', { given: '22' }],
    [count, '-22', { refused: 'notNumber', word: '-22' }],
    [count, '22 3', { refused: 'notNumber', word: '22 3' }],
    [count, '2.5', { refused: 'notNumber', word: '2.5' }],
    [distinct, '+22, \u22123 8', { given: ['22', '-3', '8'] }],
    [distinct, '5 6a 8', { refused: 'noCopies', word: '6a', value: '6' }],
    [table, '5a 5b 8', { given: ['5a', '5b', '8'] }],
    [table, '+5B, 5A 8', { given: ['5b', '5a', '8'] }],
    [table, '5a 5a 8', { given: ['5a', '5a', '8'] }],
    [table, '5 5b 8', { refused: 'copyLetter', word: '5', copies: ['5a', '5b'] }],
    [table, '5a 5c 8', { refused: 'copyLetter', word: '5c', copies: ['5a', '5b'] }],
    [table, '5a 5b 8a', { refused: 'noCopies', word: '8a', value: '8' }],
    [table, '5a 5b x', { refused: 'notInteger', word: 'x' }],
    [equal, '13c 13b 13a', { given: 'c b a' }],
    [equal, '13C, 13B, 13A', { given: 'c b a' }],
    [equal, 'c b a', { given: 'c b a' }],
    [equal, 'CBA', { given: 'c b a' }],
    [equal, '+13c 13b 13a', { given: 'c b a' }],
    [equal, '14c 13b 13a', { refused: 'letters', letters: ['a', 'b', 'c'] }],
    [equal, '13c 13b', { refused: 'letters', letters: ['a', 'b', 'c'] }],
    [equal, '13cba', { refused: 'letters', letters: ['a', 'b', 'c'] }],
    [long, '-5aa -5b -5a', { given: 'aa b a' }],
    [long, '\u22125aa \u22125b \u22125a', { given: 'aa b a' }],
    [long, 'aaba', { refused: 'letters', letters: ['a', 'b', 'aa'] }],
  ]) {
    assert.deepEqual(X.read(ex, given), read, `${ex.kind}: "${given}"`);
  }
  // The right answer as the page writes it, and the equal values as the
  // question names them, are read as the right answer, for every seed.
  for (let seed = 1; seed <= 10; ++seed) {
    const ex = X.make('equalEnd', seed, 0, fresh);
    const { question, right } = X.texts(texts.en, ex);
    assert.equal(X.grade(ex, right).right, true, `seed ${seed}: "${right}"`);
    const named = question.match(/order (.+)\. In what/)[1];
    assert.equal(X.read(ex, named).given, ex.letters.join(' '), `seed ${seed}: "${named}"`);
  }
});

// Which sort: the bars of a table on which both sorts pass through the
// same tables (sorted, or all equal) tell nothing; such a table is drawn
// again. Each frame marks the element its write wrote, worked out here
// from the JSON steps.
test('which sort: only on tables the bars tell apart, each write marked', () => {
  const writtenBy = (e) => ({ elementMerged: e.i, keyMoved: e.j + 1, keyStored: e.to })[e.event];
  const seen = (tables) => tables.map((t) => t.join(' ')).filter((t, k, all) => k === 0 || t !== all[k - 1]).join('|');
  for (let seed = 1; seed <= 40; ++seed) {
    const ex = X.make('whichSort', seed * 31, 0, fresh);
    const other = ex.sort === 'merge' ? 'insertion' : 'merge';
    assert.notEqual(seen(ex.frames.map((f) => f.table)), seen(working(ex.values, other).frames), `seed ${seed}: ${ex.values}`);
    const written = json(ex.values, ex.sort).map(writtenBy).filter((i) => i !== undefined);
    assert.deepEqual(ex.frames.map((f) => f.written), [-1, ...written], `seed ${seed}: the writes`);
  }
  // Tables that could not be told apart, the page's own maker drawing them
  // every time: sorted ones and all equal ones, where it draws again.
  let draws = 0;
  const tables = [['1', '2', '3', '4'], ['7', '7', '7', '7', '7'], ['3', '1', '2', '5']];
  const some = { ...fresh, table: () => tables[Math.min(draws++, tables.length - 1)] };
  const ex = X.make('whichSort', 5, 0, some);
  assert.deepEqual(ex.values, ['3', '1', '2', '5']);
});

test('Training grades at once; a Test of ten grades at the end', () => {
  const training = new X.Round('mixed', 'training', 77, fresh);
  assert.equal(training.check(answerOf(training.exercise)).right, true);
  assert.equal(training.check('1'), null, 'one answer a question');
  training.next();
  assert.equal(training.check(wrongOf(training.exercise, answerOf(training.exercise))).right, false);
  assert.deepEqual(training.score, { right: 1, of: 2 });
  assert.deepEqual(training.texts(texts.en), { position: 'Question 2', score: '1 right of 2', note: '' });

  const testRound = new X.Round('mixed', 'test', 77, fresh);
  const rights = [];
  for (let k = 0; k < X.questionsInTest; ++k) {
    const ex = testRound.exercise;
    const right = answerOf(ex);
    const wrong = wrongOf(ex, right);
    const given = k % 3 === 0 && wrong !== null ? wrong : right;
    rights.push(given === right);
    assert.equal(testRound.check(given).right, given === right);
    assert.equal(testRound.verdict, null, 'no verdict before the end');
    if (k < X.questionsInTest - 1) assert.deepEqual(testRound.score, { right: 0, of: 0 }, 'no score before the end');
    if (k < X.questionsInTest - 1) assert.deepEqual(testRound.texts(texts.en), { position: `Question ${k + 2} of 10`, score: '', note: '' });
  }
  assert.ok(testRound.over);
  assert.deepEqual(testRound.texts(texts.en),
    { position: 'Question 10 of 10', score: `Test over: ${rights.filter(Boolean).length} right of 10.`, note: '' });
  assert.deepEqual(testRound.score, { right: rights.filter(Boolean).length, of: 10 });
  assert.equal(testRound.check(answerOf(testRound.exercise)), null, 'nothing after the end');
  assert.equal(texts.en.score(testRound.score.right, 10), `${rights.filter(Boolean).length} right of 10`);
});

test("on a page of tris-explain's, the exercises are on its own table, by its sort", () => {
  for (const [values, sort, kinds] of [
    [['5', '3', '5', '1'], 'merge', ['afterMerge', 'comparisons', 'nextCall', 'equalEnd']],
    [['5', '3', '5', '1'], 'insertion', ['comparisons', 'equalEnd']],
    [['4', '2'], 'merge', ['afterMerge', 'comparisons', 'nextCall']],
    [['4'], 'insertion', ['comparisons']],
    [['4'], 'merge', ['comparisons']],
  ]) {
    const held = run(values, sort);
    const source = { fresh: false, sorts: [sort], table: () => values.slice(), run: () => held };
    assert.deepEqual(X.offered(source), kinds, `${sort} ${values}`);
    for (let k = 0; k < 8; ++k) {
      const ex = X.make('mixed', 3, k, source);
      assert.deepEqual(ex.values, values);
      assert.equal(X.grade(ex, answerOf(ex)).right, true, `${ex.kind} ${values}`);
    }
  }
});

// A Test on a page's one table: its questions all differ, worked out here
// from what each asks and its answer, as many as the table gives (a merge
// of 4 2 has one merge, two calls to come after the first and its
// comparisons: 4 questions), and a shorter Test says why.
test("a Test on a page's one table: questions that differ, fewer when the table gives fewer, said", () => {
  for (const [values, sort, kind, length] of [
    [['5', '3', '5', '1'], 'insertion', 'mixed', 2],
    [['4', '2', '3'], 'insertion', 'mixed', 1],
    [['5', '3', '5', '1'], 'insertion', 'comparisons', 1],
    [['5', '3', '5', '1'], 'merge', 'mixed', 10],
    [['4', '2'], 'merge', 'mixed', 4],
    [['4', '2', '7', '1', '5'], 'merge', 'afterMerge', 4],
  ]) {
    const held = run(values, sort);
    const source = { fresh: false, sorts: [sort], table: () => values.slice(), run: () => held };
    const round = new X.Round(kind, 'test', 11, source);
    const asked = new Set();
    for (let k = 0; k < length; ++k) {
      const ex = round.exercise;
      const what = `${X.texts(texts.en, ex).question} ${(ex.calls ?? []).join(' ')} = ${answerOf(ex)}`;
      assert.ok(!asked.has(what), `${sort} ${values}, question ${k + 1}: ${what} again`);
      asked.add(what);
      assert.equal(round.texts(texts.en).position, `Question ${k + 1} of ${length}`);
      round.check(answerOf(ex));
    }
    assert.ok(round.over, `${sort} ${values}: ${length} questions`);
    assert.equal(round.texts(texts.en).score, `Test over: ${length} right of ${length}.`);
    const note = round.texts(texts.en).note;
    if (length === 10) assert.equal(note, '');
    else assert.match(note, length === 1 ? /gives only one question, so the Test has one\.$/ : new RegExp(`only ${length} questions that differ, so the Test has ${length}\\.$`));
  }
  // On fresh tables, ten that differ, the same ten as the questions of
  // the set one by one.
  const round = new X.Round('mixed', 'test', 77, fresh);
  assert.equal(round.length, 10);
  assert.deepEqual(round.set.map((ex) => ex.values), Array.from({ length: 10 }, (_, k) => X.make('mixed', 77, k, fresh).values));
});

// The fewest moves: every table offered is graded by its own moves, worked
// out here, not by what the exercise accepts: right exactly when no other
// takes fewer. The seeds include tables one move above the fewest, the
// wrong answer that looks most like a right one.
test('the fewest moves: a table is right exactly when no other table takes fewer', () => {
  let nearMisses = 0;
  for (let seed = 1; seed <= 30; ++seed) {
    const ex = X.make('leastMoves', seed, 0, fresh);
    const moves = ex.tables.map((t) => working(t, 'insertion').counts.moves);
    const fewest = Math.min(...moves);
    nearMisses += moves.filter((m) => m === fewest + 1).length;
    moves.forEach((m, k) => {
      assert.equal(X.grade(ex, String(k + 1)).right, m === fewest, `seed ${seed}, table ${k + 1} of moves ${moves}`);
    });
    const shown = X.texts(texts.en, ex);
    assert.equal(moves[Number(ex.right) - 1], fewest, `seed ${seed}: the table said right`);
    assert.ok(shown.why.includes(`table ${ex.right} has the fewest`), shown.why);
    assert.ok(shown.why.endsWith(`Moves: ${moves.map((m, k) => `table ${k + 1}, ${m}`).join('; ')}.`), shown.why);
    assert.deepEqual(shown.choices.map((c) => c.label), ex.tables.map((t, k) => `Table ${k + 1}: ${t.join(' ')}`));
  }
  assert.ok(nearMisses >= 5, `${nearMisses} tables one move above the fewest`);
  // Tables that stay tied however often they are drawn again: each is right.
  const tied = { ...fresh, table: () => ['2', '1', '4', '3', '6', '5', '8', '7'] };
  const ex = X.make('leastMoves', 1, 0, tied);
  assert.deepEqual(ex.choices.map((c) => X.grade(ex, c).right), [true, true, true, true]);
});

// The next call: its why names the half the call sorts, found here from
// the calls alone: a call that starts where the call it is in starts is
// that call's left half, sorted first; any other its right half.
test('the next call: the why names the half, left or right, that the call sorts', () => {
  const halves = new Set();
  for (let seed = 1; seed <= 40; ++seed) {
    const ex = X.make('nextCall', seed, 0, fresh);
    const calls = working(ex.values, 'merge').calls;
    const ranges = calls.map((c) => c.match(/(\d+), (\d+)\)$/).slice(1).map(Number));
    const m = ex.calls.length;
    assert.equal(calls[m], ex.right, `seed ${seed}`);
    const [first, size] = ranges[m];
    const parent = ranges.slice(0, m).findLastIndex(([f, s]) => f <= first && size <= s);
    const left = ranges[parent][0] === first;
    halves.add(left);
    const [en, fr] = [X.texts(texts.en, ex).why, X.texts(texts.fr, ex).why];
    if (left) {
      assert.equal(en, `${calls[parent]} has two values or more, so it sorts its left half first: ${ex.right}.`, `seed ${seed}`);
      assert.ok(fr.includes(calls[parent]) && fr.includes('moitié gauche') && !fr.includes('droite'), fr);
    } else {
      assert.equal(en, `The last range is sorted, so the call whose left half that finished goes on with its right half: ${ex.right}.`,
        `seed ${seed}`);
      assert.ok(fr.includes('sa moitié droite') && fr.endsWith(`${ex.right}.`), fr);
    }
  }
  assert.deepEqual([...halves].sort(), [false, true], 'both halves asked about');
});

test('what the link keeps of a set, the Kind list and the words of a set not opened', () => {
  const kept = new X.Linked();
  assert.deepEqual(kept.fields(), {});
  kept.round = { kind: 'comparisons', mode: 'test', seed: 42 };
  assert.deepEqual(kept.fields(), {}, 'a set the learner has not used is not in the link');
  kept.linked = true;
  assert.deepEqual(kept.fields(), { exercise: 'comparisons', mode: 'test', set: 42 });

  const { en, fr } = texts;
  assert.deepEqual(X.kindChoices(en, ['afterMerge', 'leastMoves']), [
    { value: 'mixed', name: 'every kind, in turn' },
    { value: 'afterMerge', name: en.kindAfterMerge },
    { value: 'leastMoves', name: 'the fewest moves' },
  ]);
  assert.deepEqual(X.kindChoices(fr, ['comparisons']), [{ value: 'comparisons', name: fr.kindComparisons }],
    'one kind alone, with no "every kind" before it');
  for (const kind of X.offered(fresh)) {
    for (const t of [en, fr]) assert.ok(X.kindChoices(t, [kind])[0].name, `${kind} named`);
  }

  const refused = [{ field: 'set', text: 'abc' }];
  const said = X.unopenedTexts(en, refused, true);
  assert.equal(said.length, 2);
  assert.match(said[0], /^set “abc” in the link: /);
  assert.equal(said[1], en.exerciseNotOpened);
  assert.deepEqual(X.unopenedTexts(en, refused, false).slice(1), [en.exerciseNone]);
  assert.deepEqual(X.unopenedTexts(fr, [], true), [fr.exerciseNone]);
});
