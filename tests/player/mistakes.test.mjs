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
import { createRequire } from 'node:module';
import test from 'node:test';
import vm from 'node:vm';
import { departureOf as workingDeparture, readMistakes, statesOf, workingOf } from './working.mjs';

const require = createRequire(import.meta.url);
const { parseLine, Replay } = require('../../player/replay.js');
const X = require('../../player/exercises.js');
const L = require('../../player/lesson.js');
const M = require('../../player/mistakes.js');
const { texts, mistakeWords } = require('../../player/text.js');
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

// What a run answers to exercise ex, worked out from its steps alone:
// the table after merge k, the comparisons, the call after those shown, the
// letters of the value's copies at the end, the table moved least.
function answerOfRun(ex, args, argsOn) {
  const events = eventsOf(args);
  const w = workingOf(ex.values, events);
  switch (ex.kind) {
    case 'afterMerge': {
      const done = events.slice(1, -1).map((e, k) => [e, k]).filter(([e]) => e.event === 'mergeDone');
      return done[ex.k - 1] ? (done[ex.k - 1][0].values ?? w.afterMerges[ex.k - 1]).join(' ') : null;
    }
    case 'comparisons':
      return String(Number(events.at(-1).counts.comparisons));
    case 'nextCall':
      return w.calls[ex.calls.length] ?? null;
    case 'equalEnd':
      return w.final.filter(([v]) => v === ex.value).map(([, tag]) => tag).join(' ');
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
  }
});

test('an answer made from a mistake\'s run is named in the verdict, in both languages', () => {
  const named = new Set();
  for (const kind of ['afterMerge', 'comparisons', 'nextCall', 'equalEnd', 'leastMoves']) {
    for (let seed = 1; seed <= 14; ++seed) {
      const ex = X.make(kind, seed * 104729, seed % 4, source);
      const right = libraryAnswer(ex);
      assert.equal(X.grade(ex, right).right, true, `${kind} ${ex.values}`);
      assert.equal(X.grade(ex, right).mistake, undefined);
      const seen = new Map();
      for (const m of catalogue.filter((entry) => entry.sort === ex.sort)) {
        if (!replayOf(mistakeArgs(ex.values, m.name))) continue;
        const answer = answerOfRun(ex, mistakeArgs(ex.values, m.name), (t) => mistakeArgs(t, m.name));
        if (answer === null || answer === right || seen.has(answer)) continue;
        seen.set(answer, m.name);
        const verdict = X.grade(ex, answer);
        if (verdict.refused) continue;
        assert.deepEqual(verdict, { right: false, given: answer, mistake: m.name }, `${kind} ${ex.values}: ${m.name}`);
        named.add(m.name);
        for (const lang of ['en', 'fr']) assert.equal(M.namedText(texts[lang], m.name), texts[lang].namedMistake(m.name));
      }
      // An answer no mistake gives names none.
      const other = kind === 'comparisons' ? String(Number(right) + 1000) : null;
      if (other) assert.equal(X.grade(ex, other).mistake, undefined);
    }
  }
  // Every mistake is named at least once but two, whose answers to these
  // kinds are the library's or none.
  for (const { name } of described.filter((m) => !['right-copied-early', 'swap-down'].includes(m.name))) {
    assert.ok(named.has(name), `${name} named at least once: ${[...named]}`);
  }
  assert.equal(M.namedText(texts.en, 'stable-merge'),
    'That is what a merge that takes the left head on equal values gives. This one takes the right head first.');
});

test("the next call's wrong choices are the mistakes' answers first, drawn at random only where none differs", () => {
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
    for (const a of theirs.slice(0, 3)) assert.ok(ex.choices.includes(a), `${ex.values}: ${a} among ${ex.choices}`);
    if (theirs.length) fromMistakes += 1;
    else {
      // As on a page that runs no mistake.
      assert.deepEqual(ex.choices, X.make('nextCall', seed * 7919, seed % 5, plain).choices);
      drawn += 1;
    }
  }
  assert.ok(fromMistakes >= 5 && drawn >= 5, `${fromMistakes} with mistakes' choices, ${drawn} drawn`);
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
