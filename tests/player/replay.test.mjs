// The player's replay, without a browser: for each table of the browser
// tests and both sorts, the JSON steps of the native tris-explain are
// replayed by player/replay.js, and everything the page would show at each
// step is compared with a working of the sort written here, on its own, from
// the values alone: the calls under way, ag and ad with their contents and
// marks, indg, indd, i, the key, the cells marked, and the facts each
// sentence states. With a second program, whose sort gets no scratch table,
// the merges done in place are checked too.
//   node --harmony-json-parse-with-source replay.test.mjs TRIS_EXPLAIN [WITHOUT_SCRATCH]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import test from 'node:test';

const { parseLine, Replay } = createRequire(import.meta.url)('../../player/replay.js');
const [explain, withoutScratch] = process.argv.slice(2);

const range = (n, f) => Array.from({ length: n }, (_, k) => f(k));
const tables = [
  ['sample', ['3', '2', '5', '1', '4']],
  ['one', ['42']],
  ['empty', []],
  ['duplicates', ['2', '7', '2', '2', '7', '0', '2']],
  ['extremes', ['9223372036854775807', '-9223372036854775808', '0', '-1', '9223372036854775807',
    '-9223372036854775808']],
  ['sixty-four', range(64, (k) => String(((k * 37) % 64) - 20))],
];

const less = (a, b) => BigInt(a) < BigInt(b);

// The merge sort, worked out step by step: one entry for each step the
// library reports, with the state after it.
function mergeSteps(values, inPlace) {
  const A = values.slice();
  const calls = [];
  const steps = [];
  let merge = null;
  const push = (event, extra = {}) => steps.push({
    event, table: A.slice(), calls: calls.slice(), merge: merge && structuredClone(merge), ...extra,
  });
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
      merge.i = size;
      push('mergedInPlace');
      push('traceLine', { line: 'Malloc' });
      push('traceLine', { line: 'CopySousTable' });
    } else {
      merge.ag = [];
      merge.ad = [];
      push('traceLine', { line: 'Malloc' });
      merge.ag = A.slice(first, middle);
      merge.ad = A.slice(middle, size);
      push('traceLine', { line: 'CopySousTable' });
      const m = merge;
      for (let i = first; i < size; ++i) {
        const n1 = m.ag.length;
        const n2 = m.ad.length;
        const heads = { left: m.ag[m.indg], right: m.ad[m.indd] };
        let rule;
        if (m.indg === n1) rule = 'left used up';
        else if (m.indd === n2) rule = 'right used up';
        else if (less(m.ag[m.indg], m.ad[m.indd])) rule = 'left less';
        else rule = 'right not greater';
        const fromLeft = rule === 'right used up' || rule === 'left less';
        const from = fromLeft ? m.indg++ : m.indd++;
        A[i] = fromLeft ? m.ag[from] : m.ad[from];
        m.i = i + 1;
        m.taken = { fromLeft, from };
        push('elementMerged', { i, fromLeft, from, rule, heads });
      }
    }
    merge = null;
    push('mergeDone', { first, middle, size, inPlace });
  };
  sort(0, values.length);
  push('traceLine', { line: 'Tri fusion' });
  return steps;
}

// The insertion sort, worked out: one step a key.
function insertionSteps(values) {
  const A = values.slice();
  const steps = [];
  for (let i = 1; i < A.length; ++i) {
    const cle = A[i];
    let j = i - 1;
    while (j >= 0 && less(cle, A[j])) {
      A[j + 1] = A[j];
      --j;
    }
    A[j + 1] = cle;
    steps.push({ event: 'keyInserted', table: A.slice(), calls: [], merge: null, i, cle, to: j + 1 });
  }
  return steps;
}

// What the page must show after the worked-out step w of a sort of n values.
function checkStep(view, w, n, sort, where) {
  assert.deepEqual(view.cells.map((c) => c.value), w.table, `${where}: the table`);

  const calls = [sort === 'merge' ? `triFusion(A, ${n})` : `triInsertion(A, ${n})`,
    ...w.calls.map(([f, s]) => `sousTriFusion(A, ${f}, ${s})`)];
  if (w.merge) calls.push(`fusion(A, ${w.merge.first}, ${w.merge.middle}, ${w.merge.size})`);
  assert.deepEqual(view.calls, calls, `${where}: the calls`);

  const marked = (mark) => view.cells.flatMap((c, k) => (c.marks.includes(mark) ? [k] : []));
  const written = w.event === 'elementMerged' ? [w.i] : w.event === 'keyInserted' ? [w.to] : [];
  assert.deepEqual(marked('written'), written, `${where}: the cell written`);

  const m = w.merge;
  const scratch = m && m.ag ? m : null;
  for (const [name, run, head, start] of [['ag', scratch?.ag, scratch?.indg, m?.first],
    ['ad', scratch?.ad, scratch?.indd, m?.middle]]) {
    const row = view.scratch[name];
    if (!run) {
      assert.equal(row, null, `${where}: no ${name}`);
      continue;
    }
    const room = name === 'ag' ? m.middle - m.first : m.size - m.middle;
    assert.equal(row.name, name, `${where}: the row's name`);
    assert.deepEqual(row.boxes.map((b) => b.value), run.length ? run : range(room, () => ''),
      `${where}: ${name}'s contents`);
    assert.deepEqual(row.boxes.map((b) => b.column), range(room, (k) => start + k),
      `${where}: ${name} under its run`);
    const heads = row.boxes.flatMap((b, k) => (b.marks.includes('head') ? [k] : []));
    const bothLeft = m.indg < m.ag.length && m.indd < m.ad.length;
    assert.deepEqual(heads, run.length && bothLeft ? [head] : [], `${where}: ${name}'s head`);
    const taken = row.boxes.flatMap((b, k) => (b.marks.includes('taken') ? [k] : []));
    const tookHere = w.event === 'elementMerged' && w.fromLeft === (name === 'ag');
    assert.deepEqual(taken, tookHere ? [w.from] : [], `${where}: the box taken from ${name}`);
    if (run.length) {
      assert.match(row.pointer.text, new RegExp(`^${name === 'ag' ? 'indg' : 'indd'} = ${head}\\b`),
        `${where}: ${name}'s read position`);
    }
  }

  const vars = Object.fromEntries(view.vars);
  if (m) {
    assert.equal(vars.first, String(m.first), `${where}: first`);
    assert.equal(vars.middle, String(m.middle), `${where}: middle`);
    assert.equal(vars.size, String(m.size), `${where}: size`);
    // indg, indd and i are shown once ag and ad hold their runs.
    if (scratch && scratch.ag.length + scratch.ad.length > 0) {
      assert.equal(vars.indg, String(m.indg), `${where}: indg`);
      assert.equal(vars.indd, String(m.indd), `${where}: indd`);
      assert.match(vars.i, new RegExp(`^${m.i}\\b`), `${where}: i`);
    } else {
      assert.equal(vars.indg, undefined, `${where}: no indg before the runs are copied`);
    }
    const merged = range(n, (k) => k).filter((k) => k >= m.first && k < m.i && (scratch || m.inPlace));
    assert.deepEqual(marked('merged'), merged, `${where}: the cells merged`);
  }

  if (w.event === 'elementMerged') {
    const took = `A[${w.i}] = ${w.fromLeft ? 'ag' : 'ad'}[${w.from}] = ${w.table[w.i]}: `;
    assert.ok(view.sentence.startsWith(took), `${where}: "${view.sentence}" says ${took}`);
    const facts = {
      'left used up': /\bag is used up\b/,
      'right used up': /\bad is used up\b/,
      'left less': new RegExp(`the left head ${w.heads.left} is less than the right head ${w.heads.right}\\b`),
      'right not greater': new RegExp(`the right head ${w.heads.right} is not greater than the left head ${w.heads.left}\\b`),
    };
    assert.match(view.sentence, facts[w.rule], `${where}: the rule that decided`);
  } else if (w.event === 'rangeStarted' && w.middle !== null) {
    assert.ok(view.sentence.includes(`[${w.first}, ${w.middle}), then its right half [${w.middle}, ${w.size})`),
      `${where}: "${view.sentence}" names the halves`);
  } else if (w.event === 'mergedInPlace') {
    assert.match(view.sentence, /in place/, `${where}: the merge in place`);
  } else if (w.event === 'keyInserted') {
    assert.ok(view.key, `${where}: the key`);
    assert.equal(view.key.value, w.cle, `${where}: cle`);
    assert.equal(view.key.column, w.i, `${where}: the key under A[i]`);
    assert.equal(view.key.pointer.column, w.to, `${where}: where the key lands`);
    assert.deepEqual(marked('moved'), range(w.i - w.to, (k) => w.to + 1 + k), `${where}: the cells moved`);
    assert.equal(vars.i, String(w.i), `${where}: i`);
    assert.equal(vars.cle, w.cle, `${where}: cle in the variables`);
    assert.equal(vars.j, w.to === 0 ? '−1 (wrapped)' : String(w.to - 1), `${where}: j`);
    assert.ok(view.sentence.includes(`cle = A[${w.i}] = ${w.cle}`) && view.sentence.includes(`cle goes to A[${w.to}]`),
      `${where}: "${view.sentence}"`);
  } else {
    assert.equal(view.key, null, `${where}: no key`);
  }
}

function replayOf(program, sort, values) {
  const json = execFileSync(program, ['-f', 'json', '-s', sort, '--', ...values], { encoding: 'utf8' });
  return new Replay(json.split('\n').filter((l) => l !== '').map(parseLine));
}

const programs = [['', explain], ...(withoutScratch ? [[', merges in place', withoutScratch]] : [])];
for (const [how, program] of programs) {
  for (const [name, values] of tables) {
    for (const sort of how ? ['merge'] : ['merge', 'insertion']) {
      test(`${name}, ${sort}${how}`, () => {
        const replay = replayOf(program, sort, values);
        const worked = sort === 'merge' ? mergeSteps(values, how !== '') : insertionSteps(values);
        assert.equal(replay.states.length, worked.length + 1, 'one state a step, and the first');
        const first = replay.view(0);
        assert.deepEqual(first.cells.map((c) => c.value), values, 'the table as given');
        worked.forEach((w, k) => checkStep(replay.view(k + 1), w, values.length, sort, `step ${k + 1} (${w.event})`));
        const lines = worked.filter((w) => w.event === 'traceLine').map((w) => w.line);
        assert.deepEqual(replay.traceLines, lines, 'the trace');
      });
    }
  }
}
