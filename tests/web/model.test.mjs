// The web page's model in node: each kind of example has its property, for
// every size and many draws, and every start of a table is one too.
//   node model.test.mjs
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import test from 'node:test';
import { isOfKind } from './kinds.mjs';

const require = createRequire(import.meta.url);
const {
  kinds, tableSize, seeded: seededOfPage, newSeed, table, example, nLogN, quarterSquare,
} = require('../../web/model.js');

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
