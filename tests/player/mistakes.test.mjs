// The mistakes learners make, in the exercises and the lesson, in node,
// against the native tris-explain --mistake: each mistake's code is the
// listing with the lines of mistakes.txt changed; an answer made from a
// mistake's run, worked out here from its JSON steps alone, is named in the
// verdict; the next call's wrong choices are the mistakes' answers first;
// "Find the mistake" is graded by the first step where the two runs differ
// (worked out here) and by the changed line, each part right or wrong; and
// the lesson shows each mistake where it first departs.
//   node --harmony-json-parse-with-source mistakes.test.mjs TRIS_EXPLAIN LISTING_JS
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import test from 'node:test';
import vm from 'node:vm';
import { departureOf as workingDeparture, readMistakes, statesOf, workingOf } from './working.mjs';
import { load } from '../scripts.mjs';

const { parseLine, Replay } = load('player/stepper/replay.js');
const X = load('player/exercises/exercises.js');
const L = load('player/lesson/lesson.js');
const M = load('player/exercises/mistakes.js');
const { texts, mistakeWords } = load('player/shared/text.js');
const [explain, listingPath] = process.argv.slice(2);
const listing = JSON.parse(JSON.stringify(vm.runInNewContext(`${readFileSync(listingPath, 'utf8')}\nTrisListing`, {})));

const described = readMistakes();
const catalogue = M.catalogue(listing);

// The native steps, as text lines, run once each.
const outputs = new Map();
const linesOf = (args) => {
  const key = args.join(' ');
  if (!outputs.has(key)) outputs.set(key, execFileSync(explain, ['-f', 'json', ...args], { encoding: 'utf8' }).trim().split('\n'));
  return outputs.get(key);
};
const libraryArgs = (values, sort) => ['-s', sort, '--', ...values];
const mistakeArgs = (values, name) => ['--mistake', name, '--', ...values];
const replays = new Map();
const replayOf = (args) => {
  const key = args.join(' ');
  if (!replays.has(key)) {
    replays.set(key, args[0] === '--mistake' ? M.replayOf(linesOf(args).map(parseLine)) : new Replay(linesOf(args).map(parseLine)));
  }
  return replays.get(key);
};
const source = {
  fresh: true, sorts: ['merge', 'insertion'], table: X.freshTable,
  run: (values, sort) => replayOf(libraryArgs(values, sort)),
  mistakes: catalogue,
  mistakeRun: (values, name) => replayOf(mistakeArgs(values, name)),
};
const plain = { fresh: true, sorts: ['merge', 'insertion'], table: X.freshTable, run: source.run };

// The JSON steps as plain JSON, numbers as text, for the working here.
const eventsOf = (args) => linesOf(args).map((l) => JSON.parse(l.replace(/-?\d+/g, '"$&"')));

const departureOf = (values, sort, name) =>
  workingDeparture(eventsOf(libraryArgs(values, sort)), eventsOf(mistakeArgs(values, name)), values);

// What a run answers to exercise ex as the learner sees it, worked out
// from its steps alone, or null where the run does not show what the
// question shows: the table after merge k, each copy of an equal value
// with its letter, of a run of as many merges as the question says; the
// comparisons; the call after those shown, of a run that made those calls
// in that order; the letters of the value's copies at the end, each once;
// the table moved least. A mistake's steps give its table after each
// step: where the table worked out from the steps is another, the letters
// are not known.
function answerOfRun(ex, args, argsOn) {
  const events = eventsOf(args);
  const w = workingOf(ex.values, events);
  const states = statesOf(events, ex.values);
  const copies = new Set(ex.values.filter((v) => ex.values.filter((x) => x === v).length > 1));
  const given = events.slice(1, -1);
  // Up to step k, each table the steps give is the one worked out from them.
  const followed = (k) => given.slice(0, k).every((e, j) => !e.values || e.values.join(' ') === states[j + 1].table.join(' '));
  switch (ex.kind) {
    case 'afterMerge': {
      const done = states.flatMap((st, k) => (st.event === 'mergeDone' ? [k] : []));
      if (done.length !== ex.merges) return null;
      const at = done[ex.k - 1];
      // Without equal values, the table is the one the step gives.
      if (!copies.size) return (given[at - 1].values ?? states[at].table).join(' ');
      if (!followed(at)) return null;
      return states[at].table.map((v, j) => (copies.has(v) ? `${v}${states[at].tags[j]}` : v)).join(' ');
    }
    case 'comparisons':
      return String(Number(events.at(-1).counts.comparisons));
    case 'nextCall':
      return ex.calls.every((c, k) => w.calls[k] === c) && !ex.calls.includes(w.calls[ex.calls.length])
        ? w.calls[ex.calls.length] ?? null : null;
    case 'equalEnd': {
      if (!followed(states.length - 1)) return null;
      const letters = w.final.filter(([v]) => v === ex.value).map(([, tag]) => tag);
      return [...letters].sort().join(' ') === [...ex.letters].sort().join(' ') ? letters.join(' ') : null;
    }
    case 'leastMoves': {
      const moves = ex.tables.map((t) => Number(eventsOf(argsOn(t)).at(-1).counts.moves));
      const least = Math.min(...moves);
      return moves.filter((m) => m === least).length === 1 ? String(moves.indexOf(least) + 1) : null;
    }
    default:
      return null;
  }
}
const libraryAnswer = (ex) => answerOfRun(ex, libraryArgs(ex.values, ex.sort), (t) => libraryArgs(t, ex.sort));

test("each mistake's code is the listing with its lines of mistakes.txt changed, which the page marks", () => {
  assert.deepEqual(catalogue.map((m) => m.name), described.map((d) => d.name));
  for (const [k, m] of catalogue.entries()) {
    const d = described[k];
    const lines = listing[d.sort].map((l) => l.text);
    const at = lines.findIndex((_, j) => d.old.every((o, i) => lines[j + i] === o));
    assert.ok(at >= 0, m.name);
    assert.deepEqual(m.code.map((l) => l.text), [...lines.slice(0, at), ...d.new, ...lines.slice(at + d.old.length)], m.name);
    assert.deepEqual(m.changed, d.new.flatMap((line, i) => (line === d.old[i] ? [] : [at + i])), m.name);
    assert.ok(m.changed.length > 0, m.name);
    assert.deepEqual([m.sort, m.en, m.fr], [d.sort, d.en, d.fr]);
    // The lines' keys are the listing's, so that the step's line is lit.
    assert.deepEqual(m.code.flatMap((l) => l.keys).sort(), listing[d.sort].flatMap((l) => l.keys).sort(), m.name);
    // The functions it changes, read off mistakes.txt here: the merge
    // alone (fusion), whose mistakes are not run for the next call, or the
    // recursion.
    const functions = { 'merged-before-sorted': ['sousTriFusion'], 'split-one-off': ['sousTriFusion'] }[m.name]
      ?? (m.sort === 'merge' ? ['fusion'] : ['triInsertion']);
    assert.deepEqual(m.functions, functions, m.name);
  }
});

// Every name a verdict shows is true: over many tables of each kind, each
// answer a mistake's run gives to the question as shown names the first
// mistake of the catalogue that gives it, and every other wrong answer
// (each choice, an answer made up) names none.
// A few tables of their own too: a run that doubles a value other than
// the equal ones, whose letters are then not known (9 2 5 5: its first
// merge writes 9 twice), and equal values a merge meets as heads.
test('a verdict names a mistake only where its run gives that answer to the question as shown', () => {
  const named = new Map();
  const asked = [];
  for (const kind of ['afterMerge', 'comparisons', 'nextCall', 'equalEnd', 'leastMoves']) {
    for (let seed = 1; seed <= 24; ++seed) asked.push(X.make(kind, seed * 104729, seed % 4, source));
  }
  for (const values of [['9', '2', '5', '5'], ['23', '6', '19', '23', '29'], ['4', '4', '1', '4', '7', '1']]) {
    const one = { ...source, fresh: false, table: () => values.slice() };
    for (let seed = 0; seed < 3 * values.length; ++seed) asked.push(X.make('afterMerge', seed, 0, one), X.make('equalEnd', seed, 0, one));
  }
  for (const ex of asked) {
    {
      const { kind } = ex;
      const right = libraryAnswer(ex);
      assert.deepEqual(X.grade(ex, right), { right: true, given: right }, `${kind} ${ex.values}`);
      const theirs = new Map();
      for (const m of catalogue.filter((entry) => entry.sort === ex.sort)) {
        if (!replayOf(mistakeArgs(ex.values, m.name))) continue;
        const answer = answerOfRun(ex, mistakeArgs(ex.values, m.name), (t) => mistakeArgs(t, m.name));
        if (answer !== null && answer !== right && !theirs.has(answer)) theirs.set(answer, m.name);
      }
      const made = { afterMerge: () => right.split(' ').reverse().join(' '), comparisons: () => String(Number(right) + 1000),
        equalEnd: () => [...ex.letters].reverse().join(' ') }[kind]?.();
      const pages = ex.mistaken.map((m) => m.answer);
      for (const given of new Set([...theirs.keys(), ...pages, ...(ex.choices ?? []), ...(made ? [made] : [])])) {
        if (given === right || (ex.answer.also ?? []).includes(given)) continue;
        const verdict = X.grade(ex, given);
        if (verdict.refused) {
          assert.ok(!theirs.has(given), `${kind} ${ex.values}: ${given} refused, which ${theirs.get(given)} gives`);
          continue;
        }
        const name = theirs.get(given);
        assert.deepEqual(verdict, { right: false, given, ...(name && { mistake: name }) }, `${kind} ${ex.values}: "${given}"`);
        if (name) named.set(`${kind} ${name}`, (named.get(`${kind} ${name}`) ?? 0) + 1);
      }
    }
  }
  // Every mistake is named at least once but swap-down, whose answers to
  // these kinds are the library's or none; each where its run answers
  // differently, the left-head merge in the table after a merge too.
  for (const { name } of described.filter((m) => m.name !== 'swap-down')) {
    assert.ok([...named.keys()].some((key) => key.endsWith(` ${name}`)), `${name} named at least once: ${[...named.keys()]}`);
  }
  for (const name of ['afterMerge stable-merge', 'afterMerge rest-dropped', 'afterMerge merged-before-sorted',
    'afterMerge split-one-off', 'afterMerge right-copied-early', 'equalEnd stable-merge', 'equalEnd past-equal-values',
    'comparisons concatenated', 'comparisons last-key-skipped', 'comparisons compared-with-next',
    'leastMoves last-key-skipped']) {
    assert.ok(named.has(name), `${name} named at least once: ${[...named.keys()]}`);
  }
  for (const lang of ['en', 'fr']) assert.equal(M.namedText(texts[lang], 'stable-merge'), texts[lang].namedMistake('stable-merge'));
  assert.equal(M.namedText(texts.en, 'stable-merge'),
    'That is what a merge that takes the left head on equal values gives. This one takes the right head first.');
});

// The table after a merge asks the order of equal values: the library
// takes the right head on a tie, so 23b comes before 23a; the left head's
// order is the mistake stable-merge's.
test('the table after a merge grades the letters of equal values, and names the left-head merge', () => {
  const values = ['23', '6', '19', '23', '29'];
  const one = { ...source, fresh: false, table: () => values.slice() };
  const merges = workingOf(values, eventsOf(libraryArgs(values, 'merge'))).afterMergesNamed;
  const k = merges.findIndex((t) => t.join(' ') === '6 19 23b 23a 29');
  assert.equal(k, merges.length - 1, merges.map((t) => t.join(' ')).join(' | '));
  let ex = null;
  for (let seed = 0; !ex; ++seed) {
    const made = X.make('afterMerge', seed, 0, one);
    if (made.k === k + 1) ex = made;
  }
  assert.deepEqual(X.grade(ex, '6 19 23b 23a 29'), { right: true, given: '6 19 23b 23a 29' });
  assert.deepEqual(X.grade(ex, '6 19 23a 23b 29'), { right: false, given: '6 19 23a 23b 29', mistake: 'stable-merge' });
  assert.equal(X.grade(ex, '6 19 23 23 29').refused, 'copyLetter');
  assert.equal(X.texts(texts.en, ex).right, '6 19 23b 23a 29');
});

test("the next call's choices: the mistakes' answers first, none a call shown, each a half of a call shown", () => {
  let fromMistakes = 0;
  let drawn = 0;
  for (let seed = 1; seed <= 40; ++seed) {
    const ex = X.make('nextCall', seed * 7919, seed % 5, source);
    const right = libraryAnswer(ex);
    const theirs = [...new Set(catalogue.filter((m) => m.sort === 'merge')
      .map((m) => answerOfRun(ex, mistakeArgs(ex.values, m.name)))
      .filter((a) => a !== null && a !== right))];
    assert.equal(ex.choices.length, 4);
    assert.ok(ex.choices.includes(right));
    assert.equal(new Set(ex.choices).size, 4);
    const range = (c) => c.match(/^sousTriFusion\(A, (\d+), (\d+)\)$/).slice(1).map(Number);
    const shown = ex.calls.map(range);
    for (const c of ex.choices) {
      assert.ok(!ex.calls.includes(c), `${ex.values}: ${c} is among the calls shown, ${ex.calls}`);
      const [first, size] = range(c);
      assert.ok(first < size && shown.some(([f, s]) => f <= first && size <= s && size - first < s - f),
        `${ex.values}: ${c} within a call shown, ${ex.calls}`);
    }
    for (const a of theirs.slice(0, 3)) assert.ok(ex.choices.includes(a), `${ex.values}: ${a} among ${ex.choices}`);
    // Only a split one off makes other calls than the sort's, and only
    // once its calls so far were the sort's too.
    for (const a of theirs) assert.equal(X.grade(ex, a).mistake, 'split-one-off', `${ex.values}: ${a}`);
    if (theirs.length) fromMistakes += 1;
    else {
      // As on a page that runs no mistake.
      assert.deepEqual(ex.choices, X.make('nextCall', seed * 7919, seed % 5, plain).choices);
      drawn += 1;
    }
  }
  assert.ok(fromMistakes >= 1 && drawn >= 5, `${fromMistakes} with mistakes' choices, ${drawn} drawn`);
});

test('"Find the mistake": the step where the runs part and the changed line, each graded', () => {
  const asked = new Set();
  for (let seed = 1; seed <= 30; ++seed) {
    const ex = X.make('findMistake', seed * 31337, seed % 3, source);
    asked.add(ex.mistake);
    const m = catalogue.find((entry) => entry.name === ex.mistake);
    assert.equal(ex.sort, m.sort);
    assert.ok(ex.values.length >= 4 && ex.values.length <= 12);
    const d = departureOf(ex.values, ex.sort, ex.mistake);
    assert.equal(ex.departs, d, `${ex.mistake} on ${ex.values}`);
    const steps = eventsOf(mistakeArgs(ex.values, ex.mistake)).length - 2;
    assert.ok(d >= 1 && d <= steps, `${ex.mistake} ${ex.values}: a step of the run`);
    const lines = m.changed.map((k) => k + 1);
    const wrongLine = lines[0] === 1 ? 2 : 1;
    const wrongStep = d > 1 ? d - 1 : d + 1;
    const cases = [
      [`${d} ${lines[0]}`, true, { step: true, line: true }],
      [`${d}, ${lines.at(-1)}`, true, { step: true, line: true }],
      [`${wrongStep} ${lines[0]}`, false, { step: false, line: true }],
      [`${d} ${wrongLine}`, false, { step: true, line: false }],
      [`${wrongStep} ${wrongLine}`, false, { step: false, line: false }],
    ];
    for (const [given, right, parts] of cases) {
      const verdict = X.grade(ex, given);
      assert.equal(verdict.right, right, `${ex.mistake} ${ex.values}: ${given}`);
      assert.deepEqual(verdict.parts, parts, `${ex.mistake} ${ex.values}: ${given}`);
    }
    for (const refused of [`${d}`, '', 'a b', `${d} 0`, `${d} ${m.code.length + 1}`, `${steps + 1} ${lines[0]}`]) {
      assert.deepEqual(X.grade(ex, refused), { refused: 'stepAndLine' }, `"${refused}"`);
    }
    for (const lang of ['en', 'fr']) {
      const shown = X.texts(texts[lang], ex);
      assert.ok(shown.why.includes(String(d)) && shown.why.includes(m.code[lines[0] - 1].text.trim()), shown.why);
      assert.ok(shown.why.endsWith(m[lang]), shown.why);
      assert.equal(shown.right, lang === 'en' ? `step ${d}, line ${lines[0]}` : `étape ${d}, ligne ${lines[0]}`);
      assert.equal(X.refusalText(texts[lang], { refused: 'stepAndLine' }), M.texts[lang].answerStepAndLine);
    }
  }
  // Every mistake is asked but the one whose run only stops early.
  assert.deepEqual([...asked].sort(), catalogue.map((m) => m.name).filter((n) => n !== 'last-key-skipped').sort());
  // Offered where the page runs the mistakes, and kept by the link.
  assert.ok(X.offered(source).includes('findMistake'));
  assert.ok(!X.offered(plain).includes('findMistake'));
  const linked = new X.Linked();
  linked.round = new X.Round('findMistake', 'test', 12, source);
  linked.linked = true;
  assert.deepEqual(linked.fields(), { exercise: 'findMistake', mode: 'test', set: 12 });
  assert.deepEqual(X.kindChoices(texts.fr, ['findMistake']), [{ value: 'findMistake', name: 'trouver l’erreur' }]);
});

test('the lesson names the mistakes, and shows each where it first departs', () => {
  const values = ['5', '3', '5', '1', '3', '8', '5'];
  // [sort, stop, the mistake it shows, the step where it departs, from docs/teaching.md]
  for (const [sort, id, name, step] of [['merge', 'rule', 'concatenated', 24], ['merge', 'equal', 'stable-merge', 25],
    ['insertion', 'equal', 'past-equal-values', 8]]) {
    const stops = L.stops(source.run(values, sort), source.run, M.runsOf(source, values, sort));
    const stop = stops.find((s) => s.id === id);
    assert.equal(stop.mistake.name, name);
    assert.equal(stop.mistake.step, step);
    assert.equal(departureOf(values, sort, name), step);
    for (const other of stops.filter((s) => s !== stop && !(sort === 'merge' && ['rule', 'equal'].includes(s.id)))) {
      assert.equal(other.mistake, null, other.id);
    }
  }
  const stops = L.stops(source.run(values, 'merge'), source.run, M.runsOf(source, values, 'merge'));
  const equal = stops.find((s) => s.id === 'equal');
  // The letter the stable-merge run writes at the step asked about.
  const events = eventsOf(mistakeArgs(values, 'stable-merge'));
  const { i } = events[equal.step + 1];
  const written = statesOf(events, values)[equal.step + 1].tags[Number(i)];
  assert.notEqual(written, equal.question.right);
  assert.deepEqual(X.grade(equal.question, written), { right: false, given: written, mistake: 'stable-merge' });
  // Where every mistake first departs on this table, and on one without
  // equal values, as worked out here, the run that stops early too.
  for (const table of [values, ['4', '1', '3', '2', '6', '5']]) {
    for (const m of catalogue) {
      const theirs = source.mistakeRun(table, m.name);
      if (theirs) assert.equal(M.departure(source.run(table, m.sort), theirs), departureOf(table, m.sort, m.name), `${m.name} ${table}`);
    }
  }
  assert.equal(M.departure(source.run(values, 'insertion'), source.mistakeRun(values, 'last-key-skipped')), 31);
  // On a page without the mistakes' runs, none.
  assert.ok(L.stops(source.run(values, 'merge'), source.run).every((s) => s.mistake === null));
});

// What a mistake's run answers to a lesson's question, from its steps
// alone: a count of the whole run, or, asked about a step, what its run
// did there, where it made every step before it as the sort did.
function lessonAnswerOfRun(stop, values, name) {
  const events = eventsOf(mistakeArgs(values, name));
  const counts = events.at(-1).counts;
  const whole = { split: () => String(events.filter((e) => e.event === 'rangeStarted').length),
    postOrder: () => String(Number(counts.traceLines)), pass: () => String(Number(counts.moves)) }[stop.id];
  if (whole) return whole();
  const sort = stop.replay.sort;
  if (departureOf(values, sort, name) <= stop.step || stop.asked + 1 >= events.length - 1) return null;
  const e = events[stop.asked];
  if (sort === 'insertion') return events[stop.asked + 1].event === 'keyMoved' ? 'moves' : 'stays';
  if (stop.id === 'rule') return e.run;
  return statesOf(events, values)[stop.asked].tags[Number(e.i)];
}

test('the lesson names a mistake where its run answers the question as shown, in both sorts', () => {
  const seen = new Set();
  for (const values of [['5', '3', '5', '1', '3', '8', '5'], ['3', '1', '2', '2', '9', '2'], ['4', '1', '3', '2', '6', '5']]) {
    for (const sort of ['merge', 'insertion']) {
      const lib = source.run(values, sort);
      for (const stop of L.stops(lib, source.run, M.runsOf(source, values, sort))) {
        if (!stop.question || stop.replay !== lib) continue;
        const theirs = new Map();
        for (const m of catalogue.filter((c) => c.sort === sort)) {
          const answer = lessonAnswerOfRun(stop, values, m.name);
          if (answer !== null && answer !== stop.question.right && !theirs.has(answer)) theirs.set(answer, m.name);
        }
        assert.deepEqual(stop.question.mistaken, [...theirs].map(([answer, name]) => ({ name, answer })), `${values} ${sort} ${stop.id}`);
        for (const { name } of stop.question.mistaken) seen.add(`${sort} ${stop.id} ${name}`);
      }
    }
  }
  for (const key of ['insertion pass past-equal-values', 'insertion pass last-key-skipped', 'insertion equal past-equal-values',
    'merge rule concatenated', 'merge equal stable-merge']) {
    assert.ok(seen.has(key), `${key}: ${[...seen]}`);
  }
});

test('the mistakes\' texts, in both languages, French spaced as French is', () => {
  const { en, fr } = M.texts;
  assert.deepEqual(Object.keys(fr).sort(), Object.keys(en).sort());
  // Each mistake has its words, and no words name a mistake there is not.
  assert.deepEqual(Object.keys(mistakeWords).sort(), catalogue.map((m) => m.name).sort());
  const named = (lang) => catalogue.map((m) => texts[lang].namedMistake(m.name));
  const said = (t, lang) => [...named(lang), ...Object.values(t).flatMap((v) => (typeof v === 'function' ? [v(3, 4, 'x', 'y')]
    : typeof v === 'string' ? [v] : Object.values(v).flat()))];
  for (const text of said(fr, 'fr')) {
    assert.doesNotMatch(text, /[^\u202f][:;!?](\s|$)/, text);
    assert.doesNotMatch(text, /«[^\u202f]|[^\u202f]»/, text);
  }
  for (const text of said(en, 'en')) assert.doesNotMatch(text, /\s[:;!?]/, text);
  // Each language's words, not the other's, each part a sentence of its own.
  for (const m of catalogue) {
    const { en: english, fr: french } = mistakeWords[m.name];
    assert.equal(texts.en.namedMistake(m.name), `That is what ${english[0]} gives. ${english[1]}.`);
    assert.equal(texts.fr.namedMistake(m.name), `Voilà ce que donne ${french[0]}. ${french[1]}.`);
    assert.notEqual(english[0], french[0], m.name);
  }
  // A mistake without words yet, or a name that is an object's own, is
  // named by its name alone.
  for (const name of ['a-new-mistake', 'constructor', '__proto__']) {
    assert.equal(M.namedText(texts.en, name), `That is what the mistake ${name} gives.`);
    assert.equal(M.namedText(texts.fr, name), `Voilà ce que donne l’erreur ${name}.`);
  }
});

// What a mistake's run says at each step, as the page shows it beside the
// sort's: words at every step, never a blank or a placeholder; and each
// mistake run only beside its own sort, and only where the page can run it.
test("a mistake's run in words, step by step, and only beside its own sort", () => {
  const { Views } = load('player/stepper/view.js');
  // The lesson's table, and one sorted already, its equal values side by
  // side.
  for (const [values, { name }] of [['5', '3', '5', '1', '3', '8', '5'], ['1', '1', '2', '2', '3']]
    .flatMap((table) => described.map((m) => [table, m]))) {
    const run = new Views(replayOf(mistakeArgs(values, name)));
    for (let k = 1; k < run.states.length; ++k) {
      const { sentence } = run.view(k);
      assert.ok(typeof sentence === 'string' && sentence.length > 5 && !/undefined|false|null|NaN|\[object/.test(sentence),
        `${name}, step ${k}: ${sentence}`);
    }
  }
  const values = ['5', '3', '5', '1', '3', '8', '5'];
  for (const sort of ['merge', 'insertion']) {
    assert.deepEqual(M.runsOf(source, values, sort).map((m) => m.name), described.filter((m) => m.sort === sort).map((m) => m.name), sort);
    assert.deepEqual(M.runsOf(source, values, sort, (m) => m.name === 'swap-down').map((m) => m.name),
      sort === 'insertion' ? ['swap-down'] : [], sort);
    assert.deepEqual(M.runsOf({ ...plain, mistakes: catalogue }, values, sort), [], `${sort}: a page that runs no mistake`);
  }
});
