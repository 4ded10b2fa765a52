// What the web page works out beside the library: example tables, made
// from a seed, and the curves theory draws beside the work the library
// counts. Nothing here sorts or compares
// values: an ascending example is built ascending. The page loads this file
// as a script; node as a module.
'use strict';

const TrisPage = (() => {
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

  return {kinds, tableSize, seeded, newSeed, table, example, nLogN, quarterSquare};
})();

if (typeof module === 'object' && module.exports) module.exports = TrisPage;
