// The lesson in node, against the native tris-explain: each stop stands at
// a step of its own, after the one before, where the JSON steps show what
// it says; every number its words quote and every answer it grades is
// worked out here from those steps (statesOf, workingOf); the best and
// the worst case stand on tables of their own; a table that lacks a stop
// says which.
//   node --harmony-json-parse-with-source lesson.test.mjs TRIS_EXPLAIN
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import test from 'node:test';
import { parseSteps, statesOf, workingOf } from './working.mjs';
import { load } from '../scripts.mjs';

const { parseLine, Replay } = load('player/stepper/replay.js');
const { Views } = load('player/stepper/view.js');
const L = load('player/lesson/lesson.js');
const X = load('player/exercises/exercises.js');
const { texts } = load('player/shared/text.js');
const [explain] = process.argv.slice(2);

const outputs = new Map();
const stepsOf = (values, sort) => {
  const key = `${sort} ${values.join(' ')}`;
  if (!outputs.has(key)) outputs.set(key, execFileSync(explain, ['-f', 'json', '-s', sort, '--', ...values], { encoding: 'utf8' }));
  return outputs.get(key);
};
const runs = new Map();
const run = (values, sort) => {
  const key = `${sort} ${values.join(' ')}`;
  if (!runs.has(key)) runs.set(key, new Replay(stepsOf(values, sort).trim().split('\n').map(parseLine)));
  return runs.get(key);
};
// The JSON steps, steps[k] the event that makes step k (steps[0] the start).
const json = (values, sort) => parseSteps(stepsOf(values, sort));

const lessonTable = ['5', '3', '5', '1', '3', '8', '5'];
const tables = [lessonTable, ['38', '27', '43', '3', '9', '82', '10'], ['3', '2', '5', '1', '4'],
  ['2', '7', '2', '2', '7', '0', '2', '9', '1', '2', '7', '4']];
const sizeOf = (e) => e.size - e.first;
const log2 = (n) => Math.ceil(Math.log2(n));

// What each stop must show and say, from the steps alone: e the event at
// the stop's step, states the state after each, w the working.
function expect(stop, { events, states, w, values }) {
  const e = events[stop.step];
  const said = L.text(texts.en, stop);
  const where = `${values.join(' ')}, ${stop.id} at ${stop.step}`;
  const heads = stop.asked === null ? null : w.steps[stop.asked];
  switch (stop.id) {
    case 'split':
      assert.equal(e.event, 'rangeStarted', where);
      assert.ok(sizeOf(e) >= 2, where);
      assert.ok(said.body.includes(`sousTriFusion(A, ${e.first}, ${e.size})`) && said.body.includes(`here ${events[stop.step + 1].size}.`), said.body);
      assert.equal(stop.question.right, String(w.calls.length));
      // Shown where the trace holds a "Sous Tri fusion" for each call.
      assert.equal(states[stop.question.show].trace.filter((l) => l === 'Sous Tri fusion').length, w.calls.length, where);
      // ... at the step that prints the last of them.
      assert.equal(events[stop.question.show].line, 'Sous Tri fusion', where);
      assert.ok(events.slice(stop.question.show + 1).every((x) => x.line !== 'Sous Tri fusion'), where);
      assert.ok(said.why.includes(`${w.calls.length} in all`), said.why);
      break;
    case 'base':
      assert.equal(e.event, 'rangeStarted', where);
      assert.equal(sizeOf(e), 1, where);
      break;
    case 'copy': {
      assert.equal(e.line, 'CopySousTable', where);
      const m = events.slice(0, stop.step).findLast((x) => x.event === 'mergeStarted');
      assert.ok(said.body.includes(`ag for [${m.first}, ${m.middle})`) && said.body.includes(`A[${m.first}..${m.size - 1}]`), said.body);
      assert.match(said.body, /“Malloc”.*“CopySousTable”/);
      break;
    }
    case 'equal':
      if (stop.replay.sort === 'insertion') {
        // cle compared with an equal value: it stays, the sort stable.
        assert.equal(stop.asked, stop.step + 1, where);
        assert.equal(events[stop.asked].event, 'keyCompared', where);
        assert.equal(heads.compared, heads.cle, `${where}: equal values compared`);
        assert.equal(stop.question.right, events[stop.asked + 1].event === 'keyMoved' ? 'moves' : 'stays', where);
        assert.equal(stop.question.right, 'stays', where);
        assert.ok(said.ask.includes(`A[${events[stop.asked].j}] = ${heads.compared}`), said.ask);
        assert.doesNotMatch(said.body, /stays|stops here/, `${where}: the words do not give the answer`);
        assert.match(said.why, /^A\[j\] stays: cle is not less than it\..*stable\.$/, where);
        break;
      }
    // falls through
    case 'rule': {
      // Asked at the step before the comparison, whose heads are named.
      assert.equal(stop.asked, stop.step + 1, where);
      assert.equal(events[stop.asked].event, 'elementMerged', where);
      assert.equal(stop.question.show, stop.asked);
      assert.equal(heads.heads[0] === heads.heads[1], stop.id === 'equal', where);
      assert.ok(said.ask.includes(stop.id === 'rule' ? `A[${events[stop.asked].i}]` : `Both heads are ${heads.heads[0]}`), said.ask);
      for (const name of heads.named) assert.ok(said.body.includes(name), `${where}: ${said.body}`);
      // The player, asked, rings the heads the words name.
      const view = new Views(stop.replay).questionView(stop.asked);
      const ringed = ['ag', 'ad'].map((row) => view.scratch[row].boxes.find((b) => b.marks.includes('head-asked')))
        .map((b) => `${b.value}${b.tag ?? ''}`);
      assert.deepEqual(ringed, heads.named, where);
      assert.equal(stop.question.right, stop.id === 'rule' ? events[stop.asked].run : heads.named[1].slice(heads.heads[1].length), where);
      // On equal heads, why the right run's goes first.
      if (stop.id === 'equal') assert.match(said.why, /on equal heads the right run goes first\.$/, where);
      break;
    }
    case 'usedUp': {
      assert.match(states[stop.step].code, /^(left|right)UsedUp$/, where);
      assert.ok(said.body.endsWith(`comparisons stay at ${states[stop.step].counts.comparisons}.`), said.body);
      assert.equal(states[stop.step].counts.comparisons, states[stop.step - 1].counts.comparisons, `${where}: nothing compared`);
      assert.ok(said.body.startsWith(`A[${e.i}] = ${e.run === 'left' ? 'ag' : 'ad'}[${e.from}]`), said.body);
      break;
    }
    case 'postOrder': {
      assert.equal(e.line, 'Sous Tri fusion', where);
      const range = events.slice(0, stop.step).findLast((x) => x.event === 'rangeSorted');
      const merge = events.slice(0, stop.step).findLast((x) => x.event === 'mergeStarted');
      assert.ok(sizeOf(range) >= 2, where);
      assert.ok(said.body.includes(`halves [${range.first}, ${merge.middle}) and [${merge.middle}, ${range.size})`), said.body);
      assert.match(said.body, /post-order/);
      assert.equal(stop.question.right, String(w.counts.traceLines));
      break;
    }
    case 'stable':
      assert.equal(e.event, 'mergeDone', where);
      assert.equal(events.findLastIndex((x) => x.event === 'mergeDone'), stop.step, where);
      break;
    case 'cost': {
      const n = values.length;
      assert.equal(stop.step, events.length - 2, where);
      assert.ok(said.body.startsWith(`The sort is done: ${w.counts.comparisons} comparisons for ${n} values`), said.body);
      assert.ok(said.body.includes(`n⌈log₂ n⌉ − 2^⌈log₂ n⌉ + 1 = ${n * log2(n) - 2 ** log2(n) + 1},`), said.body);
      assert.ok(said.body.includes(`n log₂ n ≈ ${(n * Math.log2(n)).toFixed(1)};`), said.body);
      break;
    }
    case 'key':
      assert.equal(e.event, 'keyTaken', where);
      break;
    case 'shift':
    case 'stop':
      assert.equal(stop.asked, stop.step + 1, where);
      assert.equal(events[stop.asked].event, 'keyCompared', where);
      assert.equal(events[stop.asked + 1].event === 'keyMoved', stop.id === 'shift', where);
      assert.ok(said.ask.includes(`A[${events[stop.asked].j}] = ${heads.compared}`), said.ask);
      assert.equal(stop.question.right, events[stop.asked + 1].event === 'keyMoved' ? 'moves' : 'stays', where);
      break;
    case 'pass': {
      assert.equal(e.event, 'keyInserted', where);
      // The key named by its place and its value, which differ.
      const key = events.slice(0, stop.step).findLast((x) => x.event === 'keyTaken');
      assert.equal(key.i, e.i, where);
      assert.match(said.body, new RegExp(`^The key of A\\[${e.i}\\], cle = ${values[Number(e.i)]}[a-z]*, is in place`), where);
      assert.equal(stop.question.right, String(w.counts.moves));
      break;
    }
    case 'inversions': {
      const end = w.counts;
      const keys = events.filter((x) => x.event === 'keyTaken').length;
      assert.ok(said.body.startsWith(`${end.moves} moves: `), said.body);
      assert.ok(said.body.includes(`${end.comparisons} comparisons`) && said.body.includes(`${end.comparisons - end.moves} of the ${keys} keys`), said.body);
      break;
    }
    case 'best': {
      const sorted = [...values].sort((a, b) => Number(a) - Number(b));
      assert.deepEqual(stop.values, sorted, where);
      const own = json(sorted, 'insertion');
      const total = workingOf(sorted, own).counts.comparisons;
      assert.equal(stop.question.right, String(total));
      assert.equal(stop.question.show, own.length - 2, 'shown at the end, where the Counts say it');
      assert.equal(own[stop.step].event, 'keyCompared', `${where}: at a comparison`);
      // Neither the words nor the Counts at the stop give the answer away.
      assert.ok(statesOf(own, sorted)[stop.step].counts.comparisons < total, where);
      assert.doesNotMatch(said.body.replace(sorted.join(' '), ''), new RegExp(`\\b${total}\\b`), said.body);
      assert.ok(said.why.includes(`${total} comparisons`), said.why);
      break;
    }
    case 'worst': {
      const n = values.length;
      const down = values.map((v, k) => String(n - k));
      assert.deepEqual(stop.values, down, where);
      const own = json(down, 'insertion');
      const end = own.at(-1).counts;
      assert.equal(stop.step, own.length - 2, where);
      assert.equal(Number(end.moves), (n * (n - 1)) / 2);
      assert.ok(said.body.includes(`${end.moves} moves for ${n} values`) && said.body.includes(`comparisons, ${end.comparisons},`), said.body);
      break;
    }
    default:
      assert.fail(`${where}: a stop not tested`);
  }
}

test('each stop at a step of its own, after the one before, showing what it says, its numbers the steps\'', () => {
  for (const values of tables) {
    for (const sort of ['merge', 'insertion']) {
      const events = json(values, sort);
      const states = statesOf(events, values);
      const w = workingOf(values, events);
      const stops = L.stops(run(values, sort), run);
      const own = stops.filter((stop) => stop.values === stops[0].values);
      own.forEach((stop, k) => {
        if (k) assert.ok(stop.step > own[k - 1].step, `${values}, ${sort}: ${stop.id} after ${own[k - 1].id}`);
        // The call after the first range of two values or more sorted, after
        // the stop before.
        if (stop.id === 'postOrder') {
          const first = events.findIndex((e, j) => j > own[k - 1].step && e.line === 'Sous Tri fusion'
            && sizeOf(events.slice(0, j).findLast((x) => x.event === 'rangeSorted')) >= 2);
          assert.equal(stop.step, first, `${values}: postOrder`);
        }
      });
      for (const stop of stops) {
        expect(stop, { events, states, w, values });
        if (stop.question) assert.equal(X.grade(stop.question, stop.question.right).right, true, stop.id);
      }
    }
  }
  // The lesson's own table has every stop, in the order the lesson tells them.
  assert.deepEqual(L.stops(run(lessonTable, 'merge'), run).map((s) => s.id),
    ['split', 'base', 'copy', 'rule', 'equal', 'usedUp', 'postOrder', 'stable', 'cost']);
  assert.deepEqual(L.stops(run(lessonTable, 'insertion'), run).map((s) => s.id),
    ['key', 'shift', 'stop', 'pass', 'equal', 'inversions', 'best', 'worst']);
});

// The trace-lines question comes after the copy has shown "Malloc" and
// "CopySousTable"; equal values are said reversed by the merge sort.
test('the order of what is taught, and what the letters show', () => {
  const stops = L.stops(run(lessonTable, 'merge'), run);
  const index = (id) => stops.findIndex((s) => s.id === id);
  assert.ok(index('copy') < index('postOrder'));
  const stable = stops[index('stable')];
  const end = workingOf(lessonTable, json(lessonTable, 'merge')).final.filter(([v]) => v === '5').map(([, tag]) => tag).join('');
  assert.equal(end, 'cba');
  assert.match(L.text(texts.en, stable).body, /reverse order, b before a.*reverses the order of equal values/);
  assert.match(L.text(texts.fr, stable).body, /ordre inverse, b avant a.*inverse l’ordre des valeurs égales/);
});

test('what a table lacks for the lesson, and the page that cannot run another table', () => {
  const lesson = (values, sort) => L.stops(run(values, sort), run);
  assert.deepEqual(L.lacking(lesson(lessonTable, 'merge'), lesson(['38', '27', '43', '3', '9', '82', '10'], 'merge')), ['equal']);
  assert.deepEqual(L.lacking(lesson(lessonTable, 'insertion'), lesson(['1', '2', '3'], 'insertion')), ['shift', 'equal', 'inversions']);
  assert.deepEqual(L.lacking(lesson(lessonTable, 'merge'), lesson(tables[3], 'merge')), []);
  // Two values: one split, into two tables of one.
  const two = lesson(['2', '1'], 'merge');
  assert.deepEqual(two.filter((s) => s.id === 'split' || s.id === 'base').map((s) => [s.id, s.step]), [['split', 1], ['base', 2]]);
  assert.equal(two[0].question.right, '3', 'three calls: the table and its halves');
  // Without another run, the best and worst cases are left out.
  assert.deepEqual(L.stops(run(lessonTable, 'insertion')).map((s) => s.id), ['key', 'shift', 'stop', 'pass', 'equal', 'inversions']);
});

test('a stop in the link, by its sort and key', () => {
  for (const sort of ['merge', 'insertion']) {
    const stops = L.stops(run(lessonTable, sort), run);
    stops.forEach((stop, k) => assert.equal(L.fromLink(L.linkOf(sort, stop), sort, stops), k));
    assert.equal(L.fromLink(`${sort}.nothing`, sort, stops), -1);
    assert.equal(L.fromLink(null, sort, stops), -1);
  }
  assert.equal(L.linkOf('merge', { id: 'equal' }), 'merge.equal');
  assert.equal(L.fromLink('insertion.key', 'merge', L.stops(run(lessonTable, 'merge'))), -1);
});

// The lesson's choices say what they choose: the rule stop's "Left head" and
// "Right head" each with the value of its own run, as the working names the
// heads the asked step compares; the one the run writes is the lesser, the
// right one on equal heads, found here from the values.
test("the lesson's heads: each choice labelled with its own run's head, in both languages", () => {
  const sides = new Set();
  for (const values of [...tables, ['1', '2', '3', '4'], ['4', '3', '2', '1']]) {
    const w = workingOf(values, json(values, 'merge'));
    for (const stop of L.stops(run(values, 'merge'), run).filter((st) => st.id === 'rule' || st.id === 'equal')) {
      const heads = w.steps[stop.asked].named;
      const [left, right] = w.steps[stop.asked].heads;
      if (stop.id === 'rule') {
        assert.deepEqual(stop.question.choices.map((c) => L.choiceLabel(texts.en, stop, c)),
          [`Left head ${heads[0]}`, `Right head ${heads[1]}`], `${values}`);
        assert.deepEqual(stop.question.choices.map((c) => L.choiceLabel(texts.fr, stop, c)),
          [`Tête gauche ${heads[0]}`, `Tête droite ${heads[1]}`], `${values}`);
        const writes = BigInt(left) < BigInt(right) ? 'left' : 'right';
        assert.equal(stop.question.right, writes, `${values}: heads ${left} and ${right}`);
        assert.equal(L.text(texts.en, stop).why, writes === 'left' ? texts.en.ruleLeft : texts.en.ruleRight);
        sides.add(writes);
      } else {
        assert.equal(left, right, `${values}: equal heads`);
        assert.deepEqual(stop.question.choices.map((c) => L.choiceLabel(texts.en, stop, c)), heads, `${values}`);
        assert.equal(`${left}${stop.question.right}`, heads[1], `${values}: the right run's copy goes first`);
      }
    }
  }
  assert.deepEqual([...sides].sort(), ['left', 'right']);
});

test('every stop in words, in both languages', () => {
  for (const lang of ['en', 'fr']) {
    for (const sort of ['merge', 'insertion']) {
      for (const stop of L.stops(run(lessonTable, sort), run)) {
        const said = L.text(texts[lang], stop);
        for (const text of [said.title, said.body, ...(stop.question ? [said.ask, said.why] : [])]) {
          assert.ok(typeof text === 'string' && text.length > 5 && !/undefined|NaN|null|\[object/.test(text), `${lang} ${sort} ${stop.id}: ${text}`);
        }
        if (lang === 'fr') assert.doesNotMatch(said.body, / [:;?!]/, `${sort} ${stop.id}: a plain space before a sign`);
      }
    }
  }
});

// The step that puts a key in place names it by its place and by its
// value, with its letter, as the steps worked out here give them: "Key 5"
// read as the value 5 where cle = 8.
test('each key put in place named by its place and its value', () => {
  for (const values of tables) {
    const events = json(values, 'insertion');
    const states = statesOf(events, values);
    const views = new Views(run(values, 'insertion'), texts.en);
    let key = null;
    events.slice(1, -1).forEach((e, j) => {
      const k = j + 1;
      if (e.event === 'keyTaken') key = `${states[k - 1].table[Number(e.i)]}${states[k - 1].tags[Number(e.i)] ?? ''}`;
      if (e.event !== 'keyInserted') return;
      assert.ok(views.sentence(k).startsWith(`The key of A[${e.i}], cle = ${key}, is in place: A[0..${e.i}] is sorted`),
        `${values}: ${views.sentence(k)}`);
    });
  }
});
