// A set made for a class, in node, against the native tris-explain: the
// link's fields of the kinds, count and sizes chosen, read back as the
// page reads them; a Test of that set has that many questions, of those
// kinds in turn, on tables of those sizes; its sheet lists each question
// with the answer of the native run; a Test's answers kept on the device
// come back after a reload, and a new start is counted.
//   node --harmony-json-parse-with-source classset.test.mjs TRIS_EXPLAIN
import assert from 'node:assert/strict';
import test from 'node:test';
import { native } from './answers.mjs';
import { load } from '../scripts.mjs';

const X = load('player/exercises/exercises.js');
const L = load('player/shared/link.js');
const C = load('player/class/classset.js');
const { Store } = load('player/exercises/review.js');
const { texts } = load('player/shared/text.js');
const [explain] = process.argv.slice(2);

// The library's runs of each table, from the native steps, and the
// working of them (answers.mjs, which the class results' tests share).
const { source: fresh, working } = native(explain);
const offered = X.offered(fresh);

// The set a page opens from fields, as it reads them from its link.
function opened(fields) {
  const link = L.read(L.write({ step: 0, by: 'every', ...fields }));
  const set = L.exerciseSet(link, ['mixed', ...offered]);
  const options = L.setOptions(link);
  assert.deepEqual([...set.problems, ...options.problems], [], JSON.stringify(fields));
  return new X.Round(set.kind, set.mode, set.seed, fresh, { count: options.count ?? undefined, sizes: options.sizes });
}

test('the kinds, count and sizes chosen give a Test of those, from its link', () => {
  const cases = [
    [{ kinds: ['comparisons'], count: 5, sizes: { least: 4, most: 4 } }, 'comparisons'],
    [{ kinds: ['afterMerge', 'nextCall'], count: 7, sizes: { least: 9, most: 12 } }, 'afterMerge,nextCall'],
    [{ kinds: ['leastMoves', 'afterMerge'], count: 20, sizes: { least: 10, most: 12 } }, 'afterMerge,leastMoves'],
    [{ kinds: [...offered], count: 12, sizes: { least: 5, most: 8 } }, 'mixed'],
    [{ kinds: ['equalEnd', 'whichSort'], count: 10, sizes: { least: 4, most: 12 } }, 'whichSort,equalEnd'],
  ];
  for (const [chosen, exercise] of cases) {
    for (const seed of [1, 2718, 2 ** 32 - 1]) {
      const fields = C.fieldsOf({ ...chosen, seed }, offered);
      assert.equal(fields.exercise, exercise);
      assert.equal('count' in fields, chosen.count !== 10, 'the usual count is not written');
      assert.equal('sizes' in fields, chosen.sizes.least !== 4 || chosen.sizes.most !== 12, 'nor the usual sizes');
      const round = opened(fields);
      const what = `${exercise} ${seed}`;
      assert.equal(round.length, chosen.count, what);
      const kinds = exercise === 'mixed' ? offered : exercise.split(',');
      round.set.forEach((ex, k) => {
        assert.equal(ex.kind, kinds[k % kinds.length], `${what}: question ${k + 1}`);
        const tables = ex.kind === 'leastMoves' ? ex.tables : [ex.values];
        for (const table of tables) {
          // The fewest moves asks on tables of at most 8 values.
          const most = ex.kind === 'leastMoves' ? Math.max(Math.min(chosen.sizes.most, 8), chosen.sizes.least) : chosen.sizes.most;
          assert.ok(table.length >= chosen.sizes.least && table.length <= most, `${what}: ${table.length} values`);
        }
      });
      assert.equal(round.texts(texts.en).position, `Question 1 of ${chosen.count}`);
    }
  }
  // The usual set is the one the page always made: the same questions.
  const usual = opened(C.fieldsOf({ kinds: [...offered], count: 10, sizes: { least: 4, most: 12 }, seed: 99 }, offered));
  assert.deepEqual(usual.set.map((ex) => ex.values), new X.Round('mixed', 'test', 99, fresh).set.map((ex) => ex.values));
  assert.throws(() => C.fieldsOf({ kinds: [], count: 10, sizes: { least: 4, most: 12 }, seed: 1 }, offered));
  // Each learner's own tables: own=1, read back as the link's own.
  const own = C.fieldsOf({ kinds: ['comparisons'], count: 10, sizes: { least: 4, most: 12 }, seed: 3, own: true }, offered);
  assert.deepEqual(own, { exercise: 'comparisons', mode: 'test', set: 3, own: '1' });
  assert.equal(L.setOptions(L.read(L.write({ step: 0, by: 'every', ...own }))).own, true);
  // Each learner's identifier asked: id=1, read back too.
  const askId = C.fieldsOf({ kinds: ['comparisons'], count: 10, sizes: { least: 4, most: 12 }, seed: 3, askId: true }, offered);
  assert.deepEqual(askId, { exercise: 'comparisons', mode: 'test', set: 3, id: '1' });
  assert.deepEqual(Object.entries(L.setOptions(L.read(L.write({ step: 0, by: 'every', ...askId })))).filter(([k]) => k === 'own' || k === 'id'),
    [['own', false], ['id', true]]);
});

test('what a set of the teacher\'s choosing is refused for, field by field', () => {
  const cases = [
    [{ kinds: ['comparisons'], count: 5, sizes: { least: 4, most: 12 } }, []],
    [{ kinds: [], count: 10, sizes: { least: 4, most: 12 } }, ['exercise']],
    [{ kinds: ['comparisons'], count: 4, sizes: { least: 4, most: 12 } }, ['count']],
    [{ kinds: ['comparisons'], count: 21, sizes: { least: 8, most: 6 } }, ['count', 'sizes']],
    [{ kinds: ['comparisons'], count: 10, sizes: { least: 3, most: 6 } }, ['sizes']],
    [{ kinds: ['comparisons'], count: 10, sizes: { least: 6, most: 13 } }, ['sizes']],
  ];
  for (const [chosen, fields] of cases) {
    assert.deepEqual(C.problemsOf(chosen).map((p) => p.field), fields, JSON.stringify(chosen));
  }
});

// The sheet: each question, its table, and the right answer as the native
// run has it, for the kinds whose answer is a table's or a count's.
test('the sheet and key of a set: each question with the native run\'s answer', () => {
  const round = opened(C.fieldsOf({ kinds: ['afterMerge', 'comparisons', 'nextCall', 'equalEnd'], count: 12,
    sizes: { least: 5, most: 9 }, seed: 31 }, offered));
  for (const t of [texts.en, texts.fr]) {
    const sheet = C.sheetOf(t, round);
    assert.equal(sheet.length, 12);
    sheet.forEach((q, k) => {
      const ex = round.set[k];
      assert.equal(q.number, k + 1);
      assert.deepEqual(q.values, ex.values);
      const w = working(ex.values, ex.sort);
      const right = {
        afterMerge: () => w.afterMergesNamed[ex.k - 1].join(' '),
        comparisons: () => String(w.counts.comparisons),
        nextCall: () => w.calls[ex.calls.length],
        equalEnd: () => w.final.filter(([v]) => v === ex.value).map(([v, tag]) => `${v}${tag}`).join(' '),
      }[ex.kind]();
      assert.equal(q.right, right, `${t.lang} question ${k + 1}, ${ex.kind}`);
      assert.ok(q.question.length > 20 && q.why.length > 20);
      if (ex.kind === 'nextCall') {
        assert.deepEqual([q.head, q.lines], [t.callsSoFar, w.calls.slice(0, ex.calls.length)]);
        assert.equal(q.choices.length, 4);
        assert.ok(q.choices.includes(right));
      }
    });
  }
});

// What the sheet shows besides each question's table: the fewest moves'
// tables as its choices, none above them; the bars of "Which sort" as the
// table after each write, from the native run; a mistake's run as its code
// to name a line of.
test('the sheet of the kinds that show more than a table', () => {
  const kinds = ['whichSort', 'leastMoves', 'findMistake'].filter((kind) => offered.includes(kind));
  assert.ok(kinds.includes('whichSort') && kinds.includes('leastMoves'), `${offered}`);
  const round = opened(C.fieldsOf({ kinds, count: 6, sizes: { least: 4, most: 8 }, seed: 17 }, offered));
  const t = texts.en;
  C.sheetOf(t, round).forEach((q, k) => {
    const ex = round.set[k];
    const where = `question ${k + 1}, ${ex.kind}`;
    if (ex.kind === 'leastMoves') {
      assert.deepEqual([q.values, q.head, q.lines, q.code], [[], null, [], []], where);
      assert.deepEqual(q.choices, ex.tables.map((table, j) => t.tableChoice(String(j + 1), table.join(' '))), where);
    } else if (ex.kind === 'whichSort') {
      assert.deepEqual(q.values, ex.values, where);
      const w = working(ex.values, ex.sort);
      assert.deepEqual(q.lines, w.frames.map((table, j) => t.sheetFrame(j, table.join(' '))), where);
    } else {
      assert.deepEqual([q.head, q.lines], [t.sheetRunOnPage, []], where);
      assert.deepEqual(q.code, ex.code.map((line) => line.text), where);
    }
  });
});

function memory() {
  const items = new Map();
  return {
    items,
    get length() { return items.size; },
    key: (k) => [...items.keys()][k] ?? null,
    getItem: (key) => (items.has(key) ? items.get(key) : null),
    setItem: (key, value) => items.set(key, String(value)),
    removeItem: (key) => items.delete(key),
  };
}

test("a Test's answers come back after a reload; a new start is counted", () => {
  const storage = memory();
  const fields = C.fieldsOf({ kinds: ['comparisons'], count: 6, sizes: { least: 4, most: 6 }, seed: 5 }, offered);
  const answerOf = (ex) => String(working(ex.values, ex.sort).counts.comparisons);
  const reload = () => {
    const round = opened(fields);
    new C.Progress(new Store(storage)).open(round, 'web');
    return round;
  };

  let round = reload();
  assert.equal(round.starts, 1);
  const progress = new C.Progress(new Store(storage));
  const given = [];
  for (let k = 0; k < 3; ++k) {
    given.push(k === 1 ? 'x' : answerOf(round.exercise));
    round.check(given.at(-1));
    progress.save(round, 'web');
  }
  round = reload();
  assert.equal(round.starts, 1, 'taken up again, not started');
  assert.equal(round.answers.length, 2, 'the refused answer was not kept');
  assert.equal(round.texts(texts.en).position, 'Question 3 of 6');
  // On another page's table, or on the tables of another learner's name, it
  // is another Test.
  const other = opened(fields);
  new C.Progress(new Store(storage)).open(other, 'merge 3,2,5');
  assert.deepEqual([other.answers.length, other.starts], [0, 1]);
  const named = new X.Round(round.kind, 'test', round.seed, fresh, { count: 6, sizes: round.sizes, tables: 77 });
  new C.Progress(new Store(storage)).open(named, 'web');
  assert.deepEqual([named.answers.length, named.starts], [0, 1]);
  while (!round.over) {
    round.check(answerOf(round.exercise));
    progress.save(round, 'web');
  }
  assert.deepEqual(round.score, { right: 6, of: 6 });
  round = reload();
  assert.deepEqual([round.answers.length, round.starts], [0, 2], 'a finished Test opened again starts again');

  // What a corrupt record holds is not taken up: a start is counted anew.
  const key = C.keyOf(round, 'web');
  for (const text of ['x', '{}', JSON.stringify({ version: 1, answers: 'a', starts: 1 }),
    JSON.stringify({ version: 1, answers: [1, 2], starts: 1 }), JSON.stringify({ version: 1, answers: [], starts: 0 }),
    JSON.stringify({ version: 1, answers: Array(7).fill('1'), starts: 1 }),
    JSON.stringify({ version: 1, answers: ['y'.repeat(500)], starts: 1 })]) {
    storage.setItem(key, text);
    round = reload();
    assert.deepEqual([round.answers.length, round.starts], [0, 1], text);
  }
  storage.setItem(key, JSON.stringify({ version: 1, answers: ['1', 'zzz', '2'], starts: 4 }));
  round = reload();
  assert.deepEqual([round.answers.length, round.starts], [1, 4], 'answers given anew up to the first refused');
  progress.forget();
  assert.equal(storage.length, 0);
});
