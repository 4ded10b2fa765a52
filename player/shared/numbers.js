// The pages' arithmetic on numbers that are not the learner's values: draws
// made from a seed, for the exercises and the web page's examples, and
// ⌈log₂ n⌉, for what theory says of the merge sort's work. The page loads
// this file as a script; node the same way.
'use strict';

const TrisNumbers = (() => {
  // Draws in [0, 1) from a 32-bit seed (mulberry32): the same seed, the same
  // draws, in every browser.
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
  // A fresh seed: a whole number below 2^32.
  const newSeed = (random = Math.random) => Math.floor(random() * 2 ** 32);
  // A whole number of [0, n), n - 1 even for a draw that rounds up to 1.
  const below = (n, random) => Math.min(n - 1, Math.floor(random() * n));
  // A copy of items in an order drawn by random (Fisher–Yates, from the end).
  const shuffled = (items, random) => {
    const a = items.slice();
    for (let k = a.length - 1; k > 0; --k) {
      const j = below(k + 1, random);
      [a[k], a[j]] = [a[j], a[k]];
    }
    return a;
  };
  // The least whole k with 2^k ≥ n: 0 for n ≤ 1.
  const ceilLog2 = (n) => {
    let log = 0;
    while (2 ** log < n) ++log;
    return log;
  };
  return {seeded, newSeed, below, shuffled, ceilLog2};
})();
