// What each kind of example table must be, checked on the table alone, for
// the model's node test and the browser test of "Make".

const ordered = (t, before) => t.every((v, k) => k === 0 || before(t[k - 1], v));

// Undoes swaps of neighbours out of order, each pair apart from the others:
// how many, or -1 if that does not sort the table.
export function swapsUndone(table) {
  const t = table.slice();
  let swaps = 0;
  for (let k = 0; k + 1 < t.length; ++k) {
    if (t[k] > t[k + 1]) {
      [t[k], t[k + 1]] = [t[k + 1], t[k]];
      ++swaps;
      ++k;
    }
  }
  return ordered(t, (a, b) => a < b) ? swaps : -1;
}

// By kind, whether a table of numbers is one: ascending and descending ones
// strictly; at most 4 values for "few"; for "nearly", one pair of
// neighbours swapped in ten or so, at least one, once there are two values.
export const isOfKind = {
  random: () => true,
  ascending: (t) => ordered(t, (a, b) => a < b),
  descending: (t) => ordered(t, (a, b) => a > b),
  few: (t) => new Set(t).size <= 4,
  nearly: (t) => (t.length < 2 ? t.length === 1
    : swapsUndone(t) >= 1 && swapsUndone(t) <= Math.ceil(t.length / 10) + 1),
};
