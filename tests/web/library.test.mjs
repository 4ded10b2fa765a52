// The page's calls of the library, in node, with a stand-in for the
// library compiled to WebAssembly: what each call returns, and that every
// block of memory it takes is given back, also when memory runs out.
//   node library.test.mjs
import assert from 'node:assert/strict';
import test from 'node:test';
import { load } from '../scripts.mjs';

const TrisLibrary = load('web/library.js');

// A library whose memory is a map of blocks; failAt makes the n-th malloc
// fail, and output what its sorts return for a text and a sort.
function standIn(output, failAt = 0) {
  const blocks = new Map();
  let next = 8;
  let mallocs = 0;
  const malloc = (text) => {
    mallocs += 1;
    if (mallocs === failAt) return 0;
    next += 8;
    blocks.set(next, text);
    return next;
  };
  const sorted = (input, insertion) => {
    const text = output(blocks.get(input), insertion ? 'insertion' : 'merge');
    return text === null ? 0 : malloc(text);
  };
  return {
    blocks,
    lengthBytesUTF8: (text) => Buffer.byteLength(text),
    _malloc: () => malloc(''),
    stringToUTF8: (text, at) => blocks.set(at, text),
    UTF8ToString: (at) => blocks.get(at),
    _free: (at) => {
      assert.ok(blocks.has(at), `a block freed twice or never taken: ${at}`);
      blocks.delete(at);
    },
    _trisSteps: sorted,
    _trisCounts: sorted,
    _trisMistakeSteps: (input, name) => {
      const text = output(blocks.get(input), blocks.get(name));
      return text === null ? 0 : malloc(text);
    },
  };
}

const steps = (text, sort) => `{"event":"start","sort":"${sort}","values":[${text.split(' ').join(',')}]}\n{"event":"end"}\n`;

test('the steps and the values, or the refusal', () => {
  const m = standIn(steps);
  const library = TrisLibrary.wrap(m);
  assert.deepEqual(library.steps('3 -2 5', 'insertion'), { steps: steps('3 -2 5', 'insertion'), values: ['3', '-2', '5'] });
  assert.equal(m.blocks.size, 0);
  const refused = TrisLibrary.wrap(standIn(() => '{"refused":"notInteger","value":1,"word":"\'x\'"}'));
  assert.deepEqual(refused.steps('x', 'merge'), { refusal: { refused: 'notInteger', value: 1, word: "'x'" } });
});

test('the counts', () => {
  const m = standIn((text, sort) => `{"event":"end","counts":{"comparisons":${sort === 'merge' ? 1 : 2}}}`);
  assert.deepEqual(TrisLibrary.wrap(m).counts('2 1', 'merge'), { comparisons: 1 });
  assert.deepEqual(TrisLibrary.wrap(m).counts('2 1', 'insertion'), { comparisons: 2 });
  assert.equal(m.blocks.size, 0);
});

test("a mistake's steps, its name handed over as a string", () => {
  const m = standIn((text, name) => `{"event":"start","mistake":"${name}","sort":"merge","values":[${text}]}\n`);
  assert.deepEqual(TrisLibrary.wrap(m).mistakeSteps('4', 'stable-merge'),
    { steps: '{"event":"start","mistake":"stable-merge","sort":"merge","values":[4]}\n', values: ['4'] });
  assert.equal(m.blocks.size, 0);
  for (const failAt of [1, 2, 3]) {
    const failing = standIn((text, name) => `{"event":"start","mistake":"${name}","values":[]}`, failAt);
    assert.throws(() => TrisLibrary.wrap(failing).mistakeSteps('', 'swap-down'), /out of memory/, `malloc ${failAt} fails`);
    assert.equal(failing.blocks.size, 0, `malloc ${failAt} fails: nothing kept`);
  }
});

test('memory that runs out is an error, and every block is given back', () => {
  for (const failAt of [1, 2]) {
    const m = standIn(steps, failAt);
    assert.throws(() => TrisLibrary.wrap(m).steps('1 2', 'merge'), /out of memory/, `malloc ${failAt} fails`);
    assert.equal(m.blocks.size, 0, `malloc ${failAt} fails: nothing kept`);
  }
  const m = standIn(() => null);
  assert.throws(() => TrisLibrary.wrap(m).counts('1', 'merge'), /out of memory/);
  assert.equal(m.blocks.size, 0);
});
