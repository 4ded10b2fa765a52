// What the web page works out beside the library: example tables, the link
// that keeps an example, and the curves theory draws beside the work the
// library counts. Nothing here sorts or compares values: an ascending
// example is built ascending. The page loads this file as a script; node as
// a module.
'use strict';

const TrisPage = (() => {
  const kinds = ['random', 'ascending', 'descending', 'few', 'nearly'];
  // Examples' values fit a box: 0 to 99.
  const spread = 100;

  const below = (n, random) => Math.min(n - 1, Math.floor(random() * n));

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

  // A table of n values (1 to 64) of the kind given: random; ascending,
  // descending (distinct values); few distinct (2 to 4 values); nearly
  // sorted (ascending, then about one pair in ten of neighbours swapped, at
  // least one, the pairs apart, so that the table is not sorted when n >= 2).
  const example = (kind, n, random = Math.random) => {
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
        const table = ascending(n, random);
        const pairs = Math.floor(n / 2);
        let wanted = Math.max(1, Math.round(n / 10));
        // Pair p is table[2p] and table[2p + 1], chosen as the values are.
        for (let p = 0; p < pairs && wanted > 0; ++p) {
          if (below(pairs - p, random) < wanted) {
            [table[2 * p], table[2 * p + 1]] = [table[2 * p + 1], table[2 * p]];
            --wanted;
          }
        }
        return table;
      }
      default:
        throw new Error(`no example of kind ${kind}`);
    }
  };

  // The example a link's fragment names ("#sort=merge&values=3,2,5&step=4",
  // fields in any order, each optional): {sort, values, step}, an absent one
  // null; or null when it names neither the sort nor the values.
  const readLink = (hash) => {
    const fields = new URLSearchParams(String(hash).replace(/^#/, ''));
    if (!fields.has('sort') && !fields.has('values')) return null;
    return {sort: fields.get('sort'), values: fields.get('values'), step: fields.get('step')};
  };

  // What theory says of the work for n values: n⌈log₂ n⌉, which the merge
  // sort's comparisons and writes grow like, and n(n − 1)/4, the inversions
  // of a random table, which the insertion sort's grow like.
  const nLogN = (n) => {
    let log = 0;
    while (2 ** log < n) ++log;
    return n * log;
  };
  const quarterSquare = (n) => (n * (n - 1)) / 4;

  return {kinds, example, readLink, nLogN, quarterSquare};
})();

if (typeof module === 'object' && module.exports) module.exports = TrisPage;
