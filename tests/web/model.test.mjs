// The web page's model in node: each kind of example has its property, for
// every size and many draws, and every start of a table is one too.
//   node model.test.mjs LIMITS_JS
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import test from 'node:test';
import vm from 'node:vm';
import { isOfKind } from './kinds.mjs';

const require = createRequire(import.meta.url);
// The build's limit, a script of the build's, run as the page runs it; the
// page's scripts find it as a global.
globalThis.TrisLimits = vm.runInNewContext(`${readFileSync(process.argv[2], 'utf8')}\nTrisLimits`, {});
const {
  kinds, tableSize, seeded: seededOfPage, newSeed, table, example, nLogN, quarterSquare, howMany, opening, bothRows,
  refusalText, shows, numbersHeads, plotDrawing, Form, sample,
  series, seriesName, plotRows, plotNumbers, plotScale,
} = require('../../web/model.js');
const { texts } = require('../../player/text.js');

// A small generator with a seed, so that a failure can be run again; its
// draws reach both ends of [0, 1).
const seeded = (seed) => {
  let x = seed >>> 0 || 1;
  return () => {
    x ^= x << 13;
    x >>>= 0;
    x ^= x >>> 17;
    x ^= x << 5;
    x >>>= 0;
    return (x % 1000) / 1000;
  };
};

test('each kind of example has its property', () => {
  for (const kind of kinds) {
    for (let n = 1; n <= 64; ++n) {
      for (let seed = 1; seed <= 40; ++seed) {
        const t = example(kind, n, seeded(seed * 7919 + n));
        const where = `${kind}, ${n} values, seed ${seed}: ${t.join(' ')}`;
        assert.equal(t.length, n, where);
        assert.ok(t.every((v) => Number.isInteger(v) && v >= 0 && v <= 99), where);
        assert.ok(isOfKind[kind](t), where);
      }
    }
  }
  // The ends of the generator's range: draws of 0 and of almost 1.
  for (const kind of kinds) {
    for (const draw of [0, 0.999999]) {
      const t = example(kind, 64, () => draw);
      assert.equal(t.length, 64, `${kind}, every draw ${draw}`);
      assert.ok(isOfKind[kind](t), `${kind}, every draw ${draw}: ${t.join(' ')}`);
    }
  }
  assert.throws(() => example('sorted', 3));
});

// An example is the start of the plot's table, so that after "Make" the
// plot's runs at n are the runs of the table shown.
test('every start of a table is an example of its kind', () => {
  for (const kind of kinds) {
    for (let seed = 0; seed < 200; ++seed) {
      const whole = table(kind, seededOfPage(seed));
      assert.equal(whole.length, tableSize);
      for (let n = 1; n <= tableSize; ++n) {
        assert.ok(isOfKind[kind](whole.slice(0, n)), `${kind}, seed ${seed}, n ${n}: ${whole.join(' ')}`);
      }
      assert.deepEqual(example(kind, 9, seededOfPage(seed)), whole.slice(0, 9));
    }
  }
});

test('a seed gives the same draws every time, and seeds differ', () => {
  const draws = (seed) => Array.from({ length: 5 }, seededOfPage(seed));
  assert.deepEqual(draws(42), draws(42));
  assert.notDeepEqual(draws(42), draws(43));
  assert.ok(draws(0).every((d) => d >= 0 && d < 1));
  assert.ok(draws(2 ** 32 - 1).every((d) => d >= 0 && d < 1));
  assert.equal(newSeed(() => 0), 0);
  assert.equal(newSeed(() => 0.9999999999), 2 ** 32 - 1);
  const seen = new Set(Array.from({ length: 1000 }, (_, k) => table('random', seededOfPage(k)).join(' ')));
  assert.equal(seen.size, 1000);
});

test('random examples vary', () => {
  const seen = new Set();
  for (let seed = 1; seed <= 20; ++seed) seen.add(example('random', 8, seeded(seed)).join(' '));
  assert.ok(seen.size >= 18);
});

test('theory', () => {
  assert.deepEqual([1, 2, 3, 4, 5, 64].map(nLogN), [0, 2, 6, 8, 15, 384]);
  assert.deepEqual([1, 2, 5, 64].map(quarterSquare), [0, 0.5, 5, 1008]);
});

test('How many', () => {
  for (const [text, n] of [['1', 1], ['16', 16], ['64', 64], [' 7 ', 7], ['0', null], ['65', null], ['-3', null],
    ['1.5', null], ['', null], ['x', null], ['007', null], ['100', null]]) {
    assert.equal(howMany(text), n, JSON.stringify(text));
  }
});

test('what a link opens', () => {
  const none = { sort: null, values: null, step: null, by: null, example: null, seed: null };
  const cases = [
    [null, { sort: 'merge', values: null, chosen: { kind: 'random', seed: 9 }, refusal: null }],
    [{ ...none, values: '2,1' }, { sort: 'merge', values: '2,1', chosen: { kind: 'random', seed: 9 }, refusal: null }],
    [{ ...none, sort: 'insertion', values: '3', example: 'few', seed: '4' },
      { sort: 'insertion', values: '3', chosen: { kind: 'few', seed: 4 }, refusal: null }],
    [{ ...none, sort: 'quick', values: '1' },
      { sort: 'quick', values: '1', chosen: { kind: 'random', seed: 9 }, refusal: { sort: 'quick' } }],
    [{ ...none, values: '1', example: 'sorted', seed: '5' },
      { sort: 'merge', values: '1', chosen: { kind: 'random', seed: 5 }, refusal: { example: 'sorted' } }],
    [{ ...none, values: '1', example: 'nearly', seed: '4294967296' },
      { sort: 'merge', values: '1', chosen: { kind: 'nearly', seed: 9 }, refusal: { seed: '4294967296' } }],
    [{ ...none, values: '1', example: 'x', seed: 'y' },
      { sort: 'merge', values: '1', chosen: { kind: 'random', seed: 9 }, refusal: { example: 'x' } }],
  ];
  for (const [fields, open] of cases) assert.deepEqual(opening(fields, 9), open, JSON.stringify(fields));
});

test('Both sorts: a row a count, the merge sort first, in the language shown', () => {
  const both = {
    merge: { comparisons: 1, writes: 2, copies: 3, allocations: 4, moves: 5, traceLines: 6 },
    insertion: { comparisons: 11, writes: 12, copies: 13, allocations: 14, moves: 15, traceLines: 16 },
  };
  for (const t of [texts.en, texts.fr]) {
    assert.deepEqual(bothRows(t, both), [
      [t.countNames.comparisons, '1', '11'], [t.countNames.writes, '2', '12'], [t.countNames.copies, '3', '13'],
      [t.countNames.allocations, '4', '14'], [t.countNames.moves, '5', '15'], [t.countNames.traceLines, '6', '16']]);
  }
});

// A stand-in for the library's counts: each number tells which sort and
// which table it counts.
const fakeCounts = (text, sort) => {
  const n = text.split(' ').length;
  const base = sort === 'merge' ? 1000 : 2000;
  return { comparisons: base + n, writes: base + 100 + n };
};

test("the plot's runs and numbers", () => {
  const t = [5, 3, 8];
  const asked = [];
  const rows = plotRows(t, (text, sort) => {
    asked.push(`${sort}: ${text}`);
    return fakeCounts(text, sort);
  });
  assert.deepEqual(asked, ['merge: 5', 'insertion: 5', 'merge: 5 3', 'insertion: 5 3', 'merge: 5 3 8',
    'insertion: 5 3 8']);
  assert.deepEqual(plotNumbers(t, rows), [
    ['1', '5', '1001', '1101', '2001', '2101', '0', '0'],
    ['2', '3', '1002', '1102', '2002', '2102', '2', '0.5'],
    ['3', '8', '1003', '1103', '2003', '2103', '6', '1.5'],
  ]);
  assert.deepEqual(series.map((s) => seriesName(texts.fr, s)), [texts.fr.mergeComparisons, texts.fr.mergeWrites,
    texts.fr.insertionComparisons, texts.fr.insertionWrites, 'n⌈log₂ n⌉', 'n(n − 1)/4']);
});

test("the plot's scale: round ticks over the most work, every point in the box", () => {
  const box = { left: 56, right: 624, top: 16, bottom: 320 };
  const rowsOf = (most) => [{ n: 1, merge: { comparisons: 0, writes: 0 }, insertion: { comparisons: 0, writes: 0 } },
    { n: 64, merge: { comparisons: most, writes: 1 }, insertion: { comparisons: 1, writes: 1 } }];
  // nLogN(64) = 384 and quarterSquare(64) = 1008 are among the lines.
  for (const [most, step, ticks] of [[10, 250, 5], [1100, 250, 5], [1250, 250, 5], [1251, 500, 3], [2016, 500, 5],
    [2500, 500, 5], [2501, 1000, 3], [25000, 5000, 5], [26000, 5000, 6]]) {
    const scale = plotScale(rowsOf(most), box);
    assert.deepEqual([scale.step, scale.ticks, scale.top], [step, ticks, step * ticks], `most ${most}`);
    assert.ok(scale.top >= Math.max(most, 1008));
  }
  const scale = plotScale(rowsOf(2016), box);
  assert.equal(scale.x(0), box.left);
  assert.equal(scale.x(tableSize), box.right);
  assert.equal(scale.y(0), box.bottom);
  assert.equal(scale.y(scale.top), box.top);
  assert.equal(scale.points.length, series.length);
  assert.equal(scale.points[0], `${scale.x(1).toFixed(1)},320.0 ${scale.x(64).toFixed(1)},${scale.y(2016).toFixed(1)}`);
  assert.equal(scale.points[4].split(' ')[1], `${box.right.toFixed(1)},${scale.y(384).toFixed(1)}`);
});

test("the alert's words, and whether a link names what is shown", () => {
  for (const t of [texts.en, texts.fr]) {
    assert.equal(refusalText(t, { sort: 'quick' }), t.badSort('quick'));
    assert.equal(refusalText(t, { howMany: '65' }), t.badHowMany('65', 64));
    assert.equal(refusalText(t, { example: 'x' }), t.badExample('x'));
    assert.equal(refusalText(t, { seed: '-1' }), t.badSeed('-1'));
    const r = { refused: 'tooMany', value: 65, most: 64 };
    assert.equal(refusalText(t, r), t.refused(r));
  }
  const shown = { sort: 'merge', values: ['3', '2'] };
  const chosen = { kind: 'few', seed: 7 };
  const fields = { sort: 'merge', values: '3,2', step: '4', by: 'key', example: 'few', seed: '7' };
  assert.ok(shows(fields, shown, chosen));
  for (const [name, other] of [['sort', 'insertion'], ['values', '3,2,1'], ['example', 'random'], ['seed', '8'],
    ['seed', 'x']]) {
    assert.ok(!shows({ ...fields, [name]: other }, shown, chosen), `${name} ${other}`);
  }
});

test("the plot's drawing: a grid line and number a tick, n's ticks, the axes, a line a series", () => {
  const rows = Array.from({ length: 64 }, (_, k) => ({ n: k + 1, merge: { comparisons: 2 * k, writes: 3 * k },
    insertion: { comparisons: k, writes: k } }));
  const parts = plotDrawing(texts.fr, rows);
  const scale = plotScale(rows, { left: 56, right: 624, top: 16, bottom: 320 });
  const of = (tag, cls) => parts.filter((p) => p.tag === tag && p.attributes.class === cls);
  assert.deepEqual(of('text', 'tick').slice(0, scale.ticks + 1).map((p) => p.text),
    Array.from({ length: scale.ticks + 1 }, (_, k) => String(scale.step * k)));
  assert.deepEqual(of('text', 'tick').slice(scale.ticks + 1).map((p) => p.text), ['1', '16', '32', '48', '64']);
  assert.deepEqual(of('line', 'grid').map((p) => p.attributes.y1), of('text', 'tick').slice(0, scale.ticks + 1)
    .map((p) => p.attributes.y - 4));
  assert.equal(of('line', 'grid').at(-1).attributes.y1, 16, 'the top tick at the top of the box');
  assert.equal(of('line', 'axis').length, 2);
  assert.deepEqual(of('text', 'axis-name').map((p) => p.text), ['n', texts.fr.axisWork]);
  assert.deepEqual(parts.filter((p) => p.tag === 'polyline').map((p) => p.attributes.points), scale.points);
  assert.deepEqual(numbersHeads(texts.fr), ['n', 'A[n − 1]', ...series.map((s) => seriesName(texts.fr, s))]);
});

// The form's hands, recorded; show refuses what refuses holds.
function hands(refuses = {}) {
  const did = [];
  let seeds = 100;
  return {
    did,
    show: (text, sort, step) => {
      did.push(['show', text, sort, step]);
      return refuses[text] ?? null;
    },
    set: (fields) => did.push(['set', fields]),
    refuse: (refusal, field) => did.push(['refuse', refusal, field]),
    clear: () => did.push(['clear']),
    plot: () => did.push(['plot']),
    freshSeed: () => ++seeds,
  };
}

test('the form opens a link', () => {
  const none = { sort: null, values: null, step: null, by: null, example: null, seed: null };
  const bad = { refused: 'notInteger', value: 1, word: "'x'" };
  const cases = [
    [null, '3 2 5 1 4', {}, [['clear'], ['set', { values: '3 2 5 1 4', kind: 'random' }], ['set', { sort: 'merge' }],
      ['show', '3 2 5 1 4', 'merge', null]]],
    [{ ...none, sort: 'insertion', values: '2,1', example: 'few', seed: '5' }, '', {},
      [['clear'], ['set', { values: '2,1', kind: 'few' }], ['set', { sort: 'insertion' }],
        ['show', '2,1', 'insertion', null]]],
    [{ ...none, values: 'x' }, '', { x: bad }, [['clear'], ['set', { values: 'x', kind: 'random' }],
      ['set', { sort: 'merge' }], ['show', 'x', 'merge', null], ['refuse', bad, 'values'],
      ['show', sample, 'merge', 0]]],
    [{ ...none, sort: 'quick', values: '1' }, '', {}, [['clear'], ['set', { values: '1', kind: 'random' }],
      ['refuse', { sort: 'quick' }, 'values'], ['show', sample, 'merge', 0]]],
    [{ ...none, values: '1', example: 'sorted' }, '', {}, [['clear'], ['set', { values: '1', kind: 'random' }],
      ['set', { sort: 'merge' }], ['show', '1', 'merge', null], ['refuse', { example: 'sorted' }, 'kind']]],
  ];
  for (const [fields, text, refuses, did] of cases) {
    const h = hands(refuses);
    const form = new Form(h);
    form.open(fields, text);
    assert.deepEqual(h.did, did, JSON.stringify(fields));
    const refused = did.find((d) => d[0] === 'refuse');
    assert.deepEqual(form.refusal, refused ? refused[1] : null);
  }
  const form = new Form(hands());
  form.open({ ...none, values: '1', example: 'nearly', seed: '42' }, '');
  assert.deepEqual(form.chosen, { kind: 'nearly', seed: 42 });
});

test('Sort, Make and a new kind', () => {
  const bad = { refused: 'tooMany', value: 65, most: 64 };
  const h = hands({ many: bad });
  const form = new Form(h);
  assert.equal(form.sort('many', 'merge'), false);
  assert.equal(form.sort('2 1', 'insertion'), true);
  assert.deepEqual(h.did, [['show', 'many', 'merge', 0], ['refuse', bad, 'values'], ['show', '2 1', 'insertion', 0],
    ['clear']]);
  assert.equal(form.refusal, null);

  h.did.length = 0;
  for (const text of ['0', '65', 'x', '']) form.make('ascending', text, 'merge');
  assert.deepEqual(h.did, ['0', '65', 'x', ''].map((text) => ['refuse', { howMany: text }, 'howMany']));
  h.did.length = 0;
  form.make('descending', ' 6 ', 'insertion');
  const made = example('descending', 6, seededOfPage(form.chosen.seed)).join(' ');
  assert.deepEqual(h.did, [['set', { values: made }], ['show', made, 'insertion', 0], ['clear'], ['plot']]);
  assert.equal(form.chosen.kind, 'descending');
  const seed = form.chosen.seed;
  h.did.length = 0;
  form.choose('few');
  assert.deepEqual(h.did, [['plot']]);
  assert.equal(form.chosen.kind, 'few');
  assert.notEqual(form.chosen.seed, seed);
});
