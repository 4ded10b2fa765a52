// What the steps of a sort report, worked out on their own, for the node
// and the browser tests of the pages: the state after each step (statesOf),
// and A after each write (each element a value and the letter of its copy),
// after each merge (with and without the letters), the calls in the order they began, and what each step
// compared and sounded (workingOf).
import { readFileSync } from 'node:fs';

// The letter of each copy of a value that stands more than once: a, b...
// z, then aa, ab... from left to right; null for the others.
export function lettersOf(values) {
  const alphabet = 'abcdefghijklmnopqrstuvwxyz';
  return values.map((v, k) => {
    if (values.filter((x) => x === v).length < 2) return null;
    const copy = values.slice(0, k).filter((x) => x === v).length;
    return copy < 26 ? alphabet[copy] : alphabet[Math.floor(copy / 26) - 1] + alphabet[copy % 26];
  });
}

// A value as the page names it: with its copy's letter, where it has one.
export const named = ([value, tag]) => (tag ? `${value}${tag}` : value);

// events: the JSON steps, parsed; values: the table, as text (events parsed
// by JSON.parse hold numbers that may not be exact). steps[k] is what event
// k compared ({heads: [left, right]} for a merge's two heads, with named,
// the two as the page names them; {compared, cle} for the insertion sort)
// and the value it sounds (the one it writes, or the one compared with
// cle), or null. Read from the states of statesOf, the one working of the
// steps here.
export function workingOf(values, events) {
  const states = statesOf(events, values);
  const writes = new Set(['elementMerged', 'keyMoved', 'keyStored']);
  const steps = states.map(({ heads, named: both, compared, cle, sounded }) => ({
    sounded: sounded ?? null, ...(heads && { heads, named: both }), ...(compared !== undefined && { compared, cle }),
  }));
  steps.push({ sounded: null });
  return {
    frames: states.filter((st, k) => k === 0 || writes.has(st.event)).map((st) => st.table),
    afterMerges: states.filter((st) => st.event === 'mergeDone').map((st) => st.table),
    // The same, each copy of an equal value with its letter, as an answer gives it.
    afterMergesNamed: states.filter((st) => st.event === 'mergeDone').map((st) => st.table.map((v, k) => named([v, st.tags[k]]))),
    calls: states.filter((st) => st.event === 'rangeStarted').map((st) => st.calls.at(-1)),
    steps,
    final: states.at(-1).table.map((v, k) => [v, states.at(-1).tags[k]]),
    counts: events.at(-1).counts,
  };
}

// The JSON steps of tris-explain, numbers kept as their text: no string in
// them holds a digit, so quoting every number is exact.
export function parseSteps(json) {
  return json.split('\n').filter((l) => l !== '')
    .map((l) => JSON.parse(l.replace(/-?\d+/g, '"$&"')));
}

// The table, the letters of its equal values (null for the others, and for
// all once a merge in place has sorted them, which reports only values),
// the trace lines, the calls under way, the scratch tables' boxes (null for
// a table not there), the key of the line of code that made the step and the
// work counted, after each step: step 0 is the table given, step k the state
// after the k-th event between "start" and "end"; and what the step
// compared and sounded, as workingOf gives them. steps: the JSON steps,
// parsed by parseSteps; values, the table as text, if not as they give it.
export function statesOf(steps, values = null) {
  const events = steps.slice();
  const start = events.shift();
  const end = events.pop();
  let table = values ? values.slice() : start.values.map(String);
  let tags = lettersOf(table);
  let key = null;
  let trace = [];
  let runs = null;
  let calls = [`${start.sort === 'merge' ? 'triFusion' : 'triInsertion'}(A, ${table.length})`];
  let scratch = { ag: null, ad: null };
  let inPlace = false;
  let counts = { comparisons: 0, writes: 0, copies: 0, allocations: 0, moves: 0, traceLines: 0 };
  const lineKeys = { 'Tri fusion': 'triFusionLine', 'Sous Tri fusion': 'sousTriFusionLine',
    Malloc: 'mallocLine', CopySousTable: 'copyLine' };
  const states = [{ table, tags, trace, calls, scratch, counts,
    code: start.sort === 'merge' ? 'mergeStart' : 'insertionStart' }];
  for (const e of events) {
    let code = e.event;
    const step = {};
    counts = { ...counts };
    if (e.event === 'rangeStarted') {
      calls = [...calls, `sousTriFusion(A, ${e.first}, ${e.size})`];
    } else if (e.event === 'rangeSorted' || e.event === 'mergeDone') {
      calls = calls.slice(0, -1);
      scratch = { ag: null, ad: null };
    }
    if (e.event === 'mergeStarted') {
      runs = { left: table.slice(+e.first, +e.middle), right: table.slice(+e.middle, +e.size), taken: { left: 0, right: 0 },
        tags: { left: tags.slice(+e.first, +e.middle), right: tags.slice(+e.middle, +e.size) } };
      calls = [...calls, `fusion(A, ${e.first}, ${e.middle}, ${e.size})`];
      inPlace = false;
    } else if (e.event === 'mergedInPlace') {
      table = table.slice();
      table.splice(+e.first, e.values.length, ...e.values.map(String));
      tags = tags.slice();
      tags.fill(null, +e.first, +e.size);
      inPlace = true;
    } else if (e.event === 'traceLine') {
      code = lineKeys[e.line];
      counts.traceLines += 1;
      if (runs && !inPlace && e.line === 'Malloc') {
        scratch = { ag: runs.left.map(() => ''), ad: runs.right.map(() => '') };
        counts.allocations += 2;
      } else if (runs && !inPlace && e.line === 'CopySousTable') {
        scratch = { ag: runs.left, ad: runs.right };
        counts.copies += runs.left.length + runs.right.length;
      }
    } else if (e.event === 'elementMerged') {
      table = table.slice();
      table[+e.i] = runs[e.run][+e.from];
      tags = tags.slice();
      tags[+e.i] = runs.tags[e.run][+e.from];
      const leftDone = runs.taken.left === runs.left.length;
      const rightDone = runs.taken.right === runs.right.length;
      if (!leftDone && !rightDone) {
        const [l, r] = [runs.taken.left, runs.taken.right];
        step.heads = [runs.left[l], runs.right[r]];
        step.named = [named([runs.left[l], runs.tags.left[l]]), named([runs.right[r], runs.tags.right[r]])];
      }
      step.sounded = table[+e.i];
      if (!leftDone && !rightDone) counts.comparisons += 1;
      counts.writes += 1;
      code = e.run === 'right' ? (leftDone ? 'leftUsedUp' : 'rightNotGreater')
        : rightDone ? 'rightUsedUp' : 'leftLess';
      runs.taken[e.run] += 1;
    } else if (e.event === 'keyTaken') {
      key = [table[+e.i], tags[+e.i]];
    } else if (e.event === 'keyCompared') {
      counts.comparisons += 1;
      step.compared = table[+e.j];
      step.cle = key[0];
      step.sounded = step.compared;
    } else if (e.event === 'keyMoved') {
      table = table.slice();
      table[+e.j + 1] = table[+e.j];
      tags = tags.slice();
      tags[+e.j + 1] = tags[+e.j];
      step.sounded = table[+e.j + 1];
      counts.writes += 1;
      counts.moves += 1;
    } else if (e.event === 'keyStored') {
      table = table.slice();
      table[+e.to] = key[0];
      tags = tags.slice();
      tags[+e.to] = key[1];
      step.sounded = key[0];
      counts.writes += 1;
    }
    if (e.event === 'traceLine') trace = [...trace, e.line];
    if (e.event === 'mergeDone') runs = null;
    states.push({ table, tags, trace, calls, scratch, counts, code, event: e.event, ...step });
  }
  states.sortedValues = end.values.map(String);
  states.totals = Object.fromEntries(Object.entries(end.counts).map(([k, v]) => [k, +v]));
  return states;
}

// Each trace line of events (the JSON steps, parsed) of a table of n values,
// with its step and the call that writes it: a "Sous Tri fusion" is the
// range just sorted's, "Malloc" and "CopySousTable" the merge begun's, "Tri
// fusion" triFusion's.
export function tracedCalls(events, n) {
  const traced = [];
  let range = null;
  let merge = null;
  events.forEach((e, step) => {
    if (e.event === 'rangeSorted') range = e;
    if (e.event === 'mergeStarted') merge = e;
    if (e.event !== 'traceLine') return;
    const call = e.line === 'Sous Tri fusion' ? `sousTriFusion(A, ${range.first}, ${range.size})`
      : e.line === 'Tri fusion' ? `triFusion(A, ${n})` : `fusion(A, ${merge.first}, ${merge.middle}, ${merge.size})`;
    traced.push({ text: e.line, step, call });
  });
  return traced;
}

// The mistakes as the build reads them from mistakes/mistakes.txt, in the
// mistakes.json that TRIS_MISTAKES names: each {name, sort, en, fr, old,
// new}, old and new the lines it replaces and puts in their place, their
// markers taken off as the page shows them.
export function readMistakes(file = process.env.TRIS_MISTAKES) {
  if (!file) throw new Error("TRIS_MISTAKES names no file: set it to the build's mistakes/mistakes.json");
  const unmarked = (line) => line.replace(/( +(STEP|MARK)\([A-Za-z]+[^)]*\);)+$/, '');
  return JSON.parse(readFileSync(file, 'utf8')).mistakes.map((m) => ({ name: m.name, sort: m.sort, en: m.en, fr: m.fr,
    old: m.old.map(unmarked), new: m.new.map(unmarked) }));
}

// The first step, from 1 after the start line, where a mistake's steps
// (theirs, parsed by parseSteps) depart from the library's (ours) on the
// table values: the event and its indexes, or the table after it (the
// library's worked out here, the mistake's as its steps give it); null if
// they never do.
export function departureOf(ours, theirs, values) {
  const tables = statesOf(ours, values).map((s) => s.table.join(' '));
  const lib = ours.slice(1, -1);
  const their = theirs.slice(1, -1);
  const bare = (e) => JSON.stringify(Object.fromEntries(Object.entries(e).filter(([k]) => !['mistake', 'values', 'work'].includes(k))));
  for (let k = 0; k < Math.max(lib.length, their.length); ++k) {
    if (k >= lib.length || k >= their.length) return k + 1;
    if (bare(lib[k]) !== bare(their[k]) || tables[k + 1] !== their[k].values.join(' ')) return k + 1;
  }
  return null;
}
