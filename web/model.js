// What the web page works out beside the library: example tables, made
// from a seed, and the curves theory draws beside the work the library
// counts. Nothing here sorts or compares
// values: an ascending example is built ascending. The page loads this file
// as a script; node as a module.
'use strict';

const TrisPage = (() => {
  const link = typeof TrisLink === 'object' ? TrisLink : require('../player/link.js');
  const kinds = ['random', 'ascending', 'descending', 'few', 'nearly'];
  // Examples' values fit a box: 0 to 99.
  const spread = 100;

  // The plot runs the sorts on the first n values of one table of this size.
  const tableSize = 64;

  const below = (n, random) => Math.min(n - 1, Math.floor(random() * n));

  // Draws in [0, 1) from a 32-bit seed (mulberry32): the same seed, the same
  // tables, in every browser.
  const seeded = (seed) => {
    let state = seed >>> 0;
    return () => {
      state = (state + 0x6d2b79f5) >>> 0;
      let z = state;
      z = Math.imul(z ^ (z >>> 15), z | 1);
      z ^= z + Math.imul(z ^ (z >>> 7), z | 61);
      return ((z ^ (z >>> 14)) >>> 0) / 2 ** 32;
    };
  };
  const newSeed = (random = Math.random) => Math.floor(random() * 2 ** 32);

  // count distinct values of [0, spread) in ascending order, by selection
  // sampling: each value in turn is kept with the chance that leaves every
  // subset as likely.
  const ascending = (count, random) => {
    const kept = [];
    for (let v = 0; v < spread && kept.length < count; ++v) {
      if (below(spread - v, random) < count - kept.length) kept.push(v);
    }
    return kept;
  };

  // A table of 64 values of the kind given, every start of which, of any
  // length n, is an example of that kind too: random; ascending, descending
  // (distinct values); few distinct (2 to 4 values); nearly sorted
  // (ascending, then about one pair in ten of neighbours swapped: the first
  // pair, and one of each five pairs after it, so that every start of two
  // values or more has a swap).
  const table = (kind, random = Math.random) => {
    const n = tableSize;
    switch (kind) {
      case 'random':
        return Array.from({length: n}, () => below(spread, random));
      case 'ascending':
        return ascending(n, random);
      case 'descending':
        return ascending(n, random).reverse();
      case 'few': {
        const pool = ascending(2 + below(3, random), random);
        return Array.from({length: n}, () => pool[below(pool.length, random)]);
      }
      case 'nearly': {
        const t = ascending(n, random);
        const pairs = n / 2;
        for (let block = 0; block * 5 < pairs; ++block) {
          const p = block === 0 ? 0 : block * 5 + below(5, random);
          if (p < pairs) [t[2 * p], t[2 * p + 1]] = [t[2 * p + 1], t[2 * p]];
        }
        return t;
      }
      default:
        throw new Error(`no example of kind ${kind}`);
    }
  };

  // An example of n values (1 to 64): the start of the table above.
  const example = (kind, n, random = Math.random) => table(kind, random).slice(0, n);

  // What theory says of the work for n values: n⌈log₂ n⌉, which the merge
  // sort's comparisons and writes grow like, and n(n − 1)/4, the inversions
  // of a random table, which the insertion sort's grow like.
  const nLogN = (n) => {
    let log = 0;
    while (2 ** log < n) ++log;
    return n * log;
  };
  const quarterSquare = (n) => (n * (n - 1)) / 4;

  // "How many" as typed: a whole number of 1 to 64, else null.
  const howMany = (text) => {
    const trimmed = String(text).trim();
    const n = /^\d{1,2}$/.test(trimmed) ? Number(trimmed) : 0;
    return n >= 1 && n <= tableSize ? n : null;
  };

  // What a link opens, from its fields read (player/link.js) or null for
  // none, and a fresh seed, for when it gives none that is of use: the sort
  // and the values' text (null: the field's own), the kind and seed of the
  // plot's table, and why a field is refused, or null. A refused sort or
  // values show the sample table; a refused kind or seed, a fresh one.
  const opening = (fields, freshSeed) => {
    const open = {sort: 'merge', values: null, chosen: {kind: 'random', seed: freshSeed}, refusal: null};
    if (!fields) return open;
    open.values = fields.values;
    if (fields.example !== null) {
      if (kinds.includes(fields.example)) open.chosen.kind = fields.example;
      else open.refusal = {example: fields.example};
    }
    if (fields.seed !== null) {
      const seed = link.seed(fields.seed);
      if (seed !== null) open.chosen.seed = seed;
      else open.refusal ??= {seed: fields.seed};
    }
    open.sort = fields.sort ?? 'merge';
    if (open.sort !== 'merge' && open.sort !== 'insertion') open.refusal = {sort: open.sort};
    return open;
  };

  // The counts "Both sorts" shows, a row each: its name in the texts t, the
  // merge sort's count, the insertion sort's.
  const countNames = ['comparisons', 'writes', 'copies', 'allocations', 'moves', 'traceLines'];
  const bothRows = (t, both) => countNames.map((name) =>
    [t.countNames[name], String(both.merge[name]), String(both.insertion[name])]);

  // The plot's lines: the library's counts, then theory's curves, each with
  // its name in the texts t.
  const series = [
    {key: 'mergeComparisons', get: (r) => r.merge.comparisons},
    {key: 'mergeWrites', get: (r) => r.merge.writes},
    {key: 'insertionComparisons', get: (r) => r.insertion.comparisons},
    {key: 'insertionWrites', get: (r) => r.insertion.writes},
    {key: 'nLogN', label: 'n⌈log₂ n⌉', get: (r) => nLogN(r.n)},
    {key: 'quarterSquare', label: 'n(n − 1)/4', get: (r) => quarterSquare(r.n)},
  ];
  const seriesName = (t, s) => s.label ?? t[s.key];

  // The plot's rows for table: for n from 1 to its length, both sorts' work
  // on its first n values, as countsOf(text, sort) counts it.
  const plotRows = (table, countsOf) => table.map((_, k) => {
    const text = table.slice(0, k + 1).join(' ');
    return {n: k + 1, merge: countsOf(text, 'merge'), insertion: countsOf(text, 'insertion')};
  });

  // The numbers under the plot, a row for each n: n, the table's value
  // A[n - 1], then each line's number.
  const plotNumbers = (table, rows) => rows.map((r) => [String(r.n), String(table[r.n - 1]),
    ...series.map((s) => String(s.get(r)))]);

  // The plot's scale in the box {left, right, top, bottom}: round ticks, 1,
  // 2, 2.5 or 5 times a power of ten apart, five at most above 0, the
  // highest at or over the most work; x(n) and y(work) in the box; and each
  // line's points, as the polyline's attribute.
  const plotScale = (rows, box) => {
    const most = Math.max(...rows.flatMap((r) => series.map((s) => s.get(r))));
    const step = [1, 10, 100, 1000].flatMap((p) => [1, 2, 2.5, 5].map((m) => m * p))
      .find((d) => most / d <= 5) ?? 5000;
    const ticks = Math.max(1, Math.ceil(most / step));
    const top = step * ticks;
    const x = (n) => box.left + ((box.right - box.left) * n) / tableSize;
    const y = (v) => box.bottom - ((box.bottom - box.top) * v) / top;
    const points = series.map((s) => rows.map((r) => `${x(r.n).toFixed(1)},${y(s.get(r)).toFixed(1)}`).join(' '));
    return {step, ticks, top, x, y, points};
  };

  return {kinds, tableSize, seeded, newSeed, table, example, nLogN, quarterSquare, howMany, opening,
    countNames, bothRows, series, seriesName, plotRows, plotNumbers, plotScale};
})();

if (typeof module === 'object' && module.exports) module.exports = TrisPage;
