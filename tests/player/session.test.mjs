// The prediction session and the player's scrolling arithmetic, without a
// browser. The session runs over replays of the native tris-explain's JSON
// steps; what each choice's right answer is, is worked out here from the
// values alone: the merge takes the left head only when it is less, the
// insertion sort moves A[j] up only when cle is less than it.
//   node --harmony-json-parse-with-source session.test.mjs TRIS_EXPLAIN
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import test from 'node:test';
import { load } from '../scripts.mjs';

const { parseLine, Replay } = load('player/stepper/replay.js');
const { Views } = load('player/stepper/view.js');
const { Session, longestTexts } = load('player/stepper/session.js');
const TrisLayout = load('player/stepper/layout.js');
const { texts } = load('player/shared/text.js');
const [explain] = process.argv.slice(2);

const replayOf = (values, sort, t = texts.en) => new Replay(
  execFileSync(explain, ['-f', 'json', '-s', sort, '--', ...values], { encoding: 'utf8' })
    .split('\n').filter(Boolean).map(parseLine), t);
const less = (a, b) => BigInt(a) < BigInt(b);

const tables = [['3', '2', '5', '1', '4'], ['2', '7', '2', '2', '7', '0', '2'], ['1'], [],
  Array.from({ length: 20 }, (_, k) => String((k * 7) % 11 - 3))];

test('each choice is asked once, before its step, in order, and scored', () => {
  for (const sort of ['merge', 'insertion']) {
    for (const values of tables) {
      const replay = replayOf(values, sort);
      const last = replay.states.length - 1;
      const session = new Session(replay);
      const expectedSteps = replay.states.map((s, k) => (s.choice ? k : -1)).filter((k) => k > 0);
      const asked = [];
      let step = 0;
      let right = 0;
      while (step < last) {
        const k = session.questionBefore(step, last);
        if (k < 0) break;
        assert.ok(k > step, 'asked after the step shown');
        session.ask(k);
        const c = session.asked();
        const expected = c.kind === 'heads' ? (less(c.left, c.right) ? 'left' : 'right')
          : (less(c.cle, c.value) ? 'moves' : 'stays');
        const wrong = { left: 'right', right: 'left', moves: 'stays', stays: 'moves' }[expected];
        const given = asked.length % 3 === 1 ? wrong : expected;
        if (given === expected) ++right;
        assert.equal(session.answer(given), k);
        assert.equal(session.verdict.right, given === expected, `${sort} ${values.join(' ')}: step ${k}`);
        assert.equal(session.asking, -1);
        assert.equal(session.answer(given), -1, 'nothing asked, nothing scored');
        asked.push(k);
        step = k;
      }
      assert.deepEqual(asked, expectedSteps, `${sort} ${values.join(' ')}: one question a choice`);
      assert.deepEqual(session.score, { right, of: asked.length });
      assert.equal(session.questionBefore(0, last), -1, 'each choice asked once');
      session.reset();
      assert.equal(session.questionBefore(0, last), expectedSteps.length ? expectedSteps[0] : -1);
    }
  }
});

test('what Next step does', () => {
  const session = new Session(replayOf(['2', '1', '3'], 'merge'));
  const first = session.questionBefore(0, 100);
  assert.deepEqual(session.forward(0, 100, false), { go: 100 }, 'not predicting');
  assert.deepEqual(session.forward(0, first - 1, true), { go: first - 1 }, 'no choice before the target');
  assert.deepEqual(session.forward(0, first, true), { ask: first }, 'the choice of the target');
  assert.deepEqual(session.forward(0, 100, true), { ask: first });
  session.ask(first);
  assert.deepEqual(session.forward(first - 1, 100, true), { again: true }, 'a question open');
  session.answer('right');
  assert.deepEqual(session.forward(first, first, true), { go: first }, 'answered: the step shown');
  assert.notDeepEqual(session.forward(0, 100, true), { ask: first }, 'asked once');
});

test('a question can be dropped, with or without its verdict', () => {
  const session = new Session(replayOf(['2', '1'], 'merge'));
  const k = session.questionBefore(0, 100);
  session.ask(k);
  session.drop();
  assert.equal(session.asked(), null);
  assert.equal(session.questionBefore(0, 100), k, 'a dropped question is asked again');
  session.ask(k);
  session.answer('right');
  session.drop(true);
  assert.notEqual(session.verdict, null);
  session.drop();
  assert.equal(session.verdict, null);
});

test('the texts of the box, in both languages', () => {
  for (const t of [texts.en, texts.fr]) {
    const session = new Session(replayOf(['2', '1'], 'merge', t));
    assert.deepEqual(session.texts(t), { question: '', values: {}, verdict: '', score: '' }, 'no score before the first answer');
    session.ask(session.questionBefore(0, 100));
    const asking = session.texts(t);
    assert.equal(asking.question, t.askHeads(0));
    assert.deepEqual(asking.values, { left: '2', right: '1' });
    session.answer('left');
    const after = session.texts(t);
    assert.equal(after.question, t.askHeads(0), 'the question stays beside its verdict');
    assert.equal(after.verdict, `${t.predictWrong} ${t.tookHeads(false, '1')} ${t.ruleRight}`);
    assert.equal(after.score, t.score(0, 1));

    const keys = new Session(replayOf(['1', '2'], 'insertion', t));
    keys.ask(keys.questionBefore(0, 100));
    assert.equal(keys.texts(t).question, t.askKey(0, '1', '2'));
    keys.answer('stays');
    assert.equal(keys.texts(t).verdict, `${t.predictRight} ${t.tookKey(false, 0)}`);
    assert.equal(keys.texts(t).score, t.score(1, 1));
    // A wrong answer is told the rule of the right one.
    for (const [values, wrong, took, rule] of [[['1', '2'], 'moves', false, t.ruleStays], [['2', '1'], 'stays', true, t.ruleMoves]]) {
      const wrongly = new Session(replayOf(values, 'insertion', t));
      wrongly.ask(wrongly.questionBefore(0, 100));
      wrongly.answer(wrong);
      assert.equal(wrongly.texts(t).verdict, `${t.predictWrong} ${t.tookKey(took, 0)} ${rule}`, `${values}`);
    }
  }
});

test('the longest texts hold every verdict a choice can get', () => {
  const t = texts.en;
  const replay = replayOf(['3', '2', '5', '1', '4'], 'merge');
  const { questions, verdicts } = longestTexts(t, replay);
  // Four of each, so that the room kept is that of the longest ones.
  assert.equal(questions.length, 4);
  assert.equal(verdicts.length, 4);
  const every = replay.states.map((s) => s.choice).filter(Boolean).flatMap((c) => [
    `${t.predictWrong} ${t.tookHeads(true, c.left)} ${t.ruleLeft}`,
    `${t.predictWrong} ${t.tookHeads(false, c.right)} ${t.ruleRight}`]);
  const longest = Math.max(...every.map((v) => v.length));
  assert.equal(verdicts[0].length, longest);
  assert.ok(verdicts.every((v) => every.includes(v)));
});

test('rows scroll by whole cells to what the step names', () => {
  const cases = [
    // focus, cells shown, pitch: the scroll of each row
    [{ A: [0], ag: [], ad: [] }, 10, 30, { A: 0, ag: 0, ad: 0 }],
    [{ A: [20], ag: [], ad: [] }, 10, 30, { A: 16 * 30, ag: 16 * 30, ad: 16 * 30 }],
    [{ A: [20, 21], ag: [], ad: [] }, 10, 30, { A: 16 * 30, ag: 16 * 30, ad: 16 * 30 }],
    [{ A: [3, 12], ag: [3], ad: [12] }, 10, 30, { A: 3 * 30, ag: 3 * 30, ad: 3 * 30 }],
    [{ A: [3, 13], ag: [3], ad: [13] }, 10, 30, { A: 3 * 30, ag: 0, ad: 9 * 30 }],
    [{ A: [40], ag: [0], ad: [] }, 10, 20, { A: 36 * 20, ag: 0, ad: 0 }],
    [{ A: [5], key: [5] }, 1, 40, { A: 200, key: 200 }],
  ];
  for (const [focus, shown, pitch, lefts] of cases) {
    assert.deepEqual(TrisLayout.rowScrolls(focus, shown, pitch), lefts, JSON.stringify(focus));
  }
  // A row whose columns are in sight keeps its scroll; one that is not, or
  // that stands between two cells (scrolled by hand), is set again.
  const kept = [
    // focus, cells shown, pitch, the scrolls now: the scroll of each row
    [{ A: [11], ag: [] }, 10, 29, { A: 5 * 29, ag: 5 * 29 }, { A: 5 * 29, ag: 5 * 29 }],
    [{ A: [11, 12], ag: [] }, 10, 29, { A: 3 * 29, ag: 3 * 29 }, { A: 3 * 29, ag: 3 * 29 }],
    [{ A: [11], ag: [] }, 10, 29, { A: 2 * 29, ag: 2 * 29 }, { A: 2 * 29, ag: 2 * 29 }],
    [{ A: [12], ag: [] }, 10, 29, { A: 2 * 29, ag: 2 * 29 }, { A: 8 * 29, ag: 8 * 29 }],
    [{ A: [11] }, 10, 29, { A: 5 * 29 + 7 }, { A: 7 * 29 }],
    [{ A: [3, 13], ag: [3], ad: [13] }, 10, 30, { A: 0, ag: 0, ad: 10 * 30 }, { A: 3 * 30, ag: 0, ad: 10 * 30 }],
    [{ A: [3, 13], ag: [3], ad: [13] }, 10, 30, { A: 0, ag: 0, ad: 0 }, { A: 3 * 30, ag: 0, ad: 9 * 30 }],
    // Each row shows its own columns, as it was left apart: none moves,
    // though all would fit together.
    [{ A: [3, 5], ag: [3], ad: [5] }, 10, 30, { A: 0, ag: 0, ad: 4 * 30 }, { A: 0, ag: 0, ad: 4 * 30 }],
    [{ A: [3, 5], ag: [3], ad: [5], key: [] }, 10, 30, { A: 0, ag: 0, ad: 4 * 30, key: 7 }, { A: 0, ag: 0, ad: 4 * 30, key: 7 }],
  ];
  for (const [focus, shown, pitch, now, lefts] of kept) {
    assert.deepEqual(TrisLayout.rowScrolls(focus, shown, pitch, now), lefts, `${JSON.stringify(focus)} from ${JSON.stringify(now)}`);
  }
  assert.equal(TrisLayout.rowScrolls({ A: [], ag: [] }, 10, 30), null);
  assert.equal(TrisLayout.cellsShown(300, 30, 32), 9);
  assert.equal(TrisLayout.cellsShown(286, 30, 32), 9);
  assert.equal(TrisLayout.cellsShown(285, 30, 32), 8);
  assert.equal(TrisLayout.cellsShown(10, 30, 32), 1);
});

test('the code and the trace scroll by whole lines', () => {
  // line, first line shown, lines shown: the first line to show
  for (const [line, top, shown, wanted] of [[0, 0, 10, 0], [9, 0, 10, 0], [10, 0, 10, 7], [4, 5, 10, 1],
    [5, 5, 10, 5], [14, 5, 10, 5], [15, 5, 10, 12], [2, 9, 10, 0], [30, 0, 1, 30]]) {
    assert.equal(TrisLayout.codeTop(line, top, shown), wanted, `line ${line} from ${top} in ${shown}`);
  }
  // Lines that wrap: line 3 takes rows 3 and 4, so the lines start at
  // rows 0 1 2 3 5 6 7...; a line is in sight only whole, and the box
  // starts on a line's first row.
  const starts = [0, 1, 2, 3, 5, 6, 7, 8, 9, 10];
  for (const [from, to, top, shown, wanted] of [[3, 5, 0, 5, 0], [3, 5, 0, 4, 2], [5, 6, 0, 4, 3], [9, 10, 6, 4, 6],
    [9, 10, 5, 4, 8], [3, 5, 4, 4, 2], [0, 1, 3, 4, 0], [3, 5, 3, 1, 3]]) {
    assert.equal(TrisLayout.codeRowTop(from, to, top, shown, starts), wanted, `rows [${from}, ${to}) from ${top} in ${shown}`);
  }
  for (const [count, shown, wanted] of [[0, 5, 0], [5, 5, 0], [6, 5, 1], [40, 8, 32]]) {
    assert.equal(TrisLayout.traceTop(count, shown), wanted, `${count} lines in ${shown}`);
  }
  assert.equal(TrisLayout.linesShown(100, 20), 5);
  assert.equal(TrisLayout.linesShown(99, 20), 4);
  assert.equal(TrisLayout.linesShown(5, 20), 1);
});

test('while a choice is asked, the marks are those of the question', () => {
  for (const sort of ['merge', 'insertion']) {
    for (const values of tables) {
      const replay = replayOf(values, sort);
      const shown = new Views(replay);
      replay.states.forEach((s, k) => {
        if (!s.choice) return;
        const c = s.choice;
        const view = shown.questionView(k);
        const where = `${sort} ${values.join(' ')}, step ${k}`;
        const marked = (cells, mark) => cells.flatMap((x, j) => (x.marks.includes(mark) ? [j] : []));
        assert.deepEqual(view.cells.map((x) => x.value), shown.view(k - 1).cells.map((x) => x.value), where);
        assert.deepEqual(marked(view.cells, 'written'), [], `${where}: nothing just written`);
        if (c.kind === 'heads') {
          assert.deepEqual(marked(view.cells, 'next'), [c.i], `${where}: A[i] next`);
          // Ringed as heads to compare, not as heads compared: nothing is yet.
          const heads = ['ag', 'ad'].map((name) => view.scratch[name].boxes.filter((b) => b.marks.includes('head-asked')));
          assert.ok(['ag', 'ad'].every((name) => view.scratch[name].boxes.every((b) => !b.marks.includes('head'))), `${where}: no head compared`);
          assert.deepEqual(heads.map((h) => h.map((b) => b.value)), [[c.left], [c.right]], `${where}: the heads asked about`);
          assert.ok(view.focus.A.includes(c.i), where);
          // The heads asked about are in sight, each in its row.
          assert.deepEqual([view.focus.ag, view.focus.ad], heads.map((h) => h.map((b) => b.column)), `${where}: the heads in sight`);
        } else {
          assert.deepEqual(marked(view.cells, 'compared'), [c.j], `${where}: A[j] compared`);
          assert.ok(view.focus.A.includes(c.j), `${where}: A[j] in sight`);
        }
      });
    }
  }
});

test('equal values are told apart in the questions, on the answers and in the verdicts', () => {
  const values = ['5', '3', '5', '1', '3', '8', '5'];
  const merge = new Session(replayOf(values, 'merge'));
  const k = merge.replay.states.findIndex((s) => s.choice && s.choice.left === s.choice.right);
  merge.ask(k);
  // The first equal heads: the 5 of [0, 1) against the 5 of [2, 3), the
  // first and the second copies.
  assert.deepEqual(merge.texts(texts.en).values, { left: '5a', right: '5b' });
  merge.answer('left');
  assert.equal(merge.texts(texts.en).verdict, `${texts.en.predictWrong} ${texts.en.tookHeads(false, '5b')} ${texts.en.ruleRight}`);

  const insertion = new Session(replayOf(values, 'insertion'));
  const j = insertion.replay.states.findIndex((s) => s.choice && s.choice.value === s.choice.cle);
  insertion.ask(j);
  assert.equal(insertion.texts(texts.en).question, texts.en.askKey(1, '5a', '5b'));
});

test("the overview's bars", () => {
  const scale = TrisLayout.barScale(['30', '-10', '10']);
  assert.deepEqual(scale, { above: 30, span: 40, zero: 75 });
  assert.deepEqual(TrisLayout.bar('30', scale), { top: 0, height: 75 });
  assert.deepEqual(TrisLayout.bar('10', scale), { top: 50, height: 25 });
  assert.deepEqual(TrisLayout.bar('-10', scale), { top: 75, height: 25 });
  assert.deepEqual(TrisLayout.barScale(['0', '0']), { above: 0, span: 1, zero: 0 });
  assert.deepEqual(TrisLayout.barScale(['-4', '-2']), { above: 0, span: 4, zero: 0 });
});

// Every bar inside the Overview's box, whatever the signs of the values: a
// positive value's bar stands on the zero line, a negative one's hangs from
// it, and the greatest reaches the top or the least the bottom.
test("the overview's bars stay inside their box, on the zero line", () => {
  const tables = [
    ['3', '2', '5', '1', '4'], ['38', '27', '43', '3', '9', '82', '10'], ['7'], ['1', '1'],
    ['-3', '-2', '-5'], ['0', '5', '-5'], ['0', '0'], ['9223372036854775807', '-9223372036854775808', '0'],
  ];
  const near = (a, b) => Math.abs(a - b) < 1e-9;
  for (const values of tables) {
    const scale = TrisLayout.barScale(values);
    const numbers = values.map(Number);
    assert.ok(scale.zero >= 0 && scale.zero <= 100, `${values}: the zero line at ${scale.zero}%`);
    const bars = values.map((v) => TrisLayout.bar(v, scale));
    bars.forEach(({ top, height }, k) => {
      const where = `${values}: the bar of ${values[k]} at ${top}% for ${height}%`;
      assert.ok(top >= -1e-9 && height >= 0 && top + height <= 100 + 1e-9, where);
      assert.ok(near(numbers[k] >= 0 ? top + height : top, scale.zero), `${where}, the zero line at ${scale.zero}%`);
    });
    const tallest = Math.max(...numbers.map(Math.abs));
    if (tallest > 0) {
      assert.ok(bars.some(({ top }) => near(top, 0)) || bars.some(({ top, height }) => near(top + height, 100)), `${values}: the scale is filled`);
    }
  }
});

test("the table's cells and the code's lines", () => {
  const cases = [
    [[], { columns: 1, width: '2.6ch', font: '1.15rem', tagRoom: '0ch' }],
    [['7'], { columns: 1, width: '2.6ch', font: '1.15rem', tagRoom: '0ch' }],
    [['-12', '3'], { columns: 2, width: '4.2ch', font: '1.15rem', tagRoom: '0ch' }],
    [Array.from({ length: 16 }, (_, k) => String(k % 10)), { columns: 16, width: '2.6ch', font: '1.15rem', tagRoom: '0ch' }],
    [Array.from({ length: 17 }, (_, k) => String(k + 10)), { columns: 17, width: '3.2ch', font: '1rem', tagRoom: '0ch' }],
    [Array.from({ length: 32 }, (_, k) => String(k + 10)), { columns: 32, width: '3.2ch', font: '1rem', tagRoom: '0ch' }],
    [Array.from({ length: 33 }, (_, k) => String(k + 10)), { columns: 33, width: '3.2ch', font: '.85rem', tagRoom: '0ch' }],
    [['12', '3', '12'], { columns: 3, width: '3.2ch', font: '1.15rem', tagRoom: '0ch' }],
    [['12345678901'], { columns: 1, width: '12.2ch', font: '1.15rem', tagRoom: '0ch' }],
    [['123456789012'], { columns: 1, width: '13.2ch', font: '.7rem', tagRoom: '0ch' }],
    [['123456789012345'], { columns: 1, width: '16.2ch', font: '.7rem', tagRoom: '0ch' }],
    [['1234567890123456'], { columns: 1, width: '17.2ch', font: '.62rem', tagRoom: '0ch' }],
    [['-9223372036854775808'], { columns: 1, width: '21.2ch', font: '.62rem', tagRoom: '0ch' }],
  ];
  // With letters, the room of the longest kept on the right: .65 of a
  // digit a letter, and half a digit besides.
  const tagged = [
    [['12', '3', '12'], ['a', null, 'b'], { columns: 3, width: '4.35ch', font: '1.15rem', tagRoom: '1.15ch' }],
    [Array.from({ length: 64 }, (_, k) => String(k % 30)), Array.from({ length: 64 }, (_, k) => (k < 30 ? 'a' : k < 60 ? 'b' : 'c')),
      { columns: 64, width: '4.35ch', font: '.85rem', tagRoom: '1.15ch' }],
    [['5', '5'], ['a', 'ab'], { columns: 2, width: '4ch', font: '1.15rem', tagRoom: '1.8ch' }],
  ];
  for (const [values, tags, cells] of tagged) assert.deepEqual(TrisLayout.cells(values, tags), cells, `${values} ${tags}`);
  for (const [values, cells] of cases) assert.deepEqual(TrisLayout.cells(values), cells, values.join(' '));
  const lines = TrisLayout.lineOfKey([{ text: 'a', keys: ['x', 'y'] }, { text: 'b', keys: [] }, { text: 'c', keys: ['z'] }]);
  assert.deepEqual([...lines], [['x', 0], ['y', 0], ['z', 2]]);
});
