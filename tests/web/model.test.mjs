// The web page's model in node: each kind of example has its property, for
// every size and many draws, and the links read as written.
//   node model.test.mjs
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import test from 'node:test';
import { isOfKind } from './kinds.mjs';

const require = createRequire(import.meta.url);
const { kinds, example, readLink, nLogN, quarterSquare } = require('../../web/model.js');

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

test('random examples vary', () => {
  const seen = new Set();
  for (let seed = 1; seed <= 20; ++seed) seen.add(example('random', 8, seeded(seed)).join(' '));
  assert.ok(seen.size >= 18);
});

test('links', () => {
  const cases = [
    ['#sort=merge&values=3,2,5,1,4&step=10', { sort: 'merge', values: '3,2,5,1,4', step: '10' }],
    ['#step=4&values=2,1&sort=insertion', { sort: 'insertion', values: '2,1', step: '4' }],
    ['#values=3%2C%202', { sort: null, values: '3, 2', step: null }],
    ['#sort=merge', { sort: 'merge', values: null, step: null }],
    ['#values=', { sort: null, values: '', step: null }],
    ['#step=10', null],
    ['', null],
  ];
  for (const [hash, link] of cases) assert.deepEqual(readLink(hash), link, hash);
});

test('theory', () => {
  assert.deepEqual([1, 2, 3, 4, 5, 64].map(nLogN), [0, 2, 6, 8, 15, 384]);
  assert.deepEqual([1, 2, 5, 64].map(quarterSquare), [0, 0.5, 5, 1008]);
});
