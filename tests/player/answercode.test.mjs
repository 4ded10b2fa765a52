// The answer code in node: every kind and mode written and read back, the
// same answers always the same code, any one character changed or two
// swapped refused by the check, a code of a later version said to be one,
// names of every sort kept, and ten questions in under 200 characters.
//   node --harmony-json-parse-with-source answercode.test.mjs TRIS_EXPLAIN LISTING_JS
import assert from 'node:assert/strict';
import test from 'node:test';
import { native } from './answers.mjs';
import { load } from '../scripts.mjs';

const C = load('player/class/answercode.js');
const X = load('player/exercises/exercises.js');
const [explain, listing] = process.argv.slice(2);
const { source, answerOf, wrongOf } = native(explain, listing);

const alphabet = '0123456789ABCDEFGHJKMNPQRSTVWXYZ';
const symbols = (code) => [...code.replace(/-/g, '')].map((c) => alphabet.indexOf(c));
// A code of the symbols given (the version and the bits), with the length
// and the check the format documents: the count of symbols L as L mod 31 +
// 1; the sum of each symbol's value times its place from 1, modulo 1021, in
// two symbols.
const withCheck = (payload) => {
  const body = [...payload, ((payload.length + 3) % 31) + 1];
  const check = body.reduce((sum, v, k) => (sum + v * (k + 1)) % 1021, 0);
  return [...body, check >> 5, check & 31].map((v) => alphabet[v]).join('');
};

const names = ['Ana', 'Zoé Ñúñez-Łukasiewicz', 'Ольга', '李小龍', 'Ⅻ 🦊 家族', '"Bob", the “quoted”', "O'Brien, Jr.",
  '=HYPERLINK("x")', '+33 6 12', '-1', '@sum', 'Anne\nMarie', 'e\u0301cole', 'مريم', 'x'.repeat(80)];

// A round of each kind and mode, answered right and wrong in turn, each
// answer as the exercises read it.
function answered(kind, mode, seed) {
  const round = new X.Round(kind, mode, seed, source);
  const count = mode === 'test' ? X.questionsInTest : 4;
  for (let k = 0; k < count; ++k) {
    const ex = round.exercise;
    const given = k % 3 === 1 ? wrongOf(ex) ?? answerOf(ex) : answerOf(ex);
    assert.ok(!round.check(given).refused, `${kind}: ${given}`);
    if (mode === 'training') round.next();
  }
  return round;
}

test('every kind and mode, written and read back, grades as it was graded', () => {
  for (const kind of ['mixed', ...X.offered(source)]) {
    for (const mode of ['training', 'test']) {
      const seed = 1000 + X.kinds.indexOf(kind) * 7 + mode.length;
      const round = answered(kind, mode, seed);
      for (const name of [names[kind.length % names.length], names[(kind.length + mode.length) % names.length]]) {
        const answers = round.answers.map(({ exercise, verdict }) => C.answerOf(exercise, verdict.given));
        const code = C.write({ kind, mode, seed }, name, answers);
        assert.match(code, /^[0-9A-Z]{1,10}(-[0-9A-Z]{1,10})*$/, code);
        assert.equal(C.write({ kind, mode, seed }, name, answers), code, 'the same answers, the same code');
        const back = C.read(code);
        assert.deepEqual(back.set, { version: 1, kind, mode, seed, own: false }, `${kind} ${mode}`);
        assert.equal(back.name, C.normalName(name));
        assert.equal(back.answers.length, round.answers.length);
        round.answers.forEach(({ exercise, verdict }, k) => {
          const given = C.givenOf(exercise, back.answers[k]);
          assert.equal(given, verdict.given, `${kind} ${mode} answer ${k + 1}`);
          assert.deepEqual(X.grade(exercise, given), verdict);
        });
      }
      if (mode === 'test') {
        const typical = C.write({ kind, mode, seed }, 'Marie-Hélène Dupont',
          round.answers.map(({ exercise, verdict }) => C.answerOf(exercise, verdict.given)));
        assert.ok(typical.length < 200, `${kind}: ten answers in ${typical.length} characters`);
      }
    }
  }
});

// Codes written by the pages of today, one a kind (a Test, set 4242, Ana,
// no answer yet): each kind's id in them never changes, whatever kinds come
// later.
test('the codes of today read as they were written, each kind by its id', () => {
  const today = [['mixed', '1101J44000-0C3M1W30PG-B'], ['afterMerge', '1111J44000-0C3M1W30PG-E'],
    ['comparisons', '1121J44000-0C3M1W30PG-H'], ['nextCall', '1131J44000-0C3M1W30PG-M'],
    ['whichSort', '1141J44000-0C3M1W30PG-Q'], ['equalEnd', '1151J44000-0C3M1W30PG-T'],
    ['leastMoves', '1161J44000-0C3M1W30PG-X'], ['findMistake', '1171J44000-0C3M1W30PH-0'],
    ['afterMerge,findMistake', '12171J4400-00C3M1W30Q-NM']];
  for (const [kind, code] of today) {
    assert.deepEqual(C.read(code).set, { version: 1, kind, mode: 'test', seed: 4242, own: false }, code);
    assert.equal(C.read(code).name, 'Ana');
    assert.equal(C.write({ kind, mode: 'test', seed: 4242 }, 'Ana', []), code, kind);
  }
  // Every kind has its code.
  assert.deepEqual([...X.kinds].sort(), today.slice(1, -1).map(([kind]) => kind).sort());
});

test('the answers of every form, the settings and the names come back as they were', () => {
  const set = { kind: 'afterMerge', mode: 'test', seed: 4294967295 };
  const forms = [{ text: '0' }, { text: '-0' }, { text: '007' }, { text: '1 2 3' }, { text: '-5 0 7' },
    { text: '99999999999999999999 -99999999999999999999' }, { text: '1  2' }, { text: ' 1' }, { text: '' },
    { text: 'c b a' }, { text: 'cba' }, { text: 'sousTriFusion(A, 3, 12)' }, { text: 'Ωmega 3-4 ⅓ 🦊' }, { choice: 0 },
    { choice: 3 }, { choice: 4000 }, {}];
  const back = C.read(C.write(set, 'Ana', forms));
  assert.deepEqual(back.answers, forms.map((f) => (f.text === undefined && f.choice === undefined ? { none: true } : f)));
  for (const name of names) assert.equal(C.read(C.write(set, name, [])).name, C.normalName(name), name);
  assert.equal(C.normalName('  Ana \t  Lee\r\n  Bo  '), 'Ana Lee\nBo');
  assert.equal(C.normalName('e\u0301'), '\u00e9');
  assert.equal(C.normalName('x'.repeat(90)).length, 80);
  const settings = [{ own: true }, { page: 123456789 }, { started: 3 }, { questions: 20 }, { sizes: [4, 12] },
    { tables: [['3', '-2', '5'], ['1', '1', '30', '12']] }, { own: true, page: 0, started: 1, questions: 5, sizes: [6, 6] },
    { kind: 'nextCall,equalEnd' }, { kind: 'leastMoves,afterMerge,comparisons,whichSort' }];
  const codes = new Set([C.write(set, 'Ana', [])]);
  for (const more of settings) {
    const code = C.write({ ...set, ...more }, 'Ana', []);
    codes.add(code);
    assert.deepEqual(C.read(code).set, { version: 1, ...set, own: false, ...more });
  }
  assert.equal(codes.size, settings.length + 1, 'each setting makes another code');
  assert.notEqual(C.write(set, 'Ana', []), C.write(set, 'ana', []), 'the name as typed');
  assert.equal(C.setKey(C.read(C.write({ ...set, started: 2 }, 'A', [])).set), C.setKey(C.read(C.write(set, 'B', [])).set),
    'how many times it was started is not the set');
  assert.notEqual(C.setKey({ ...set, own: true }), C.setKey(set));
});

test('no code for a kind or a mode that has no id: the page is told, no code of another set written', () => {
  for (const set of [{ kind: 'nope', mode: 'test' }, { kind: 'afterMerge,nope', mode: 'test' }, { kind: 'comparisons', mode: 'exam' },
    { kind: 'nope', mode: 'exam' }]) {
    assert.throws(() => C.write({ ...set, seed: 7 }, 'Ana', []), /no code for a set of kind/, JSON.stringify(set));
  }
  // The code points at the edges of those a name may hold, and every
  // digit, kept.
  for (const name of ['\u{10FFFF}x', 'a\u{D7FF}\u{E000}b', 'Bo 1999']) {
    assert.equal(C.read(C.write({ kind: 'comparisons', mode: 'test', seed: 7 }, name, [])).name, C.normalName(name));
  }
});

test('one character changed, left out, typed twice, or two swapped, is refused', () => {
  const round = answered('mixed', 'test', 2718);
  const codes = [C.write({ kind: 'mixed', mode: 'test', seed: 2718 }, 'Zoé', round.answers.map(({ exercise, verdict }) =>
    C.answerOf(exercise, verdict.given))), C.write({ kind: 'comparisons', mode: 'training', seed: 0, own: true }, 'B', [])];
  for (const code of codes) {
    const plain = code.replace(/-/g, '');
    for (const variant of [code, plain, code.toLowerCase(), ` ${plain.slice(0, 7)}\n ${plain.slice(7)} `,
      plain.replace(/0/g, 'O').replace(/1/g, 'l')]) {
      assert.deepEqual(C.read(variant), C.read(code), variant);
    }
    let changed = 0;
    for (let k = 0; k < plain.length; ++k) {
      for (const c of alphabet) {
        if (c === plain[k]) continue;
        assert.deepEqual(C.read(plain.slice(0, k) + c + plain.slice(k + 1)), { refused: 'check' }, `${k}: ${c}`);
        changed += 1;
      }
      for (const c of ['U', '*', '_', 'é', '0\u0301']) {
        assert.equal(C.read(plain.slice(0, k) + c + plain.slice(k + 1)).refused, 'character', `${k}: ${c}`);
      }
      if (k + 1 < plain.length && plain[k] !== plain[k + 1]) {
        const swapped = plain.slice(0, k) + plain[k + 1] + plain[k] + plain.slice(k + 2);
        assert.deepEqual(C.read(swapped), { refused: 'check' }, `swapped at ${k}`);
      }
      // One dropped or doubled: refused, whatever the reason.
      assert.ok(C.read(plain.slice(0, k) + plain.slice(k + 1)).refused, `dropped at ${k}`);
      assert.ok(C.read(plain.slice(0, k) + plain[k] + plain.slice(k)).refused, `doubled at ${k}`);
    }
    assert.equal(changed, plain.length * 31);
  }
  // Over many codes, a symbol left out or typed twice anywhere before the
  // length, where the check alone would now and then miss one.
  // (Long codes: in a short one the check alone catches them all.)
  for (let n = 0; n < 30; ++n) {
    const answers = Array.from({ length: 10 }, (_, k) => ({ text: Array.from({ length: 12 }, (_, j) => String((n * 7 + k * 5 + j * 3) % 30 + 1)).join(' ') }));
    const plain = C.write({ kind: 'afterMerge', mode: 'test', seed: n }, `Learner ${n}`, answers).replace(/-/g, '');
    for (let k = 0; k < plain.length - 3; ++k) {
      assert.equal(C.read(plain.slice(0, k) + plain.slice(k + 1)).refused, 'check', `${plain} dropped at ${k}`);
      assert.equal(C.read(plain.slice(0, k) + plain[k] + plain.slice(k)).refused, 'check', `${plain} doubled at ${k}`);
    }
  }
  for (const [text, refused] of [['', 'empty'], ['  - ', 'empty'], ['1A2', 'length'], ['1'.repeat(1001), 'length'],
    ['https://x/', 'character']]) {
    assert.equal(C.read(text).refused, refused, text);
  }
});

// A code, checked as it should be, that asks for a set no link can give
// (thousands of questions, tables of any length) is no code: the teacher's
// page would make that set to grade it.
test('settings beyond what a link gives are refused', () => {
  const set = { kind: 'comparisons', mode: 'test', seed: 42 };
  for (const more of [{ questions: 4 }, { questions: 21 }, { questions: 2 ** 40 }, { sizes: [3, 12] }, { sizes: [4, 13] },
    { sizes: [9, 5] }, { sizes: [-4, 5000] }, { started: 0 }, { started: -1 }]) {
    assert.deepEqual(C.read(C.write({ ...set, ...more }, 'Ana', [])), { refused: 'unreadable' }, JSON.stringify(more));
  }
  for (const more of [{ questions: 5 }, { questions: 20 }, { sizes: [4, 4] }, { sizes: [12, 12] }, { started: 1 }]) {
    assert.deepEqual(C.read(C.write({ ...set, ...more }, 'Ana', [])).set, { version: 1, ...set, own: false, ...more });
  }
});

test('a code of a later version, or of a kind or setting added later, says so', () => {
  const code = C.write({ kind: 'comparisons', mode: 'test', seed: 42 }, 'Ana', [{ text: '12' }]);
  const body = symbols(code).slice(0, -3);
  assert.deepEqual(C.read(withCheck(body)), C.read(code), 'the length and the check as documented');
  for (const version of [2, 3, 31]) assert.deepEqual(C.read(withCheck([version, ...body.slice(1)])), { refused: 'later', version });
  assert.equal(C.read(withCheck([0, ...body.slice(1)])).refused, 'later');
  // The kind is the first 4 bits after the version, then a bit saying no
  // more follow: 15, a kind no page has yet.
  assert.deepEqual(C.read(withCheck([1, 15, ...body.slice(2)])), { refused: 'later', version: 1 });
  // Bits that are no code, yet check: refused as such.
  assert.equal(C.read(withCheck([1, ...body.slice(1, -3)])).refused, 'unreadable');
  assert.equal(C.read(withCheck([1, ...body.slice(1), 31])).refused, 'unreadable');
});

// A learner's identifier is a setting of its own: a code without one is as
// codes were before there were identifiers (this one was written then), and
// one with one reads back whatever script it is in.
test("a learner's identifier, kept in the code, and codes without one as they were", () => {
  const set = { kind: 'mixed', mode: 'test', seed: 2718, started: 2, own: true };
  const answers = [{ text: '1 2 3' }, { choice: 2 }, {}, { text: 'c b a' }];
  const back = [...answers.slice(0, 2), { none: true }, answers[3]];
  const before = '1101YM2000-840C4GC7VN-7VXKG12SKR-A8783W3AZ2';
  assert.equal(C.write(set, 'Zoé', answers), before);
  assert.equal(C.write(set, 'Zoé', answers, '  '), before, 'spaces are no identifier');
  assert.deepEqual(C.read(before), { set: { version: 1, ...set }, name: 'Zoé', answers: back, id: '' });
  for (const [typed, kept] of [['20231234', '20231234'], [' 2023 1234\n', '20231234'], ['ana.lopez@univ-lyon.fr', 'ana.lopez@univ-lyon.fr'],
    ['Zoë@école.fr', 'Zoë@école.fr'], ['e\u0301tu-42', '\u00e9tu-42'], ['李@例え.jp', '李@例え.jp'], ['=1+1', '=1+1'],
    ['x'.repeat(90), 'x'.repeat(80)]]) {
    assert.equal(C.normalId(typed), kept, typed);
    const code = C.write(set, 'Zoé', answers, typed);
    assert.notEqual(code, before);
    assert.deepEqual(C.read(code), { set: { version: 1, ...set }, name: 'Zoé', answers: back, id: kept }, typed);
    assert.equal(C.setKey(C.read(code).set), C.setKey(C.read(before).set), 'the identifier is not the set');
  }
  const tenQuestions = answered('mixed', 'test', 2718).answers.map(({ exercise, verdict }) => C.answerOf(exercise, verdict.given));
  const withMail = C.write({ kind: 'mixed', mode: 'test', seed: 2718, started: 1 }, 'Zoé Ñúñez', tenQuestions, 'zoe.nunez@etu.univ-lyon1.fr');
  assert.ok(withMail.length < 260, `ten questions and an e-mail in ${withMail.length} characters`);
});
