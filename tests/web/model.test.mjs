// The web page's model in node: each kind of example has its property, for
// every size and many draws, and every start of a table is one too.
//   node model.test.mjs LIMITS_JS
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import test from 'node:test';
import vm from 'node:vm';
import { isOfKind } from './kinds.mjs';
import { load } from '../scripts.mjs';

// The build's limit, a script of the build's, run as the page runs it; the
// page's scripts find it as a global.
globalThis.TrisLimits = vm.runInNewContext(`${readFileSync(process.argv[2], 'utf8')}\nTrisLimits`, {});
const {
  kinds, tableSize, seeded: seededOfPage, newSeed, table, example, nLogN, quarterSquare, howMany, linkSeed, opening,
  stepping, bothRows, refusalText, numbersHeads, plotDrawing, Form, sample,
  series, seriesName, plotRows, plotNumbers, plotScale,
} = load('web/model.js');
const { texts } = load('player/shared/text.js');
const TrisLink = load('player/shared/link.js');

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

// Each field on its own: given, it is used whatever the others hold or
// lack; refused, it is listed and its default used; absent, its default,
// the seed too, so that a link opens the same plot for everyone.
test('what a link opens', () => {
  const none = TrisLink.read('');
  const open = (sort, values, kind, seed, ...problems) => ({ sort, values, chosen: { kind, seed }, problems });
  const cases = [
    ['', open('merge', null, 'random', linkSeed)],
    ['#values=2,1', open('merge', '2,1', 'random', linkSeed)],
    ['#values=2,1&step=4&by=key', open('merge', '2,1', 'random', linkSeed)],
    ['#sort=insertion&values=3&example=few&seed=4', open('insertion', '3', 'few', 4)],
    ['#example=few&seed=12', open('merge', null, 'few', 12)],
    ['#seed=4294967295', open('merge', null, 'random', 2 ** 32 - 1)],
    ['#step=10&example=nearly', open('merge', null, 'nearly', linkSeed)],
    ['#exercise=mixed&mode=test&set=42&seed=7', open('merge', null, 'random', 7)],
    ['#sort=insertion', open('insertion', null, 'random', linkSeed)],
    ['#sort=quick&values=1', open('merge', '1', 'random', linkSeed, { field: 'sort', text: 'quick' })],
    ['#values=1&example=sorted&seed=5', open('merge', '1', 'random', 5, { field: 'example', text: 'sorted' })],
    ['#example=weird&seed=3', open('merge', null, 'random', 3, { field: 'example', text: 'weird' })],
    ['#example=nearly&seed=4294967296', open('merge', null, 'nearly', linkSeed,
      { field: 'seed', text: '4294967296', used: linkSeed })],
    ['#seed=-1', open('merge', null, 'random', linkSeed, { field: 'seed', text: '-1', used: linkSeed })],
    ['#seed=', open('merge', null, 'random', linkSeed, { field: 'seed', text: '', used: linkSeed })],
    ['#example=&sort=', open('merge', null, 'random', linkSeed, { field: 'sort', text: '' }, { field: 'example', text: '' })],
    ['#sort=Merge&values=1&example=x&seed=y', open('merge', '1', 'random', linkSeed, { field: 'sort', text: 'Merge' },
      { field: 'example', text: 'x' }, { field: 'seed', text: 'y', used: linkSeed })],
  ];
  for (const [hash, opened] of cases) assert.deepEqual(opening(TrisLink.read(hash)), opened, hash);
  assert.deepEqual(opening(none), opening(TrisLink.read('#by=every')), 'the same defaults whatever is left out');
  assert.ok(Number.isInteger(linkSeed) && linkSeed >= 0 && linkSeed < 2 ** 32);
});

// The step and "Step by" against the table shown: a step past its last, or
// no number at all, and a "Step by" its sort has not.
test("a link's step and Step by, against the table shown", () => {
  const merge = { last: 16, choices: ['every', 'written', 'trace', 'call'], merge: true };
  const insertion = { last: 9, choices: ['every', 'written', 'key'], merge: false };
  const cases = [
    ['#step=0&by=every', merge, []],
    ['#step=16&by=call', merge, []],
    ['', merge, []],
    ['#step=17', merge, [{ field: 'step', text: '17', last: 16, past: true }]],
    ['#step=999999999', insertion, [{ field: 'step', text: '999999999', last: 9, past: true }]],
    ['#step=1000000000', merge, [{ field: 'step', text: '1000000000', last: 16, past: false }]],
    ['#step=abc', merge, [{ field: 'step', text: 'abc', last: 16, past: false }]],
    ['#step=-1', merge, [{ field: 'step', text: '-1', last: 16, past: false }]],
    ['#step=', merge, [{ field: 'step', text: '', last: 16, past: false }]],
    ['#by=key', merge, [{ field: 'by', text: 'key', merge: true }]],
    ['#by=call', insertion, [{ field: 'by', text: 'call', merge: false }]],
    ['#by=key&step=9', insertion, []],
    ['#by=fast&step=10', insertion, [{ field: 'step', text: '10', last: 9, past: true },
      { field: 'by', text: 'fast', merge: false }]],
  ];
  for (const [hash, shown, problems] of cases) assert.deepEqual(stepping(TrisLink.read(hash), shown), problems, hash);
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

test("the alert's words", () => {
  for (const t of [texts.en, texts.fr]) {
    assert.equal(refusalText(t, { howMany: '65' }), t.badHowMany('65', 64));
    const r = { refused: 'tooMany', value: 65, count: 70, most: 64 };
    assert.equal(refusalText(t, r), t.refused(r));
    const link = [{ field: 'seed', text: '-1', used: 0 }, { field: 'values', refusal: r }, { field: 'sort', text: 'quick' }];
    assert.equal(refusalText(t, { link }), [t.badSort('quick'), t.refused(r), t.badSeed('-1', 0)].join('\n'));
    assert.equal(refusalText(t, { link: [link[1]] }), t.refused(r), "a link's values refused, as typing them is");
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

// The form's hands, recorded; show refuses what refuses holds; the table
// shown has 16 steps, and the merge sort's choices of "Step by" unless it
// is the insertion sort.
function hands(refuses = {}) {
  const did = [];
  let seeds = 100;
  let sort = null;
  return {
    did,
    show: (text, shownSort, step) => {
      did.push(['show', text, shownSort, step]);
      if (!refuses[text]) sort = shownSort;
      return refuses[text] ?? null;
    },
    stepping: () => ({ last: 16, choices: sort === 'merge' ? ['every', 'written', 'trace', 'call'] : ['every', 'written', 'key'],
      merge: sort === 'merge' }),
    set: (fields) => did.push(['set', fields]),
    refuse: (refusal, fields) => did.push(['refuse', refusal, fields]),
    clear: () => did.push(['clear']),
    plot: () => did.push(['plot']),
    freshSeed: () => ++seeds,
  };
}

// A link opened: its values shown, or the sample when they are refused, by
// its sort or the merge sort, at the step the link names (null: the
// player's reading of it), whatever else it holds; every field refused in
// one alert, the values marked when they are, the kind of example when it
// or the seed is.
test('the form opens a link', () => {
  const bad = { refused: 'notInteger', value: 1, word: "'x'" };
  const shows = (values, sort, kind) => [['clear'], ['set', { values, sort, kind }], ['show', values, sort, null]];
  const cases = [
    ['', '3 2 5 1 4', {}, shows('3 2 5 1 4', 'merge', 'random'), null],
    ['#sort=insertion&values=2,1&example=few&seed=5', '', {}, shows('2,1', 'insertion', 'few'), null],
    ['#example=few&seed=12&step=3', '3 2 5 1 4', {}, shows('3 2 5 1 4', 'merge', 'few'), null],
    ['#values=x&step=4', '', { x: bad }, [...shows('x', 'merge', 'random'), ['show', sample, 'merge', null]],
      [{ link: [{ field: 'values', refusal: bad }] }, ['values']]],
    ['#sort=quick&values=1', '', {}, shows('1', 'merge', 'random'), [{ link: [{ field: 'sort', text: 'quick' }] }, []]],
    ['#values=1&example=sorted', '', {}, shows('1', 'merge', 'random'),
      [{ link: [{ field: 'example', text: 'sorted' }] }, ['kind']]],
    ['#sort=insertion&values=x&step=99&by=call&seed=4294967296', '', { x: bad },
      [...shows('x', 'insertion', 'random'), ['show', sample, 'insertion', null]],
      [{ link: [{ field: 'seed', text: '4294967296', used: linkSeed }, { field: 'values', refusal: bad },
        { field: 'step', text: '99', last: 16, past: true }, { field: 'by', text: 'call', merge: false }] }, ['values', 'kind']]],
  ];
  for (const [hash, text, refuses, did, refused] of cases) {
    const h = hands(refuses);
    const form = new Form(h);
    form.open(TrisLink.read(hash), text);
    assert.deepEqual(h.did, refused ? [...did, ['refuse', ...refused]] : did, hash);
    assert.deepEqual(form.refusal, refused ? refused[0] : null, hash);
  }
  const form = new Form(hands());
  form.open(TrisLink.read('#example=nearly&seed=42'), '');
  assert.deepEqual(form.chosen, { kind: 'nearly', seed: 42 }, 'no values needed');
  form.open(TrisLink.read('#values=1'), '');
  assert.deepEqual(form.chosen, { kind: 'random', seed: linkSeed }, 'no seed: the same plot for everyone');
});

// The exercises' fields, said after those of the table: one alert for the
// whole link, cleared by the next link opened.
test("the exercises' fields join the alert", () => {
  const h = hands();
  const form = new Form(h);
  form.sayLink([]);
  assert.deepEqual(h.did, [], 'nothing to say: no alert');
  form.open(TrisLink.read('#values=2,1&example=weird'), '');
  h.did.length = 0;
  form.sayLink([{ field: 'set', text: 'abc' }]);
  const link = [{ field: 'example', text: 'weird' }, { field: 'set', text: 'abc' }];
  assert.deepEqual(h.did, [['refuse', { link }, ['kind']]]);
  assert.deepEqual(form.refusal, { link });
  form.open(TrisLink.read('#values=2,1'), '');
  assert.equal(form.refusal, null);
  form.sayLink([{ field: 'mode', text: 'exam' }]);
  assert.deepEqual(form.refusal, { link: [{ field: 'mode', text: 'exam' }] });
  assert.deepEqual(h.did.at(-1), ['refuse', form.refusal, []]);
});

test('Sort, Make and a new kind', () => {
  const bad = { refused: 'tooMany', value: 65, most: 64 };
  const h = hands({ many: bad });
  const form = new Form(h);
  assert.equal(form.sort('many', 'merge'), false);
  assert.equal(form.sort('2 1', 'insertion'), true);
  assert.deepEqual(h.did, [['show', 'many', 'merge', 0], ['refuse', bad, ['values']], ['show', '2 1', 'insertion', 0],
    ['clear']]);
  assert.equal(form.refusal, null);

  h.did.length = 0;
  for (const text of ['0', '65', 'x', '']) form.make('ascending', text, 'merge');
  assert.deepEqual(h.did, ['0', '65', 'x', ''].map((text) => ['refuse', { howMany: text }, ['howMany']]));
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
