// The marks of the table, defined once in player/stepper/marks.js: each has its
// words in both languages, as a screen reader and the legend say them, its
// style in player.css (its swatch too when the legend shows it), and the
// legend, which the player makes from the table, lists them in order; no
// style names a mark the table has not.
//   node marks.test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import test from 'node:test';
import { load } from '../scripts.mjs';

const M = load('player/stepper/marks.js');
const { texts } = load('player/shared/text.js');
const source = (path) => readFileSync(new URL(`../../${path}`, import.meta.url), 'utf8');

// What each mark is said as, in English and in French, in each sort.
const said = {
  'in-range': ['the range at work', 'la plage en cours'],
  'run-left': ['left run, to be copied to ag', 'suite de gauche, à copier dans ag'],
  'run-right': ['right run, to be copied to ad', 'suite de droite, à copier dans ad'],
  head: ['heads compared', 'têtes comparées'],
  'head-asked': ['heads to compare', 'têtes à comparer'],
  compared: { merge: ['heads compared', 'têtes comparées'], insertion: ['compared with cle', 'comparé à cle'] },
  stale: ['left over, to be written over', 'reste, à écraser'],
  hole: ['the key’s free place', 'la place libre de la clé'],
  next: ['next to be written', 'le prochain à écrire'],
  written: ['just written', 'tout juste écrit'],
  sorted: ['sorted', 'trié'],
  'sorted-start': ['start of another sorted run', 'début d’une autre suite triée'],
  merged: ['merged', 'fusionné'],
  moved: ['moved up', 'monté'],
  taken: ['just written to A', 'tout juste écrit dans A'],
  used: ['written back already', 'déjà réécrit'],
  empty: ['not copied yet', 'pas encore copié'],
  key: ['The key cle', 'La clé cle'],
};

test('each mark in the words of both languages', () => {
  assert.deepEqual(M.marks.map((row) => row.mark).sort(), Object.keys(said).sort());
  for (const [mark, words] of Object.entries(said)) {
    for (const sort of ['merge', 'insertion']) {
      const [en, fr] = Array.isArray(words) ? words : words[sort];
      assert.equal(M.words([mark], sort, texts.en), en, `${mark}, ${sort}, English`);
      assert.equal(M.words([mark], sort, texts.fr), fr, `${mark}, ${sort}, French`);
    }
  }
  assert.equal(M.words(['in-range', 'compared', 'hole', 'written'], 'insertion', texts.en),
    'the range at work, compared with cle, the key’s free place, just written');
  assert.equal(M.words(['box', 'sorted', 'nothing'], 'merge', texts.fr), 'trié');
  assert.equal(M.words([], 'merge', texts.en), '');
});

test('the marks a question puts away, and those the bars show', () => {
  assert.deepEqual([...M.asked].sort(), ['compared', 'head', 'moved', 'taken', 'written']);
  assert.deepEqual([...M.onBars].sort(), ['compared', 'in-range', 'written']);
  assert.deepEqual(M.ofBar(['in-range', 'sorted', 'run-left', 'compared', 'hole', 'written']), ['in-range', 'compared', 'written']);
  assert.deepEqual(M.ofBar(['sorted', 'stale', 'merged']), []);
});

test('the legend, made from the table', () => {
  assert.deepEqual(M.legend(), [
    { mark: 'in-range', words: 'legendRange', only: '' },
    { mark: 'run-left', words: 'legendLeft', only: 'merge' },
    { mark: 'run-right', words: 'legendRight', only: 'merge' },
    { mark: 'head', words: 'legendHeads', only: 'merge' },
    { mark: 'head-asked', words: 'legendHeadsAsked', only: 'merge' },
    { mark: 'compared', words: 'legendCompared', only: 'insertion' },
    { mark: 'stale', words: 'legendStale', only: 'merge' },
    { mark: 'hole', words: 'legendHole', only: 'insertion' },
    { mark: 'next', words: 'legendNext', only: 'merge' },
    { mark: 'written', words: 'legendWritten', only: '' },
    { mark: 'sorted', words: 'legendSorted', only: '' },
    { mark: 'sorted-start', words: 'legendSortedStart', only: 'merge' },
  ]);
  // The markup holds the legend's place alone: the player fills it.
  const html = source('player/player.html');
  assert.match(html, /<p class="legend" id="tris-legend"[^>]*><\/p>/);
  assert.doesNotMatch(html, /swatch/);
});

test('each mark has its style, and each style its mark', () => {
  const css = source('player/player.css').replace(/\/\*[\s\S]*?\*\//g, '');
  const selectors = [...css.matchAll(/([^{}]+)\{/g)].flatMap((m) => m[1].split(',').map((s) => s.trim()));
  const styled = (where) => new Set(selectors.flatMap((s) => [...s.matchAll(new RegExp(`${where}((?:\\.[a-z-]+)+)`, 'g'))]
    .flatMap((m) => m[1].split('.').filter(Boolean))));
  const onCells = new Set([...styled('\\.cells li'), ...styled('\\.box')]);
  const swatches = styled('\\.swatch');
  const marks = new Set(M.marks.map((row) => row.mark));
  for (const row of M.marks) {
    assert.ok(onCells.has(row.mark), `${row.mark}: no style on a cell or a box`);
    if (row.legend) assert.ok(swatches.has(row.mark), `${row.mark}: no style of its swatch`);
  }
  for (const name of [...onCells, ...swatches]) assert.ok(marks.has(name), `${name}: styled, but no mark`);
});
