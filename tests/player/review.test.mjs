// The review in node, its clock and storage the test's own: a kind missed
// is due a day later, then three days after its first right answer in
// review, then a week after the second, and leaves after the third; a
// miss starts it again; a storage that refuses leaves the review off;
// records that are not the review's are dropped, never thrown on.
//   node review.test.mjs
import assert from 'node:assert/strict';
import test from 'node:test';
import { load } from '../scripts.mjs';

const { Store, Review, statusText, day } = load('player/exercises/review.js');
const { texts } = load('player/shared/text.js');

const kinds = ['afterMerge', 'comparisons', 'nextCall'];
const hour = day / 24;

// A storage like localStorage, kept in a Map, that a second review can
// read back.
function memory() {
  const items = new Map();
  return {
    items,
    getItem: (key) => (items.has(key) ? items.get(key) : null),
    setItem: (key, value) => items.set(key, String(value)),
    removeItem: (key) => items.delete(key),
  };
}
function clock(start = Date.UTC(2026, 0, 5, 9)) {
  const c = { at: start, now: () => c.at, pass: (ms) => { c.at += ms; } };
  return c;
}

// Each row: what happens, then the kinds due just after it.
test('a missed kind is asked again after a day, three days and a week, and leaves after three rights', () => {
  const c = clock();
  const storage = memory();
  const review = new Review(new Store(storage), kinds, c.now);
  const steps = [
    [() => review.graded('comparisons', false), []],
    [() => c.pass(day - 1), []],
    [() => c.pass(1), ['comparisons']],
    // A right answer before the kind is due, or on a kind not in review,
    // changes nothing.
    [() => review.graded('afterMerge', true), ['comparisons']],
    [() => review.graded('comparisons', true), []],
    [() => c.pass(3 * day - hour), []],
    [() => c.pass(hour), ['comparisons']],
    [() => review.graded('comparisons', true), []],
    [() => c.pass(7 * day - 1), []],
    [() => review.graded('comparisons', true), []],
    [() => c.pass(1), ['comparisons']],
    [() => review.graded('comparisons', true), []],
    [() => c.pass(30 * day), []],
  ];
  // A second review opened on the same storage reads the same schedule.
  steps.forEach(([act, due], k) => {
    act();
    assert.deepEqual(review.due(), due, `row ${k}`);
    assert.deepEqual(new Review(new Store(storage), kinds, c.now).due(), due, `row ${k}, read back`);
  });
  assert.deepEqual(review.kept(), []);
});

test('a miss starts the wait again from a day, in review or not', () => {
  const c = clock();
  const review = new Review(new Store(memory()), kinds, c.now);
  review.graded('nextCall', false);
  c.pass(day);
  review.graded('nextCall', true);
  c.pass(3 * day);
  assert.deepEqual(review.due(), ['nextCall']);
  review.graded('nextCall', false);
  assert.deepEqual(review.due(), []);
  c.pass(day);
  assert.deepEqual(review.due(), ['nextCall']);
  // Back at its first wait: three rights are needed again.
  review.graded('nextCall', true);
  c.pass(3 * day);
  review.graded('nextCall', true);
  c.pass(7 * day);
  assert.deepEqual(review.due(), ['nextCall']);
  // Kinds are due in their own order; "Forget my answers" empties the device.
  review.graded('afterMerge', false);
  c.pass(day);
  assert.deepEqual(review.due(), ['afterMerge', 'nextCall']);
  review.graded('whichSort', false);
  assert.deepEqual(review.kept(), ['afterMerge', 'nextCall'], 'a kind not given is not kept');
  review.forget();
  assert.deepEqual(review.due(), []);
  assert.equal(review.store.storage.items.size, 0);
});

test('a storage that refuses leaves the review off, and nothing throws', () => {
  const refusing = { getItem() { throw new Error('denied'); }, setItem() { throw new Error('denied'); },
    removeItem() { throw new Error('denied'); } };
  const full = { ...memory(), setItem() { throw new Error('QuotaExceededError'); } };
  for (const storage of [refusing, full, null, undefined, {}]) {
    const review = new Review(new Store(storage), kinds, clock().now);
    assert.equal(review.available, false);
    review.graded('comparisons', false);
    review.forget();
    assert.deepEqual(review.due(), []);
    assert.equal(statusText(texts.en, review), texts.en.reviewOff);
    assert.equal(statusText(texts.fr, review), texts.fr.reviewOff);
  }
});

test('a record that is not a well-formed review is dropped, entry by entry', () => {
  const c = clock();
  const good = { since: c.at - day, rights: 0 };
  const cases = [
    ['not JSON', null],
    ['null', null],
    ['[]', null],
    ['"x"', null],
    [JSON.stringify({ version: 2, kinds: { comparisons: good } }), null],
    [JSON.stringify({ version: 1, kinds: null }), null],
    [JSON.stringify({ version: 1, kinds: { comparisons: good } }), ['comparisons']],
    [JSON.stringify({ version: 1, kinds: { comparisons: good, nextCall: { since: 'x', rights: 0 } } }), ['comparisons']],
    [JSON.stringify({ version: 1, kinds: { comparisons: { since: c.at - day, rights: 3 } } }), []],
    [JSON.stringify({ version: 1, kinds: { comparisons: { since: c.at - day, rights: -1 } } }), []],
    [JSON.stringify({ version: 1, kinds: { comparisons: { since: -5, rights: 0 } } }), []],
    [JSON.stringify({ version: 1, kinds: { comparisons: { since: 1e300, rights: 0 } } }), []],
    [JSON.stringify({ version: 1, kinds: { comparisons: null, nextCall: 7 } }), []],
    ['{"version":1,"kinds":{"__proto__":{"since":0,"rights":0},"toString":{"since":0,"rights":0}}}', []],
  ];
  for (const [text, due] of cases) {
    const storage = memory();
    storage.setItem('tris-review', text);
    const review = new Review(new Store(storage), kinds, c.now);
    assert.deepEqual(review.kept(), due ?? [], text);
    assert.deepEqual(review.due(), due ?? [], text);
    // The next miss writes a well-formed record over it.
    review.graded('afterMerge', false);
    assert.equal(JSON.parse(storage.getItem('tris-review')).version, 1, text);
  }
});

test('what the review says: off, nothing kept, how many due, or when the next is', () => {
  const c = clock(Date.UTC(2026, 0, 5, 9));
  const review = new Review(new Store(memory()), kinds, c.now);
  const said = () => [statusText(texts.en, review), statusText(texts.fr, review)];
  assert.deepEqual(said(), [texts.en.reviewNone, texts.fr.reviewNone]);
  review.graded('comparisons', false);
  const [en, fr] = said();
  assert.match(en, /^Nothing to review yet: 1 kind waits; the next is due on .*2026/);
  assert.match(fr, /^Rien à réviser pour l’instant\u202f: 1 type d’exercice attend\u202f; le prochain revient le .*2026/);
  review.graded('afterMerge', false);
  c.pass(day);
  assert.deepEqual(said(), ['Review: 2 kinds due.', 'Révision\u202f: 2 types d’exercice à revoir.']);
  review.graded('afterMerge', true);
  assert.deepEqual(said(), ['Review: 1 kind due.', 'Révision\u202f: 1 type d’exercice à revoir.']);
  // A page that does not offer a kind says nothing of it.
  assert.equal(statusText(texts.en, review, ['nextCall']), texts.en.reviewNone);
  assert.match(statusText(texts.en, review, ['afterMerge', 'nextCall']), /^Nothing to review yet: 1 kind waits;/);
  assert.equal(statusText(texts.en, review, ['comparisons']), 'Review: 1 kind due.');
});
