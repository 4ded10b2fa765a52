// The pages' link in node: read in any order, written in one, and read back
// as written, whatever the values hold.
//   node link.test.mjs
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import test from 'node:test';

const require = createRequire(import.meta.url);
const TrisLink = require('../../player/link.js');

const none = { sort: null, values: null, step: null, by: null, example: null, seed: null, exercise: null, mode: null, set: null };

test('fields are read in any order, each optional', () => {
  const cases = [
    ['#sort=merge&values=3,2,5,1,4&step=10', { ...none, sort: 'merge', values: '3,2,5,1,4', step: '10' }, true],
    ['#step=4&values=2,1&sort=insertion', { ...none, sort: 'insertion', values: '2,1', step: '4' }, true],
    ['#values=3%2C%202', { ...none, values: '3, 2' }, true],
    ['#sort=merge', { ...none, sort: 'merge' }, true],
    ['#values=', { ...none, values: '' }, true],
    ['#seed=4&example=few&by=key&values=1&sort=insertion&step=2',
      { ...none, sort: 'insertion', values: '1', step: '2', by: 'key', example: 'few', seed: '4' }, true],
    ['#set=9&mode=test&step=1&exercise=mixed', { ...none, step: '1', exercise: 'mixed', mode: 'test', set: '9' }, false],
    ['#step=10', { ...none, step: '10' }, false],
    ['#step=10&by=key', { ...none, step: '10', by: 'key' }, false],
    ['step=3', { ...none, step: '3' }, false],
    ['', none, false],
  ];
  for (const [hash, link, table] of cases) {
    assert.deepEqual(TrisLink.read(hash), link, hash);
    assert.equal(TrisLink.namesTable(TrisLink.read(hash)), table, hash);
  }
});

test('the web page writes every field, and reads back what it wrote', () => {
  for (const values of ['3,2,5,1,4', '3, 2  5', '\u22125,+4', '&step=9#x', '%2C', '', '1=2&3']) {
    const link = { sort: 'insertion', values, step: '7', by: 'key', example: 'nearly', seed: '4294967295' };
    const hash = TrisLink.write(link);
    assert.deepEqual(TrisLink.read(hash), { ...none, ...link }, hash);
    assert.equal(new URL(`https://x/${hash}`).hash, hash, 'a fragment as a browser keeps it');
  }
  assert.equal(TrisLink.write({ sort: 'merge', values: '3,2', step: 0, by: 'every', example: 'random', seed: 7 }),
    '#sort=merge&values=3,2&step=0&by=every&example=random&seed=7');
});

test('either page keeps a set of exercises after its own fields, when it has one', () => {
  const exercises = { exercise: 'afterMerge', mode: 'test', set: 42 };
  assert.equal(TrisLink.write({ step: 3, by: 'call', ...exercises }), '#step=3&by=call&exercise=afterMerge&mode=test&set=42');
  assert.equal(TrisLink.write({ sort: 'merge', values: '3,2', step: 0, by: 'every', example: 'random', seed: 7, ...exercises }),
    '#sort=merge&values=3,2&step=0&by=every&example=random&seed=7&exercise=afterMerge&mode=test&set=42');
  assert.deepEqual(TrisLink.read(TrisLink.write({ step: 0, by: 'every', ...exercises })),
    { ...none, step: '0', exercise: 'afterMerge', mode: 'test', set: '42' });
});

test("a page of tris-explain's writes the step, and Step by unless every step", () => {
  assert.equal(TrisLink.write({ step: 12, by: 'every' }), '#step=12');
  assert.equal(TrisLink.write({ step: 0, by: 'call' }), '#step=0&by=call');
  assert.deepEqual(TrisLink.read(TrisLink.write({ step: 5, by: 'key' })), { ...none, step: '5', by: 'key' });
});

test('steps and seeds', () => {
  for (const [text, step] of [['0', 0], ['17', 17], ['007', 7], ['999999999', 999999999], ['1000000000', null],
    ['-1', null], ['1.5', null], ['', null], [null, null], ['1e3', null], [' 3', null]]) {
    assert.equal(TrisLink.step(text), step, String(text));
  }
  for (const [text, seed] of [['0', 0], ['4294967295', 2 ** 32 - 1], ['4294967296', null], ['-1', null],
    ['1e3', null], ['', null], [null, null], ['07', 7], ['12345678901', null]]) {
    assert.equal(TrisLink.seed(text), seed, String(text));
  }
});
