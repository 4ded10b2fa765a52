// The pages' link in node: read in any order, written in one, and read back
// as written, whatever the values hold; its set of exercises read field by
// field, and the fields a page cannot use said, in both languages.
//   node link.test.mjs
import assert from 'node:assert/strict';
import test from 'node:test';
import { load } from '../scripts.mjs';

const TrisLink = load('player/shared/link.js');
const { texts } = load('player/shared/text.js');

const none = { sort: null, values: null, step: null, by: null, example: null, seed: null, exercise: null, mode: null, set: null,
  count: null, sizes: null, own: null, id: null, lesson: null };

// The third column: whether the link gives more than the step and "Step
// by", which the player follows alone.
test('fields are read in any order, each optional', () => {
  const cases = [
    ['#sort=merge&values=3,2,5,1,4&step=10', { ...none, sort: 'merge', values: '3,2,5,1,4', step: '10' }, true],
    ['#step=4&values=2,1&sort=insertion', { ...none, sort: 'insertion', values: '2,1', step: '4' }, true],
    ['#values=3%2C%202', { ...none, values: '3, 2' }, true],
    ['#sort=merge', { ...none, sort: 'merge' }, true],
    ['#values=', { ...none, values: '' }, true],
    ['#seed=4&example=few&by=key&values=1&sort=insertion&step=2',
      { ...none, sort: 'insertion', values: '1', step: '2', by: 'key', example: 'few', seed: '4' }, true],
    ['#set=9&mode=test&step=1&exercise=mixed', { ...none, step: '1', exercise: 'mixed', mode: 'test', set: '9' }, true],
    ['#example=few&seed=12', { ...none, example: 'few', seed: '12' }, true],
    ['#step=3&seed=x', { ...none, step: '3', seed: 'x' }, true],
    ['#set=', { ...none, set: '' }, true],
    ['#step=10', { ...none, step: '10' }, false],
    ['#step=10&by=key', { ...none, step: '10', by: 'key' }, false],
    ['#by=key', { ...none, by: 'key' }, false],
    ['step=3', { ...none, step: '3' }, false],
    ['', none, false],
  ];
  for (const [hash, link, table] of cases) {
    assert.deepEqual(TrisLink.read(hash), link, hash);
    assert.equal(TrisLink.beyondStep(TrisLink.read(hash)), table, hash);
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

// The lesson's stop, by its sort and key, last, on either page; a link
// that gives it gives more than the step.
test("either page keeps the lesson's stop last, when one is shown", () => {
  const exercises = { exercise: 'afterMerge', mode: 'test', set: 42 };
  assert.equal(TrisLink.write({ step: 3, by: 'every', lesson: 'merge.equal' }), '#step=3&lesson=merge.equal');
  assert.equal(TrisLink.write({ step: 3, by: 'call', ...exercises, lesson: 'insertion.best' }),
    '#step=3&by=call&exercise=afterMerge&mode=test&set=42&lesson=insertion.best');
  assert.equal(TrisLink.write({ sort: 'merge', values: '3,2', step: 0, by: 'every', example: 'random', seed: 7, lesson: 'merge.split' }),
    '#sort=merge&values=3,2&step=0&by=every&example=random&seed=7&lesson=merge.split');
  assert.equal(TrisLink.write({ step: 3, by: 'every', lesson: null }), '#step=3');
  assert.deepEqual(TrisLink.read('#lesson=merge.rule&step=23'), { ...none, step: '23', lesson: 'merge.rule' });
  assert.equal(TrisLink.beyondStep(TrisLink.read('#step=23&lesson=merge.rule')), true);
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

// Each field of a set on its own: a set is named by any of them, the others
// left to the page; a field the page cannot use is listed, whatever the
// others hold.
test('the set of exercises a link names, field by field', () => {
  const kinds = ['mixed', 'afterMerge', 'comparisons'];
  const set = (kind, mode, seed, ...problems) => ({ given: true, kind, mode, seed, problems });
  const cases = [
    ['', { given: false, kind: null, mode: null, seed: null, problems: [] }],
    ['#sort=merge&values=2,1&step=3&seed=9', { given: false, kind: null, mode: null, seed: null, problems: [] }],
    ['#exercise=mixed&mode=test&set=42', set('mixed', 'test', 42)],
    ['#set=4294967295&mode=training&exercise=comparisons', set('comparisons', 'training', 2 ** 32 - 1)],
    ['#set=0', set(null, null, 0)],
    ['#mode=test', set(null, 'test', null)],
    ['#exercise=afterMerge', set('afterMerge', null, null)],
    ['#exercise=mixed&mode=test&set=abc', set('mixed', 'test', null, { field: 'set', text: 'abc' })],
    ['#set=99999999999', set(null, null, null, { field: 'set', text: '99999999999' })],
    ['#set=4294967296', set(null, null, null, { field: 'set', text: '4294967296' })],
    ['#set=-1&exercise=mixed', set('mixed', null, null, { field: 'set', text: '-1' })],
    ['#set=', set(null, null, null, { field: 'set', text: '' })],
    ['#set=4%202', set(null, null, null, { field: 'set', text: '4 2' })],
    ['#exercise=bogus&mode=test&set=42', set(null, 'test', 42, { field: 'exercise', text: 'bogus' })],
    ['#exercise=leastMoves&set=42', set(null, null, 42, { field: 'exercise', text: 'leastMoves' })],
    ['#exercise=&set=42', set(null, null, 42, { field: 'exercise', text: '' })],
    ['#exercise=mixed&mode=exam&set=42', set('mixed', null, 42, { field: 'mode', text: 'exam' })],
    ['#mode=Test', set(null, null, null, { field: 'mode', text: 'Test' })],
    ['#set=x&mode=y&exercise=z', set(null, null, null, { field: 'exercise', text: 'z' }, { field: 'mode', text: 'y' },
      { field: 'set', text: 'x' })],
  ];
  for (const [hash, named] of cases) assert.deepEqual(TrisLink.exerciseSet(TrisLink.read(hash), kinds), named, hash);
});

// The alert's lines: one a field, in the link's order of fields whatever
// order they were found in, each naming the field's text as given; French
// with its no-break spaces, none of them a plain space.
test('the fields a page cannot use, in words', () => {
  const refusal = { refused: 'notInteger', value: 2, word: "'x'" };
  const problems = [{ field: 'set', text: 'abc' }, { field: 'seed', text: '4294967296', used: 0 },
    { field: 'by', text: 'key', merge: true }, { field: 'mode', text: 'exam' }, { field: 'example', text: 'weird' },
    { field: 'step', text: 'x', last: 16, past: false }, { field: 'values', refusal }, { field: 'exercise', text: 'bogus' },
    { field: 'sort', text: 'quick' }];
  for (const t of [texts.en, texts.fr]) {
    const lines = TrisLink.problemsText(t, problems).split('\n');
    assert.deepEqual(lines, [t.badSort('quick'), t.refused(refusal), t.badStep('x', 16), t.badBy('key', true),
      t.badExample('weird'), t.badSeed('4294967296', 0), t.badExercise('bogus'), t.badMode('exam'), t.badSet('abc')]);
    const [open, close] = t.lang === 'fr' ? ['«\u202f', '\u202f»'] : ['“', '”'];
    for (const p of problems.filter((q) => q.text !== undefined)) {
      assert.ok(TrisLink.problemText(t, p).includes(`${open}${p.text}${close}`), `${t.lang} ${p.field}`);
    }
    assert.equal(TrisLink.problemsText(t, [problems[1]]), t.badSeed('4294967296', 0), 'one field: its line alone');
    assert.equal(TrisLink.problemsText(t, []), '');
  }
  assert.equal(TrisLink.problemText(texts.en, { field: 'step', text: '40', last: 16, past: true }), texts.en.stepPast('40', 16));
  assert.notEqual(texts.en.stepPast('40', 16), texts.en.badStep('40', 16));
  assert.notEqual(texts.en.badBy('key', true), texts.en.badBy('key', false));
  assert.match(texts.en.badSeed('x', 0), /\b0\b/);
  for (const p of [...problems, { field: 'step', text: '40', last: 16, past: true }]) {
    const line = TrisLink.problemText(texts.fr, p);
    assert.doesNotMatch(line, / [:;?!»]|« /, `${p.field}: a plain space in French: ${line}`);
    assert.doesNotMatch(line, /[^\u202f][:;](?!\d)|[^\u202f][;?!]/, `${p.field}: no no-break space: ${line}`);
  }
});

// What each line says, word for word: the text given, the range a step
// may take for the table shown, the sort a Step by is refused for, and what
// the page uses instead.
test('the fields a page cannot use: what each line says', () => {
  const cases = [
    [{ field: 'step', text: 'x', last: 16, past: false }, 'step “x” in the link: a whole number from 0 to 16; the first step is shown'],
    [{ field: 'step', text: '40', last: 9, past: true }, 'step “40” in the link: a whole number from 0 to 9; the last step is shown'],
    [{ field: 'by', text: 'call', merge: false },
      'Step by “call” in the link: not a choice for the insertion sort; Step by is set to every step'],
    [{ field: 'seed', text: '4294967296', used: 0 },
      'seed “4294967296” in the link: a whole number from 0 to 4294967295; seed 0 is used'],
    [{ field: 'sort', text: 'quick' }, 'unknown sort “quick” in the link (merge or insertion): the merge sort is shown'],
    [{ field: 'set', text: '-1' },
      'set “-1” in the link: a whole number from 0 to 4294967295; no set of questions is opened from the link'],
  ];
  for (const [problem, said] of cases) assert.equal(TrisLink.problemText(texts.en, problem), said);
  assert.equal(TrisLink.problemText(texts.fr, cases[0][0]),
    'étape «\u202fx\u202f» dans le lien\u202f: un entier de 0 à 16\u202f; la première étape est montrée');
});

// A set made for a class: several kinds, a count and sizes of its own,
// written after the set's other fields and read back; each field out of
// range named, as the link's other fields are, in both languages.
test("a set's kinds, count of questions and tables' sizes", () => {
  const kinds = ['mixed', 'afterMerge', 'comparisons', 'nextCall'];
  const written = TrisLink.write({ step: 0, by: 'every', exercise: 'afterMerge,nextCall', mode: 'test', set: 7, count: 12, sizes: '5-8' });
  assert.equal(written, '#step=0&exercise=afterMerge,nextCall&mode=test&set=7&count=12&sizes=5-8');
  const read = TrisLink.read(written);
  assert.deepEqual(TrisLink.exerciseSet(read, kinds),
    { given: true, kind: 'afterMerge,nextCall', mode: 'test', seed: 7, problems: [] });
  assert.deepEqual(TrisLink.setOptions(read), { given: true, count: 12, sizes: { least: 5, most: 8 }, own: false, id: false, problems: [] });
  assert.equal(TrisLink.write({ step: 0, by: 'every', exercise: 'mixed', mode: 'test', set: 7 }), '#step=0&exercise=mixed&mode=test&set=7',
    'the usual count and sizes are not written');
  assert.deepEqual(TrisLink.setOptions(TrisLink.read('#exercise=mixed&mode=test&set=7')),
    { given: false, count: null, sizes: null, own: false, id: false, problems: [] });

  // Each learner's own tables: after the set's other fields, only with a set.
  assert.equal(TrisLink.write({ step: 3, by: 'every', exercise: 'mixed', mode: 'test', set: 7, count: 12, own: '1' }),
    '#step=3&exercise=mixed&mode=test&set=7&count=12&own=1');
  assert.equal(TrisLink.write({ step: 3, by: 'every', own: '1' }), '#step=3');
  // And each learner's identifier asked, last.
  assert.equal(TrisLink.write({ step: 3, by: 'every', exercise: 'mixed', mode: 'test', set: 7, own: '1', id: '1' }),
    '#step=3&exercise=mixed&mode=test&set=7&own=1&id=1');
  for (const field of ['own', 'id']) {
    for (const [hash, on, refused] of [['#exercise=mixed&set=7&F=1', true, []], ['#F=1', true, []], ['#F=0', false, []],
      ['#set=7', false, []], ['#F=yes', false, [field]], ['#F=', false, [field]], ['#F=01', false, [field]]]) {
      const options = TrisLink.setOptions(TrisLink.read(hash.replace('F', field)));
      assert.deepEqual([options[field], options.problems.map((p) => p.field), options.given], [on, refused, hash !== '#set=7'],
        `${field}: ${hash}`);
    }
  }
  assert.equal(TrisLink.problemText(texts.en, { field: 'own', text: 'yes' }),
    'own “yes” in the link: 1 or 0 only; no set of questions is opened from the link');
  assert.equal(TrisLink.problemText(texts.en, { field: 'id', text: '2' }),
    'id “2” in the link: 1 or 0 only; no set of questions is opened from the link');

  // [fragment, kinds named or null, count, sizes, fields refused]
  const cases = [
    ['#exercise=comparisons,afterMerge&count=5&sizes=4-12', 'comparisons,afterMerge', 5, { least: 4, most: 12 }, []],
    ['#count=20&sizes=6', null, 20, { least: 6, most: 6 }, []],
    ['#sizes=12-12', null, null, { least: 12, most: 12 }, []],
    ['#count=05', null, 5, null, []],
    ['#count=4', null, null, null, ['count']],
    ['#count=21', null, null, null, ['count']],
    ['#count=', null, null, null, ['count']],
    ['#count=1e1', null, null, null, ['count']],
    ['#count=-5', null, null, null, ['count']],
    ['#count=10.0', null, null, null, ['count']],
    ['#sizes=3-8', null, null, null, ['sizes']],
    ['#sizes=4-13', null, null, null, ['sizes']],
    ['#sizes=8-5', null, null, null, ['sizes']],
    ['#sizes=3', null, null, null, ['sizes']],
    ['#sizes=5-', null, null, null, ['sizes']],
    ['#sizes=5-8-9', null, null, null, ['sizes']],
    ['#sizes=', null, null, null, ['sizes']],
    ['#count=50&sizes=1-99', null, null, null, ['count', 'sizes']],
    ['#exercise=afterMerge,afterMerge', null, null, null, ['exercise']],
    ['#exercise=afterMerge,mixed', null, null, null, ['exercise']],
    ['#exercise=afterMerge,leastMoves', null, null, null, ['exercise']],
    ['#exercise=afterMerge,', null, null, null, ['exercise']],
  ];
  for (const [hash, kind, count, sizes, refused] of cases) {
    const link = TrisLink.read(hash);
    const set = TrisLink.exerciseSet(link, kinds);
    const options = TrisLink.setOptions(link);
    assert.deepEqual([set.kind, options.count, options.sizes], [kind, count, sizes], hash);
    const problems = [...set.problems, ...options.problems];
    assert.deepEqual(problems.map((p) => p.field), refused, hash);
    for (const t of [texts.en, texts.fr]) {
      for (const p of problems) {
        const line = TrisLink.problemText(t, p);
        assert.ok(line.includes(p.field === 'exercise' ? t.badExercise(p.text) : `${p.text}`), `${t.lang} ${hash}: ${line}`);
        if (p.field !== 'exercise') assert.match(line, t.lang === 'fr' ? /de 4 à 12|de 5 à 20/ : /from 4 to 12|from 5 to 20/, line);
      }
    }
  }
  assert.equal(TrisLink.problemsText(texts.en, [{ field: 'sizes', text: '3-8' }, { field: 'count', text: '4' },
    { field: 'set', text: 'x' }]).split('\n').map((line) => line.split(' ')[0]).join(' '), 'set count sizes',
  'in the order of the link\'s fields');
  assert.equal(TrisLink.problemText(texts.fr, { field: 'count', text: '4' }),
    'nombre «\u202f4\u202f» dans le lien\u202f: un nombre entier de questions de 5 à 20\u202f; aucune série de questions n’est ouverte à partir du lien');
});
