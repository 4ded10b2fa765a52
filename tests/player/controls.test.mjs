// The player's controls and its prediction's region, without a page: the
// action of each key wherever the focus is, the buttons with nothing to do,
// Play's look and the step it starts from, when the sentence may be said,
// the "Step by" a link leaves; the prediction's question, answers and score
// before and while a choice is asked, for both sorts, in both languages;
// the variables measured for their room, the longest of the run's.
//   node --harmony-json-parse-with-source controls.test.mjs TRIS_EXPLAIN
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import test from 'node:test';
import { load } from '../scripts.mjs';

const C = load('player/stepper/controls.js');
const P = load('player/stepper/prediction.js');
const { parseLine, Replay } = load('player/stepper/replay.js');
const { Views } = load('player/stepper/view.js');
const { Session } = load('player/stepper/session.js');
const { texts } = load('player/shared/text.js');
const [explain] = process.argv.slice(2);

const replayOf = (values, sort) => new Replay(
  execFileSync(explain, ['-f', 'json', '-s', sort, '--', ...values], { encoding: 'utf8' })
    .split('\n').filter((l) => l !== '').map(parseLine));

test('each key, wherever the focus is', () => {
  const actions = [['ArrowLeft', 'previous'], ['ArrowRight', 'forward'], ['Home', 'first'], ['End', 'last'],
    [' ', 'toggle'], ['Enter', null], ['a', null], ['ArrowUp', null]];
  for (const [key, action] of actions) {
    assert.equal(C.keyAction(key), action, `${key} on the page`);
    assert.equal(C.keyAction(key, { onButton: true }), key === ' ' ? null : action, `${key} on a button`);
    assert.equal(C.keyAction(key, { onSelect: true }), key === 'ArrowLeft' || key === 'ArrowRight' ? action : null, `${key} on a select`);
    for (const held of ['alt', 'ctrl', 'meta', 'ownKeys']) {
      assert.equal(C.keyAction(key, { [held]: true }), null, `${key} with ${held}`);
    }
  }
});

test('the buttons, Play and what is said', () => {
  const cases = [[0, 0, [true, true, true, true]], [0, 5, [true, true, false, false]],
    [1, 5, [false, false, false, false]], [4, 5, [false, false, false, false]], [5, 5, [false, false, true, true]]];
  for (const [step, last, off] of cases) {
    assert.deepEqual(C.buttonsOff(step, last), { first: off[0], previous: off[1], next: off[2], last: off[3] },
      `step ${step} of ${last}`);
  }
  // Play goes on from the step shown, and from the first once at the last.
  for (const [step, last, from] of [[0, 9, 0], [4, 9, 4], [8, 9, 8], [9, 9, 0], [0, 0, 0]]) {
    assert.equal(C.playFrom(step, last), from, `Play at step ${step} of ${last}`);
  }
  for (const [lang, play, pause] of [['en', 'Play', 'Pause'], ['fr', 'Lancer', 'Pause']]) {
    const t = texts[lang];
    assert.deepEqual(C.playLook(false, t), { label: t.play, icon: '▶', pressed: false });
    assert.deepEqual(C.playLook(true, t), { label: t.pause, icon: '❚❚', pressed: true });
    assert.equal(t.play, play);
    assert.equal(t.pause, pause);
  }
  assert.equal(C.sayWait(false, 5000, 5200), 0, 'at once when not playing');
  assert.equal(C.sayWait(true, 5000, 5200), 800, 'a second after the last, during Play');
  assert.equal(C.sayWait(true, 5000, 6500), -500);
  for (const [only, merge, insertion] of [['', true, true], ['merge-only', true, false], ['insertion-only', false, true]]) {
    assert.equal(C.offered(only, 'merge'), merge, `${only} in the merge sort`);
    assert.equal(C.offered(only, 'insertion'), insertion, `${only} in the insertion sort`);
  }
  for (const [step, within] of [[-1, 0], [0, 0], [3, 3], [9, 9], [10, 9]]) assert.equal(C.within(step, 9), within, `step ${step}`);
  assert.deepEqual(C.position(3, 9, texts.en), { count: texts.en.position(3, 9), valuetext: 'step 3 of 9' });
  assert.deepEqual(C.position(0, 4, texts.fr), { count: texts.fr.position(0, 4), valuetext: 'étape 0 sur 4' });
  for (const [dx, dy, shift, by] of [[30, 5, false, 30], [-30, 5, false, -30], [5, 30, false, 0], [5, 30, true, 30],
    [0, -40, true, -40], [10, 10, false, 0]]) {
    assert.equal(C.sideways(dx, dy, shift), by, `a turn of ${dx}, ${dy}${shift ? ' with Shift' : ''}`);
  }
  const merge = ['every', 'written', 'trace', 'call'];
  for (const [wanted, by] of [['trace', 'trace'], ['key', 'every'], ['every', 'every'], ['nonsense', 'every']]) {
    assert.equal(C.byOf(wanted, merge), by, wanted);
  }
});

test('the prediction, before and while a choice is asked', () => {
  const none = P.shown(null, texts.en, false);
  assert.deepEqual(none, { hidden: true, question: '', verdict: '', score: texts.en.score(0, 0),
    answers: { left: { hidden: false, disabled: true, value: '' }, right: { hidden: false, disabled: true, value: '' },
      moves: { hidden: true, disabled: true, value: '' }, stays: { hidden: true, disabled: true, value: '' } } });
  for (const [sort, values, kind] of [['merge', ['3', '2', '5', '1', '4'], 'heads'], ['insertion', ['2', '1'], 'key']]) {
    for (const lang of ['en', 'fr']) {
      const t = texts[lang];
      const session = new Session(replayOf(values, sort));
      const before = P.shown(session, t, true);
      assert.equal(before.hidden, false);
      for (const [answer, b] of Object.entries(before.answers)) {
        assert.equal(b.hidden, (answer === 'left' || answer === 'right') !== (kind === 'heads'), `${sort}: ${answer} shown`);
        assert.equal(b.disabled, true, `${sort}: ${answer} before a question`);
      }
      const k = session.questionBefore(0, session.replay.states.length - 1);
      assert.equal(session.askedAt(k - 1), false, 'nothing asked yet');
      session.ask(k);
      assert.deepEqual([k - 2, k - 1, k].map((step) => session.askedAt(step)), [false, true, false], 'shown at the step before');
      const asked = P.shown(session, t, true);
      const said = session.texts(t);
      assert.equal(asked.question, said.question);
      assert.ok(asked.question.length > 0, `${sort}, ${lang}: a question`);
      const c = session.replay.choice(k);
      for (const [answer, b] of Object.entries(asked.answers)) {
        assert.equal(b.disabled, false, `${sort}: ${answer} asked`);
        assert.equal(b.value, said.values[answer] ?? '');
      }
      if (kind === 'heads') {
        // Each head's button names its own run's value.
        assert.deepEqual([asked.answers.left.value, asked.answers.right.value], c.named, `${lang}: the heads' values`);
      }
      assert.equal(P.shown(session, t, false).hidden, true);
    }
  }
});

test('the variables measured for their room: the longest of the run', () => {
  const replay = replayOf(['3', '2', '5', '1', '4'], 'merge');
  const shown = new Views(replay);
  const all = replay.states.map((s) => shown.vars(s));
  const length = (vars) => vars.flat().join(' ').length;
  const longest = shown.longestVars(6);
  assert.equal(longest.length, 6);
  assert.ok(longest.every((v, k) => k === 0 || length(longest[k - 1]) >= length(v)), 'longest first');
  const most = Math.max(...all.map(length));
  assert.equal(length(longest[0]), most);
  assert.equal(new Set(longest.map((v) => v.flat().join(' '))).size, 6, 'each different');
});

test('the sort\'s labels and its handout', () => {
  for (const lang of ['en', 'fr']) {
    const t = texts[lang];
    const merge = new Views(replayOf(['3', '2', '5', '1', '4'], 'merge'), t);
    assert.deepEqual(merge.labels(), { title: t.sortTitle(true, 5), codeNote: t.codeNote, traceNote: '' });
    const h = merge.handoutTexts();
    assert.equal(h.values, t.handoutValues('3 2 5 1 4'));
    assert.equal(h.heading, t.handoutMerges);
    assert.equal(h.steps.length, 4, 'one line a merge');
    assert.equal(h.steps[h.steps.length - 1], `${t.handoutAfterMerge(0, 2, 5)} 1 2 3 4 5`);
    assert.equal(h.counts[0], t.handoutCount(t.countNames.comparisons, 7));
    const insertion = new Views(replayOf(['2', '1'], 'insertion'), t);
    assert.deepEqual(insertion.labels(), { title: t.sortTitle(false, 2), codeNote: '', traceNote: t.noTrace });
    const k = insertion.handoutTexts();
    assert.equal(k.heading, t.handoutKeys);
    assert.deepEqual(k.steps, [`${t.handoutAfterKey(1)} 1 2`]);
    assert.deepEqual(k.counts, insertion.countNames().map(({ label, name }) =>
      t.handoutCount(label, { comparisons: 1, writes: 2, moves: 1, traceLines: 0 }[name])));
    // Equal values keep their letters on paper: on equal heads the right
    // run's 5 goes first.
    const equal = new Views(replayOf(['5', '5', '1'], 'merge'), t).handoutTexts();
    assert.equal(equal.values, t.handoutValues('5a 5b 1'));
    assert.deepEqual(equal.steps, [`${t.handoutAfterMerge(1, 2, 3)} 5a 1 5b`, `${t.handoutAfterMerge(0, 1, 3)} 1 5b 5a`]);
  }
});
