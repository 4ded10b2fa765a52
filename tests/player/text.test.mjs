// The pages' texts: both languages have every text, each text a page's
// markup names exists, and no text of one language is the other's.
//   node text.test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import test from 'node:test';
import { load } from '../scripts.mjs';

const { texts, preferred } = load('player/shared/text.js');
const source = (path) => readFileSync(new URL(`../../${path}`, import.meta.url), 'utf8');

// Arguments of the right kinds for any text that is a function.
const sample = (value) => (typeof value === 'function' ? value(...[3, 5, 7, 9].slice(0, value.length)) : value);

test('both languages have the same texts', () => {
  assert.deepEqual(Object.keys(texts.fr).sort(), Object.keys(texts.en).sort());
  assert.deepEqual(Object.keys(texts.fr.countNames).sort(), Object.keys(texts.en.countNames).sort());
  for (const [key, en] of Object.entries(texts.en)) {
    const fr = texts.fr[key];
    assert.equal(typeof fr, typeof en, key);
    if (key === 'lang' || key === 'countNames') continue;
    const [e, f] = [sample(en), sample(fr)];
    assert.equal(typeof f, 'string', key);
    // Pause is French too.
    if (key !== 'pause') assert.notEqual(f, e, `${key} is the same in both: ${f}`);
    assert.ok(f.trim() !== '' || key === 'keyWrapped', key);
  }
  for (const name of Object.keys(texts.en.countNames)) assert.notEqual(texts.fr.countNames[name], texts.en.countNames[name]);
});

test('every text the markup names exists', () => {
  for (const path of ['player/player.html', 'web/page.html']) {
    const names = [...source(path).matchAll(/data-t(?:-label)?="([^"]+)"/g)].map((m) => m[1]);
    assert.ok(names.length > 10, path);
    for (const name of names) {
      const text = texts.en[name];
      // A text may be a function of the most values a page holds.
      assert.ok(typeof text === 'string' || (typeof text === 'function' && text(64).includes('64')), `${path}: ${name}`);
    }
  }
});

test('the refusals read as the library words them', () => {
  const word = "'x'";
  assert.equal(texts.en.refused({ refused: 'notInteger', value: 2, word }), "value 2: not an integer: 'x'");
  assert.equal(texts.en.refused({ refused: 'outOfRange', value: 1, word, least: -2, most: 1 }),
    "value 1: out of this page's range, -2 to 1: 'x'");
  assert.equal(texts.en.refused({ refused: 'tooMany', value: 65, most: 64 }),
    'value 65: too many values for a page (more than 64)');
  assert.equal(texts.fr.refused({ refused: 'tooMany', value: 65, most: 64 }),
    'valeur 65\u202f: trop de valeurs pour une page (plus de 64)');
  assert.equal(texts.en.refused({ refused: 'notInteger', value: 1, word: "'\u0663'" }), "value 1: not an integer: '\u0663'");
  assert.equal(texts.fr.refused({ refused: 'notInteger', value: 2, word }), "valeur 2\u202f: pas un entier\u202f: 'x'");
});

test('the language follows the browser', () => {
  const cases = [[['fr-FR', 'en'], 'fr'], [['fr'], 'fr'], [['FR-ca'], 'fr'], [['en-GB', 'fr'], 'en'],
    [['fra'], 'fr'], [['ef-fr'], 'en'], [[], 'en'], [undefined, 'en'], [['de'], 'en']];
  for (const [languages, lang] of cases) assert.equal(preferred(languages), lang, String(languages));
});

// The first sentence of a sort: an empty table's says what the sort does
// with none; any other names its values.
test('the first sentence', () => {
  for (const t of [texts.en, texts.fr]) {
    for (const start of [t.startMerge, t.startInsertion]) {
      for (const n of [1, 2, 64]) assert.ok(start(n).includes(`(A, ${n})`) && start(n).includes(t.values(n)), start(n));
      assert.ok(!start(0).includes(t.values(0)), start(0));
    }
    assert.ok(t.startMerge(0).includes('Sous Tri fusion') && t.startMerge(0).includes('Tri fusion'));
  }
});

// The last step's word on equal values, as the letters show it: this merge
// sort reverses them, by its rule on equal heads, and says so; the insertion
// sort keeps them, by its strict comparison, the key moving down and A[j]
// up; an order neither kept nor reversed is only said.
test('what became of equal values, and why', () => {
  const cases = [
    [texts.en, [/reverse order \(b before a\)/, /reverses the order of equal values/, /not stable/],
      [/kept their order/, /is stable/, /key moves down past A\[j\], and A\[j\] up/], /did not keep their order/],
    [texts.fr, [/ordre inverse \(b avant a\)/, /inverse donc l’ordre des valeurs égales/, /n’est pas stable/],
      [/ont gardé leur ordre/, /est stable/, /la clé ne descend sous A\[j\], et A\[j\] ne monte/], /n’ont pas gardé leur ordre/],
  ];
  for (const [t, reversed, kept, mixed] of cases) {
    for (const said of reversed) assert.match(t.stability(true, 'reversed'), said);
    for (const said of kept) assert.match(t.stability(false, 'kept'), said);
    assert.doesNotMatch(t.stability(false, 'kept'), /(moves up|passe au-dessus)/);
    assert.doesNotMatch(t.stability(true, 'kept'), reversed[2]);
    for (const merge of [true, false]) assert.match(t.stability(merge, 'mixed'), mixed);
    assert.doesNotMatch(t.whyEqualEnd(true), /may change|peuvent changer|kept it|l’ont gardé/);
    assert.match(t.whyEqualEnd(true), reversed[1]);
  }
});
// French typography, in every French text, each function called on both
// sides of its choices: a narrow no-break space before ; : ? ! and inside
// « », never a plain space or none; no line break inside k − 1.
test('French typography in every French text', () => {
  const variants = (value) => {
    if (typeof value !== 'function') return [value];
    const args = [[3, 5, 7, 9], [true, 1, 7, 9], [false, 0, 2, 9], [1, true, 1, 1], [0, false, 0, 0]];
    return args.map((a) => {
      try {
        return value(...a.slice(0, value.length));
      } catch {
        return '';
      }
    }).filter((v) => typeof v === 'string');
  };
  const faults = [];
  for (const [key, value] of Object.entries(texts.fr)) {
    if (key === 'lang' || key === 'countNames') continue;
    for (const text of variants(value)) {
      // The code quoted keeps its own colons: sousTriFusion(A, 0, 7) has none.
      if (/(^|[^\u202f])[;?!]|[^\u202f]:(?!\d)|« | »|«(?!\u202f)|(?<!\u202f)»/.test(text.replace(/https?:\/\/\S+/g, ''))) {
        faults.push(`${key}: ${text}`);
      }
      if (/[\w)] − | − [\w(]/.test(text)) faults.push(`${key}, a break may part k − 1: ${text}`);
    }
  }
  assert.deepEqual(faults, []);
});
