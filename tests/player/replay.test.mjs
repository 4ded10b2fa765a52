// The player's replay, without a browser: for each table of the browser
// tests and both sorts, the JSON steps of the native tris-explain are
// replayed by player/stepper/replay.js, and everything the page would show at each
// step is compared with a working of the sort written here, on its own, from
// the values alone: the calls under way, ag and ad with their contents and
// marks, indg, indd, i, j, the key, the cells marked, the line of code lit,
// the counts, and the facts each sentence states. With a second program,
// whose sort gets no scratch table, the merges done in place are checked
// too. The lines of code are those of the page's listing (LISTING_JS).
//   node --harmony-json-parse-with-source replay.test.mjs TRIS_EXPLAIN LISTING_JS [WITHOUT_SCRATCH]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import test from 'node:test';
import { lettersOf } from './working.mjs';
import vm from 'node:vm';
import { load } from '../scripts.mjs';

const { parseLine, parseLines, Replay } = load('player/stepper/replay.js');
const { Views } = load('player/stepper/view.js');
const [explain, listingPath, withoutScratch] = process.argv.slice(2);
// The listing is a script of the build's, run here as the page runs it.
const listing = vm.runInNewContext(`${readFileSync(listingPath, 'utf8')}\nTrisListing`, {});

const range = (n, f) => Array.from({ length: n }, (_, k) => f(k));
const tables = [
  ['sample', ['3', '2', '5', '1', '4']],
  ['one', ['42']],
  ['empty', []],
  ['duplicates', ['2', '7', '2', '2', '7', '0', '2']],
  ['equal values', ['5', '3', '5', '1', '3', '8', '5']],
  ['extremes', ['9223372036854775807', '-9223372036854775808', '0', '-1', '9223372036854775807',
    '-9223372036854775808']],
  ['sixty-four', range(64, (k) => String(((k * 37) % 64) - 20))],
  ['twenty-eight copies', [...range(28, () => '4'), '1']],
];

const less = (a, b) => BigInt(a) < BigInt(b);

const named = (value, tag) => (tag ? `${value}${tag}` : value);

// The merge sort, worked out step by step: one entry for each step the
// library reports, with the state after it.
function mergeSteps(values, inPlace) {
  const A = values.slice();
  // Each element's letter, moved as the element is.
  const T = lettersOf(values);
  const calls = [];
  const steps = [];
  let merge = null;
  const counts = { comparisons: 0, writes: 0, copies: 0, allocations: 0, moves: 0, traceLines: 0 };
  const lineKeys = { 'Tri fusion': 'triFusionLine', 'Sous Tri fusion': 'sousTriFusionLine',
    Malloc: 'mallocLine', CopySousTable: 'copyLine' };
  const push = (event, extra = {}) => {
    if (event === 'traceLine') counts.traceLines += 1;
    steps.push({
      event, code: event === 'traceLine' ? lineKeys[extra.line] : event, table: A.slice(), tags: T.slice(),
      calls: calls.slice(), merge: merge && structuredClone(merge), counts: { ...counts }, ...extra,
    });
  };
  const sort = (first, size) => {
    calls.push([first, size]);
    const middle = first + Math.floor((size - first) / 2);
    push('rangeStarted', { first, size, middle: size - first >= 2 ? middle : null });
    if (size - first >= 2) {
      sort(first, middle);
      sort(middle, size);
      fuse(first, middle, size);
    }
    calls.pop();
    push('rangeSorted', { first, size });
    push('traceLine', { line: 'Sous Tri fusion' });
  };
  const fuse = (first, middle, size) => {
    merge = { first, middle, size, ag: null, ad: null, indg: 0, indd: 0, i: first, inPlace };
    push('mergeStarted');
    if (inPlace) {
      const merged = A.slice(first, size).sort((a, b) => (less(a, b) ? -1 : less(b, a) ? 1 : 0));
      A.splice(first, size - first, ...merged);
      T.fill(null, first, size);
      merge.i = size;
      push('mergedInPlace');
      push('traceLine', { line: 'Malloc' });
      push('traceLine', { line: 'CopySousTable' });
    } else {
      merge.ag = [];
      merge.ad = [];
      merge.agT = [];
      merge.adT = [];
      counts.allocations += 2;
      push('traceLine', { line: 'Malloc' });
      merge.ag = A.slice(first, middle);
      merge.ad = A.slice(middle, size);
      merge.agT = T.slice(first, middle);
      merge.adT = T.slice(middle, size);
      counts.copies += size - first;
      push('traceLine', { line: 'CopySousTable' });
      const m = merge;
      for (let i = first; i < size; ++i) {
        const n1 = m.ag.length;
        const n2 = m.ad.length;
        const heads = { left: m.ag[m.indg], right: m.ad[m.indd], indg: m.indg, indd: m.indd,
          leftTag: m.agT[m.indg], rightTag: m.adT[m.indd] };
        let rule;
        if (m.indg === n1) rule = 'leftUsedUp';
        else if (m.indd === n2) rule = 'rightUsedUp';
        else if (less(m.ag[m.indg], m.ad[m.indd])) rule = 'leftLess';
        else rule = 'rightNotGreater';
        const compared = m.indg < n1 && m.indd < n2;
        if (compared) counts.comparisons += 1;
        counts.writes += 1;
        const fromLeft = rule === 'rightUsedUp' || rule === 'leftLess';
        const from = fromLeft ? m.indg++ : m.indd++;
        A[i] = fromLeft ? m.ag[from] : m.ad[from];
        T[i] = fromLeft ? m.agT[from] : m.adT[from];
        m.i = i + 1;
        push('elementMerged', { i, fromLeft, from, rule, heads, compared });
        steps[steps.length - 1].code = rule;
      }
    }
    merge = null;
    push('mergeDone', { first, middle, size, inPlace });
  };
  sort(0, values.length);
  push('traceLine', { line: 'Tri fusion' });
  return steps;
}

// The insertion sort, worked out: the key taken, each comparison, each
// move, the key stored, the key in place.
function insertionSteps(values) {
  const A = values.slice();
  const T = lettersOf(values);
  const steps = [];
  const counts = { comparisons: 0, writes: 0, copies: 0, allocations: 0, moves: 0, traceLines: 0 };
  const push = (event, extra) => steps.push({
    event, code: event, table: A.slice(), tags: T.slice(), calls: [], merge: null, counts: { ...counts }, ...extra,
  });
  for (let i = 1; i < A.length; ++i) {
    const cle = A[i];
    const cleTag = T[i];
    push('keyTaken', { i, cle, cleTag, key: i });
    let j = i - 1;
    while (j >= 0) {
      counts.comparisons += 1;
      const moves = less(cle, A[j]);
      push('keyCompared', { i, j, cle, cleTag, moves, key: j + 1, compared: A[j], comparedTag: T[j] });
      if (!moves) break;
      A[j + 1] = A[j];
      T[j + 1] = T[j];
      counts.writes += 1;
      counts.moves += 1;
      push('keyMoved', { i, j, cle, cleTag, key: j, written: j + 1 });
      --j;
    }
    A[j + 1] = cle;
    T[j + 1] = cleTag;
    counts.writes += 1;
    push('keyStored', { i, to: j + 1, cle, cleTag, key: j + 1, written: j + 1 });
    push('keyInserted', { i, to: j + 1, cle, cleTag, key: j + 1 });
  }
  return steps;
}

// What the page must show after the worked-out step w of a sort of n values.
function checkStep(view, w, n, sort, where) {
  const { texts } = load('player/shared/text.js');
  assert.deepEqual(view.cells.map((c) => c.value), w.table, `${where}: the table`);
  assert.deepEqual(view.cells.map((c) => c.tag), w.tags, `${where}: the letters of equal values`);

  const calls = [sort === 'merge' ? `triFusion(A, ${n})` : `triInsertion(A, ${n})`,
    ...w.calls.map(([f, s]) => `sousTriFusion(A, ${f}, ${s})`)];
  if (w.merge) calls.push(`fusion(A, ${w.merge.first}, ${w.merge.middle}, ${w.merge.size})`);
  assert.deepEqual(view.calls, calls, `${where}: the calls`);
  assert.equal(view.code, w.code, `${where}: the line of code`);
  assert.deepEqual(view.counts, w.counts, `${where}: the counts`);

  const marked = (mark) => view.cells.flatMap((c, k) => (c.marks.includes(mark) ? [k] : []));
  const written = w.event === 'elementMerged' ? [w.i] : w.written !== undefined ? [w.written] : [];
  assert.deepEqual(marked('written'), written, `${where}: the cell written`);
  for (const k of written) assert.ok(view.focus.A.includes(k), `${where}: A[${k}] in sight`);

  const m = w.merge;
  const scratch = m && m.ag ? m : null;
  // The runs to be merged are marked until they are copied, or merged in
  // place.
  const runs = m && !(m.inPlace && m.i > m.first) && !(scratch && scratch.ag.length + scratch.ad.length > 0);
  assert.deepEqual(marked('run-left'), runs ? range(m.middle - m.first, (k) => m.first + k) : [], `${where}: the left run`);
  assert.deepEqual(marked('run-right'), runs ? range(m.size - m.middle, (k) => m.middle + k) : [], `${where}: the right run`);
  const vars = Object.fromEntries(view.vars);
  for (const [name, run, start, left] of [['ag', scratch?.ag, m?.first, true],
    ['ad', scratch?.ad, m?.middle, false]]) {
    const row = view.scratch[name];
    if (!run) {
      assert.equal(row, null, `${where}: no ${name}`);
      continue;
    }
    const room = left ? m.middle - m.first : m.size - m.middle;
    assert.equal(row.name, name, `${where}: the row's name`);
    assert.deepEqual(row.boxes.map((b) => b.value), run.length ? run : range(room, () => ''),
      `${where}: ${name}'s contents`);
    assert.deepEqual(row.boxes.map((b) => b.column), range(room, (k) => start + k),
      `${where}: ${name} under its run`);
    assert.deepEqual(row.boxes.map((b) => b.marks.includes('empty')), range(room, () => run.length === 0),
      `${where}: ${name}'s boxes empty until the copy`);
    if (run.length) {
      assert.deepEqual(row.boxes.map((b) => b.tag), left ? m.agT : m.adT, `${where}: ${name}'s letters`);
    }
    // The heads marked: those the step compared, and none at a step that
    // compared nothing (the copy, a run used up).
    const took = w.event === 'elementMerged';
    const head = took ? (left ? w.heads.indg : w.heads.indd) : left ? m.indg : m.indd;
    const bothLeft = took && w.compared;
    const heads = row.boxes.flatMap((b, k) => (b.marks.includes('head') ? [k] : []));
    assert.deepEqual(heads, run.length && bothLeft ? [head] : [], `${where}: ${name}'s head`);
    if (run.length && bothLeft) assert.ok(view.focus[name].includes(start + head), `${where}: ${name}'s head in sight`);
    // What the row puts in sight is among its own boxes.
    for (const column of view.focus[name] ?? []) {
      assert.ok(column >= start && column < start + room, `${where}: ${name}'s column ${column} in sight`);
    }
    const taken = row.boxes.flatMap((b, k) => (b.marks.includes('taken') ? [k] : []));
    const tookHere = took && w.fromLeft === left;
    assert.deepEqual(taken, tookHere ? [w.from] : [], `${where}: the box taken from ${name}`);
    // indg and indd as the line that was lit left them: the one the element
    // came from not yet moved on.
    const read = tookHere ? w.from : left ? m.indg : m.indd;
    // The boxes already written back to A: those before the one read.
    const used = row.boxes.flatMap((b, k) => (b.marks.includes('used') ? [k] : []));
    assert.deepEqual(used, run.length ? range(read, (k) => k) : [], `${where}: ${name}'s boxes used`);
    if (run.length) {
      const position = `${left ? 'indg' : 'indd'} = ${read}`;
      assert.equal(row.pointer.text, read < room ? position : texts.en.usedUp(position), `${where}: ${name}'s read position`);
    }
    // The pointer stands under the box it reads, or under the run's last
    // box once the run is used up: never past its run.
    assert.equal(row.pointer.column, start + Math.min(read, room - 1), `${where}: ${name}'s pointer's column`);
    assert.equal(vars[left ? 'indg' : 'indd'], String(read), `${where}: ${left ? 'indg' : 'indd'}`);
  }

  if (m) {
    assert.equal(vars.first, String(m.first), `${where}: first`);
    assert.equal(vars.middle, String(m.middle), `${where}: middle`);
    assert.equal(vars.size, String(m.size), `${where}: size`);
    if (!scratch) assert.equal(vars.indg, undefined, `${where}: no indg before it is set`);
    assert.equal(vars.i, w.event === 'elementMerged' ? String(w.i) : undefined, `${where}: i`);
    // n1 and n2 once the line that sets them, Malloc's, has run, in place
    // or not.
    if (w.event === 'elementMerged' || (w.event === 'traceLine' && ['Malloc', 'CopySousTable'].includes(w.line))) {
      assert.deepEqual([vars.n1, vars.n2], [String(m.middle - m.first), String(m.size - m.middle)], `${where}: n1 and n2`);
    }
    const merged = range(n, (k) => k).filter((k) => k >= m.first && k < m.i &&
      ((scratch && scratch.ag.length) || m.inPlace));
    assert.deepEqual(marked('merged'), merged, `${where}: the cells merged`);
    // Once the runs are copied, what is left of them in A is to be written
    // over.
    const stale = scratch && scratch.ag.length ? range(n, (k) => k).filter((k) => k >= m.i && k < m.size) : [];
    assert.deepEqual(marked('stale'), stale, `${where}: the cells left over`);
  }

  if (w.event === 'elementMerged') {
    const took = `A[${w.i}] = ${w.fromLeft ? 'ag' : 'ad'}[${w.from}] = ${named(w.table[w.i], w.tags[w.i])}: `;
    const [left, right] = [named(w.heads.left, w.heads.leftTag), named(w.heads.right, w.heads.rightTag)];
    assert.ok(view.sentence.startsWith(took), `${where}: "${view.sentence}" says ${took}`);
    const facts = {
      leftUsedUp: /\bag is used up\b/,
      rightUsedUp: /\bad is used up\b/,
      leftLess: new RegExp(`the left head ${left} is less than the right head ${right}\\b`),
      rightNotGreater: new RegExp(`the right head ${right} is not greater than the left head ${left}\\b`),
    };
    assert.match(view.sentence, facts[w.rule], `${where}: the rule that decided`);
  } else if (w.event === 'rangeStarted' && w.middle !== null) {
    assert.ok(view.sentence.includes(`[${w.first}, ${w.middle}), then its right half [${w.middle}, ${w.size})`),
      `${where}: "${view.sentence}" names the halves`);
  } else if (w.event === 'mergedInPlace') {
    assert.match(view.sentence, /in place/, `${where}: the merge in place`);
  } else if (w.event === 'mergeDone') {
    assert.equal(view.sentence.includes('and ag and ad are freed'), !w.inPlace, `${where}: "${view.sentence}"`);
  } else if (w.event === 'traceLine') {
    assert.equal(view.sentence.includes(`triFusion(A, ${n}) writes “Tri fusion” last: the table is sorted.`), w.line === 'Tri fusion',
      `${where}: "${view.sentence}"`);
    if (w.line === 'Malloc' || w.line === 'CopySousTable') {
      assert.equal(/all the same/.test(view.sentence), m.inPlace, `${where}: "${view.sentence}", in place or not`);
    }
  }
  assert.equal(view.trace, w.counts.traceLines, `${where}: the trace lines written`);

  if (sort === 'insertion') {
    assert.ok(view.key, `${where}: the key`);
    assert.equal(view.key.value, w.cle, `${where}: cle`);
    assert.equal(view.key.column, w.key, `${where}: the key over its place`);
    assert.ok(view.focus.key.includes(w.key), `${where}: the key in sight`);
    // The key's pointer says where the key stands to the scan.
    const pointer = { keyTaken: 'taken', keyCompared: `against A[${w.j}]`, keyMoved: `over A[${w.j}]`,
      keyStored: `${w.to === w.i ? 'stays' : 'stored'} in A[${w.to}]` }[w.event];
    if (pointer) assert.equal(view.key.pointer.text, pointer, `${where}: the key's pointer`);
    assert.equal(vars.i, String(w.i), `${where}: i`);
    assert.equal(vars.cle, w.cle, `${where}: cle in the variables`);
    const j = { keyCompared: w.j, keyMoved: w.j, keyStored: w.to - 1, keyInserted: w.to - 1 }[w.event];
    assert.equal(vars.j, j === undefined ? undefined : j < 0 ? '−1 (wrapped)' : String(j), `${where}: j`);
    assert.deepEqual(marked('moved'), w.event === 'keyMoved' ? [w.j + 1] : [], `${where}: the cell moved`);
    assert.deepEqual(marked('compared'), w.event === 'keyCompared' ? [w.j] : [], `${where}: A[j] compared`);
    if (w.event === 'keyCompared') {
      assert.ok(view.focus.A.includes(w.j), `${where}: A[j] in sight`);
      const [cle, compared] = [named(w.cle, w.cleTag), named(w.compared, w.comparedTag)];
      const says = w.moves ? `cle = ${cle} is less than A[${w.j}] = ${compared}, so A[${w.j}] moves up`
        : `cle = ${cle} is not less than A[${w.j}] = ${compared}`;
      assert.ok(view.sentence.includes(says), `${where}: "${view.sentence}" says ${says}`);
    } else if (w.event === 'keyStored') {
      assert.ok(view.sentence.includes(`A[${w.to}] = cle = ${named(w.cle, w.cleTag)}`), `${where}: "${view.sentence}"`);
      // The scan ran off the front of A only for a key that goes first;
      // every other key stopped at a value not greater than it.
      assert.equal(view.sentence.startsWith('j went below 0'), w.to === 0, `${where}: "${view.sentence}"`);
    } else if (w.event === 'keyInserted') {
      // The whole table is said sorted at the last key's insertion only.
      assert.equal(view.sentence.includes('and so is the whole table'), w.i === n - 1, `${where}: "${view.sentence}"`);
    } else if (w.event === 'keyTaken') {
      assert.ok(view.sentence.includes(`cle = A[${w.i}] = ${named(w.cle, w.cleTag)}`), `${where}: "${view.sentence}"`);
    }
  } else {
    assert.equal(view.key, null, `${where}: no key`);
  }
}

// "Step by" stops at the steps of its kind: each element written, each
// trace line, each call begun or done, each key; the deepest calls; the key's
// row; the counts shown and, at the last step only, what theory says, worked
// out here from the values.
function checkStepping(replay, worked, values, sort) {
  const shown = new Views(replay);
  const { texts } = load('player/shared/text.js');
  const t = texts.en;
  const last = worked.length;
  const groups = {
    every: null, written: ['elementMerged', 'mergedInPlace', 'keyMoved', 'keyStored'], trace: ['traceLine'],
    call: ['rangeStarted', 'rangeSorted', 'mergeStarted', 'mergeDone'], key: ['keyTaken', 'keyInserted'],
  };
  for (const [group, events] of Object.entries(groups)) {
    const stops = worked.map((w, k) => (!events || events.includes(w.event) ? k + 1 : -1))
      .filter((k) => k > 0 && k < last);
    for (let k = 0; k <= last; ++k) {
      assert.equal(replay.neighbour(k, 1, group), stops.find((x) => x > k) ?? last, `${group}: after ${k}`);
      assert.equal(replay.neighbour(k, -1, group), [...stops].reverse().find((x) => x < k) ?? 0,
        `${group}: before ${k}`);
    }
  }
  assert.equal(replay.callDepth(), 1 + Math.max(0, ...worked.map((w) => w.calls.length + (w.merge ? 1 : 0))));
  for (let k = 1; k <= last; ++k) {
    const view = shown.view(k);
    if (view.key) {
      assert.deepEqual(view.keyRow.boxes, [{ value: worked[k - 1].cle, tag: worked[k - 1].cleTag,
        column: worked[k - 1].key, marks: ['key'], label: view.key.label }], `step ${k}: the key's row`);
    } else {
      assert.equal(view.keyRow, null);
    }
  }
  const counted = sort === 'merge' ? ['comparisons', 'writes', 'copies', 'allocations', 'traceLines']
    : ['comparisons', 'writes', 'moves', 'traceLines'];
  assert.deepEqual(shown.countNames(), counted.map((name) => ({ name, label: t.countNames[name] })));
  const n = values.length;
  const comparisons = last ? worked[last - 1].counts.comparisons : 0;
  let log = 0;
  while (2 ** log < n) ++log;
  let inversions = 0;
  values.forEach((a, i) => values.slice(i + 1).forEach((b) => { inversions += less(b, a) ? 1 : 0; }));
  const theory = sort === 'merge' ? t.mergeTheory(n, n ? n * log - 2 ** log + 1 : 0, comparisons)
    : t.insertionTheory(inversions, inversions, inversions + Math.max(n - 1, 0), comparisons);
  for (let k = 0; k < last; ++k) assert.equal(shown.theoryText(k), '', `no theory at step ${k}`);
  assert.equal(shown.theoryText(last), last ? theory : shown.theoryText(0));
  assert.ok(shown.longestSentences(8).every((text, k, all) => k === 0 || all[k - 1].length >= text.length));

  // The last step says whether equal values kept their order: each value's
  // letters, left to right, in the order a, b, c...; unless the letters
  // were lost to a merge done in place.
  const final = last ? worked[last - 1] : null;
  const kept = final && lettersOf(values).filter(Boolean).length === final.tags.filter(Boolean).length;
  if (!lettersOf(values).some(Boolean) || !kept) {
    assert.equal(replay.stable, null);
    if (last) assert.equal(shown.view(last).sentence.includes(t.stability(true, 'reversed').slice(0, 12)), false);
    return;
  }
  // Stable: each value's copies end in the order they were given;
  // reversed: every value's in the reverse of it.
  const given = lettersOf(values);
  const orders = [...new Set(values)].map((v) => [
    final.table.flatMap((x, k) => (x === v && final.tags[k] ? [final.tags[k]] : [])).join(' '),
    values.flatMap((x, k) => (x === v && given[k] ? [given[k]] : [])).join(' ')]);
  const stable = orders.every(([now, before]) => now === before);
  const reversed = orders.every(([now, before]) => now === before.split(' ').reverse().join(' '));
  const order = stable ? 'kept' : reversed ? 'reversed' : 'mixed';
  assert.equal(replay.stable, stable, 'stable or not');
  assert.equal(shown.equalOrder(), order, 'what became of equal values');
  // This merge sort reverses equal values, always; the insertion sort keeps them.
  assert.equal(order, sort === 'merge' ? 'reversed' : 'kept', 'the order of equal values');
  assert.ok(shown.view(last).sentence.endsWith(` ${t.stability(sort === 'merge', order)}`), shown.view(last).sentence);
  // Said at the last step only.
  for (let k = 0; k < last; ++k) {
    assert.ok(!shown.view(k).sentence.includes(t.stability(sort === 'merge', order)), `step ${k}: ${shown.view(k).sentence}`);
  }
}

function replayOf(program, sort, values) {
  const json = execFileSync(program, ['-f', 'json', '-s', sort, '--', ...values], { encoding: 'utf8' });
  return new Replay(json.split('\n').filter((l) => l !== '').map(parseLine));
}

test('the marks in the legend’s words', () => {
  const shown = new Views(replayOf(explain, 'insertion', ['2', '1']));
  assert.equal(shown.markWords(['in-range', 'compared', 'hole', 'written']),
    'the range at work, compared with cle, the key’s free place, just written');
  assert.equal(new Views(replayOf(explain, 'merge', ['2', '1'])).markWords(['compared', 'next', 'sorted']),
    'heads compared, next to be written, sorted');
  assert.equal(shown.markWords([]), '');
});

// Every state has the shape replay.js documents: each field of its kind,
// those that may be null either null or of their kind, never undefined, and
// the sentence kept as texts' keys and their arguments.
function checkShape(s, where) {
  const kinds = (object, fields) => {
    assert.deepEqual(Object.keys(object).sort(), Object.keys(fields).sort(), `${where}: the fields`);
    for (const [field, kind] of Object.entries(fields)) {
      const value = object[field];
      const [type, nullable] = kind.split('?');
      if (nullable !== undefined && value === null) continue;
      assert.ok(type === 'array' ? Array.isArray(value) : typeof value === type, `${where}: ${field} is ${kind}: ${value}`);
    }
  };
  kinds(s, { event: 'string', code: 'string', table: 'array', tags: 'array', calls: 'array', done: 'object?',
    sorted: 'array', merge: 'object?', insertion: 'object?', written: 'number', trace: 'number', counts: 'object',
    choice: 'object?', said: 'array' });
  if (s.merge) {
    kinds(s.merge, { first: 'number', middle: 'number', size: 'number', allocated: 'boolean', ag: 'array', ad: 'array',
      agTags: 'array', adTags: 'array', indg: 'number', indd: 'number', next: 'number', taken: 'object?',
      inPlace: 'boolean', set: 'boolean' });
    assert.equal(s.merge.ag.length === 0 || s.merge.allocated, true, `${where}: ag copied only once allocated`);
  }
  if (s.insertion) {
    kinds(s.insertion, { i: 'number', cle: 'string', tag: 'string?', j: 'number?', hole: 'number?',
      compared: 'number?', moved: 'number', to: 'number?' });
  }
  const { texts } = load('player/shared/text.js');
  for (const [key, ...args] of s.said) {
    assert.ok(key in texts.en, `${where}: ${key} is a text`);
    assert.ok(args.every((a) => a !== undefined), `${where}: ${key}'s arguments`);
  }
}

const programs = [['', explain], ...(withoutScratch ? [[', merges in place', withoutScratch]] : [])];
for (const [how, program] of programs) {
  for (const [name, values] of tables) {
    for (const sort of how ? ['merge'] : ['merge', 'insertion']) {
      test(`${name}, ${sort}${how}`, () => {
        const replay = replayOf(program, sort, values);
        const shown = new Views(replay);
        const worked = sort === 'merge' ? mergeSteps(values, how !== '') : insertionSteps(values);
        replay.states.forEach((s, k) => checkShape(s, `step ${k}`));
        assert.equal(replay.states.length, worked.length + 1, 'one state a step, and the first');
        const first = shown.view(0);
        assert.deepEqual(first.cells.map((c) => c.value), values, 'the table as given');
        assert.ok(first.sentence.includes(`${sort === 'merge' ? 'triFusion' : 'triInsertion'}(A, ${values.length})`), first.sentence);
        worked.forEach((w, k) => checkStep(shown.view(k + 1), w, values.length, sort, `step ${k + 1} (${w.event})`));
        // The range at work shaded before the last step: the merge's, else
        // the innermost call's; the insertion sort's sorted part and its key.
        worked.slice(0, -1).forEach((w, k) => {
          const [first, size] = w.merge ? [w.merge.first, w.merge.size] : sort === 'insertion' ? [0, w.i + 1]
            : w.calls.at(-1) ?? [0, 0];
          const shaded = shown.view(k + 1).cells.flatMap((c, j) => (c.marks.includes('in-range') ? [j] : []));
          assert.deepEqual(shaded, range(size - first, (j) => first + j), `step ${k + 1} (${w.event}): the range at work`);
        });
        // The handout lists the table after each merge or key; each step
        // sounds the value it writes, or the value compared with cle, its
        // pitch from 220 Hz for the least value to 880 Hz for the greatest.
        const ends = worked.filter((w) => w.event === (sort === 'merge' ? 'mergeDone' : 'keyInserted'));
        assert.deepEqual(replay.handout(), ends.map((w) => (sort === 'merge'
          ? { first: w.first, middle: w.middle, size: w.size, table: w.table, tags: w.tags }
          : { i: w.i, table: w.table, tags: w.tags })), 'the handout');
        worked.forEach((w, k) => {
          const written = w.event === 'elementMerged' ? w.i : w.written;
          const value = written !== undefined ? w.table[written] : w.event === 'keyCompared' ? w.compared : null;
          assert.equal(replay.sounded(k + 1), value, `step ${k + 1}: the value sounded`);
        });
        if (values.length && !how) {
          const numbers = values.map(BigInt);
          const least = values[numbers.indexOf(numbers.reduce((a, b) => (b < a ? b : a)))];
          const most = values[numbers.indexOf(numbers.reduce((a, b) => (b > a ? b : a)))];
          assert.equal(replay.pitch(least), least === most ? 440 : 220);
          assert.equal(replay.pitch(most), least === most ? 440 : 880);
        }
        // A range is marked sorted from the step whose sentence calls it so
        // (a call or a merge done, a key inserted) until a merge or a key
        // takes it up; outside the range at work nothing else is marked.
        let ranges = [];
        const apart = (r, first, size) => r[1] <= first || r[0] >= size;
        worked.forEach((w, k) => {
          if (w.event === 'rangeSorted' || w.event === 'mergeDone') ranges = [...ranges.filter((r) => apart(r, w.first, w.size)), [w.first, w.size]];
          if (w.event === 'mergeStarted') ranges = ranges.filter((r) => apart(r, w.merge.first, w.merge.size));
          if (w.event === 'keyTaken') ranges = [];
          if (w.event === 'keyInserted') ranges = [[0, w.i + 1]];
          if (k === worked.length - 1) return;
          const cells = shown.view(k + 1).cells;
          const sortedCells = cells.flatMap((c, j) => (c.marks.includes('sorted') ? [j] : []));
          assert.deepEqual(sortedCells, range(values.length, (j) => j).filter((j) => ranges.some(([f, z]) => j >= f && j < z)),
            `step ${k + 1} (${w.event}): the cells marked sorted`);
          // Each run its own: the first cell of a run that starts where
          // another ends says so.
          const starts = cells.flatMap((c, j) => (c.marks.includes('sorted-start') ? [j] : []));
          const runs = ranges.filter(([f, z]) => f < z);
          assert.deepEqual(starts, runs.filter(([f]) => runs.some(([, z]) => z === f)).map(([f]) => f).sort((a, b) => a - b),
            `step ${k + 1} (${w.event}): where a sorted run starts after another`);
          for (const [j, c] of cells.entries()) {
            if (!c.marks.includes('in-range')) {
              assert.deepEqual(c.marks.filter((m) => m !== 'sorted' && m !== 'sorted-start'), [], `step ${k + 1}: A[${j}] outside the range`);
            }
          }
        });
        // The choices a learner is asked to predict, and what the sort chose.
        const choices = worked.map((w) => {
          if (w.event === 'elementMerged' && w.compared) {
            return { kind: 'heads', i: w.i, left: w.heads.left, right: w.heads.right,
              named: [named(w.heads.left, w.heads.leftTag), named(w.heads.right, w.heads.rightTag)], answer: w.fromLeft ? 'left' : 'right' };
          }
          if (w.event === 'keyCompared') {
            return { kind: 'key', j: w.j, value: w.compared, cle: w.cle, named: [named(w.compared, w.comparedTag), named(w.cle, w.cleTag)],
              answer: w.moves ? 'moves' : 'stays' };
          }
          return null;
        });
        assert.deepEqual(range(worked.length, (k) => replay.choice(k + 1)), choices, 'the choices');
        assert.equal(replay.choice(0), null);
        const lines = worked.filter((w) => w.event === 'traceLine').map((w) => w.line);
        assert.deepEqual(replay.traceLines, lines, 'the trace');
        const lastCounts = worked.length ? worked[worked.length - 1].counts : shown.view(0).counts;
        assert.deepEqual(replay.totals, lastCounts, 'the counts of the end line');
        assert.equal(shown.view(0).code, sort === 'merge' ? 'mergeStart' : 'insertionStart');
        // Every line lit is one line of the listing.
        const keys = listing[sort].flatMap(({ keys: k }) => k);
        for (let k = 0; k < replay.states.length; ++k) {
          assert.equal(keys.filter((key) => key === shown.view(k).code).length, 1, `step ${k}: one line lit`);
        }
        checkStepping(replay, worked, values, sort);
      });
    }
  }
}

// In French every sentence and label is French: none is the English one,
// and the step's facts (the values and indexes it names) are the same.
// Steps cut at either end are refused, said, rather than shown in part.
test('steps without their first or last line are refused', () => {
  const { texts } = load('player/shared/text.js');
  const lines = execFileSync(explain, ['-f', 'json', '-s', 'merge', '--', '2', '1'], { encoding: 'utf8' }).trim().split('\n');
  const cases = [[lines.slice(1), 'no start'], [lines.slice(0, -1), 'no end'], [lines.slice(1, -1), 'neither'], [[], 'nothing']];
  for (const [cut, what] of cases) {
    for (const lang of ['en', 'fr']) {
      assert.throws(() => new Replay(cut.map(parseLine), texts[lang]), { message: texts[lang].badEnds }, `${what}, ${lang}`);
    }
  }
  assert.equal(new Replay(lines.map(parseLine)).values.join(' '), '2 1');
});

// A line is read as JSON, strictly, every number as the text written, in
// strings or not, whatever digits a string holds.
test('a line\'s numbers kept as their text, and what is not JSON refused', () => {
  const read = [
    ['{"event":"start","values":[9223372036854775807,-9223372036854775808,0,-1]}',
      { event: 'start', values: ['9223372036854775807', '-9223372036854775808', '0', '-1'] }],
    ['{"line":"Sous Tri fusion 3 \\" 12","k":2,"b":true,"n":null,"e":1.5e-3}',
      { line: 'Sous Tri fusion 3 " 12', k: '2', b: true, n: null, e: '1.5e-3' }],
    ['{"a":"\\\\","b":12}', { a: '\\', b: '12' }],
    // Past 15 digits a double would round them; -0 and an exponent are
    // kept as written too.
    ['{"v":[9007199254740993,123456789012345,-123456789012345,-0,0,1E2,-7]}',
      { v: ['9007199254740993', '123456789012345', '-123456789012345', '-0', '0', '1E2', '-7'] }],
    ['{"n":{"k":[[1,-0],{"m":2}]},"s":"12.5 1e3"}', { n: { k: [['1', '-0'], { m: '2' }] }, s: '12.5 1e3' }],
    ['{"n":{"k":[[1,-0],{"m":2}]},"s":"a"}', { n: { k: [['1', '-0'], { m: '2' }] }, s: 'a' }],
    ['{"v":[-0,123456789012345,-123456789012345]}', { v: ['-0', '123456789012345', '-123456789012345'] }],
  ];
  for (const [line, wanted] of read) assert.deepEqual(parseLine(line), wanted, line);
  for (const line of ['{"a":01}', '{"a":1 2}', '{"a":-}', '{"a":.5}', '{"a":1.}', '{"a":"x}', '{a:1}']) {
    assert.throws(() => parseLine(line), SyntaxError, line);
    assert.throws(() => parseLines(`{"event":"start"}\n${line}\n{"event":"end"}\n`), SyntaxError, line);
  }
  // A run's lines parsed at once are those parsed one by one: the
  // library's, whose last holds an object, each line read above, and
  // lines that are JSON only together.
  const steps = execFileSync(explain, ['-f', 'json', '--mistake', 'split-one-off', '--', '5', '-0', '3', '9007199254740993', '1'],
    { encoding: 'utf8' });
  const lines = [...steps.split('\n'), '', ...read.map(([line]) => line), '  ', '{"a":[1,2]}\r', ' {"b":"{}"} '];
  const text = lines.join('\n');
  assert.deepEqual(parseLines(text), lines.filter((l) => l.trim() !== '').map(parseLine));
  assert.deepEqual(parseLines(steps.replace(/9007199254740993/g, '9')), steps.replace(/9007199254740993/g, '9').split('\n')
    .filter(Boolean).map(parseLine));
  for (const together of ['{"a":1},{"b":[{}\n{}]}\n', '{"a":[1\n2]}\n', '{"a":1}\n]\n', '{"s":"a}\n{"}\n', '{"s":"\\"a}\n{\\"","t":1}\n']) {
    assert.throws(() => parseLines(together), SyntaxError, together);
  }
});

test('French', () => {
  const { texts } = load('player/shared/text.js');
  for (const sort of ['merge', 'insertion']) {
    const json = execFileSync(explain, ['-f', 'json', '-s', sort, '--', '3', '2', '5', '1', '4', '3'],
      { encoding: 'utf8' });
    const events = json.split('\n').filter((l) => l !== '').map(parseLine);
    const english = new Views(new Replay(events));
    const french = new Views(new Replay(events, texts.fr), texts.fr);
    const numbers = (text) => (text.match(/\d+/g) || []).join(' ');
    for (let k = 0; k < english.states.length; ++k) {
      const [e, f] = [english.view(k), french.view(k)];
      assert.notEqual(f.sentence, e.sentence, `step ${k}`);
      assert.equal(numbers(f.sentence), numbers(e.sentence), `step ${k}: the numbers of "${f.sentence}"`);
      if (e.key) assert.notEqual(f.key.pointer.text, e.key.pointer.text, `step ${k}: the key's pointer`);
      assert.deepEqual(f.cells, e.cells);
    }
  }
});

// What this merge sort most teaches: on equal heads it writes the right one
// first, so it reverses equal values, where the insertion sort keeps them.
test('the three 5s of 5 3 5 1 3 8 5', () => {
  const values = ['5', '3', '5', '1', '3', '8', '5'];
  for (const [sort, fives, stable] of [['merge', 'cba', false], ['insertion', 'abc', true]]) {
    const replay = replayOf(explain, sort, values);
    const last = new Views(replay).view(replay.states.length - 1);
    assert.equal(last.cells.filter((c) => c.value === '5').map((c) => c.tag).join(''), fives, sort);
    assert.equal(replay.stable, stable, sort);
  }
});
