// The player's rows (rows.js) and its room (room.js), drawn into a stand-in
// document (document.mjs) from the views of view.js, as the page draws
// them: at every step of the native runs, walked forward, back and by
// jumps, what the Table, ag, ad, Calls, Code, Counts and Trace show is what
// the JSON steps lead to, worked out on their own (working.mjs); a redraw
// of a step writes nothing in the table; a mistake's run is shown beside
// its own code; the room kept is that of the tallest text of any step, and
// the step's columns, line of code and newest trace line are scrolled into
// sight, on a layout given here.
//   node --harmony-json-parse-with-source rows.test.mjs TRIS_EXPLAIN LISTING_JS
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import test from 'node:test';
import vm from 'node:vm';
import { shownCounts } from '../browser/checks.mjs';
import { Document } from './document.mjs';
import { parseSteps, readMistakes, statesOf } from './working.mjs';
import { load } from '../scripts.mjs';

const [explain, listingPath] = process.argv.slice(2);
const listing = vm.runInNewContext(`${readFileSync(listingPath, 'utf8')}\nTrisListing`, {});

// The listing, which the build makes, a global of the page's.
globalThis.TrisListing = listing;
const { Rows, scrollByHand } = load('player/stepper/rows.js');
const { Room } = load('player/stepper/room.js');
const { parseLine, Replay } = load('player/stepper/replay.js');
const { Views } = load('player/stepper/view.js');
const { texts } = load('player/shared/text.js');
const { seeded } = load('player/shared/numbers.js');

// The layout: cells 30 px wide every 34 px from 5, a row showing 200 px;
// a line of code 20 px high, 40 when longer than 44 characters (it wraps),
// in a box 200 px high; a line of trace 16 px, in a box 80 px high; a text
// 20 px a line of 60 characters; a variable 24 px.
const pitch = 34;
const rowWidth = 200;
const codeLine = (li) => (li.textContent.length > 44 ? 40 : 20);
const linesOf = (e, width) => Math.max(1, Math.ceil(e.textContent.length / width));
const layout = {
  rect(e) {
    if (e.parentElement?.id === 'tris-cells') {
      const k = e.parentElement.children.indexOf(e);
      return { left: 5 + pitch * k, top: 0, width: 30, height: 30 };
    }
    if (e.matches('.row-scroll')) return { left: 0, top: 0, width: rowWidth, height: 40 };
    if (['tris-sentence', 'tris-theory'].includes(e.id)) {
      return { left: 0, top: 0, width: 300, height: e.textContent ? 20 * linesOf(e, 60) : 0 };
    }
    // The question and the verdict a pixel a character, so that the
    // longest alone is the tallest.
    if (['tris-question', 'tris-verdict'].includes(e.id)) return { left: 0, top: 0, width: 300, height: e.textContent.length };
    if (e.id === 'tris-vars') return { left: 0, top: 0, width: 300, height: 24 * e.children.length };
    return { left: 0, top: 0, width: 0, height: 0 };
  },
  offsetHeight(e) {
    if (e.parentElement?.id === 'tris-code') return codeLine(e);
    if (e.parentElement?.id === 'tris-trace') return 16;
    return 0;
  },
  offsetTop(e) {
    if (e.parentElement?.id !== 'tris-code') return 0;
    const lines = e.parentElement.children;
    return lines.slice(0, lines.indexOf(e)).reduce((top, li) => top + codeLine(li), 0);
  },
  clientHeight: (e) => ({ 'tris-code-scroller': 200, 'tris-trace-scroller': 80 })[e.id] ?? 0,
};

// The parts of the page that the rows and the room draw into, as
// player.html has them.
const pageOf = () => {
  const document = new Document(layout);
  const m = document.make.bind(document);
  const scratch = (id) => m('div', { class: 'row scratch', id }, m('span', { class: 'row-name' }),
    m('div', { class: 'row-scroll' }, m('ol', { class: 'boxes' }), m('div', { class: 'pointers' })));
  document.body.append(
    m('p', { id: 'tris-sentence' }),
    m('div', { class: 'row' }, m('span', { class: 'row-name' }), m('div', { class: 'row-scroll' }, m('ol', { id: 'tris-cells' }))),
    scratch('tris-ag'), scratch('tris-ad'), scratch('tris-key'),
    m('ol', { id: 'tris-bars' }),
    m('div', { id: 'tris-code-scroller' }, m('ol', { id: 'tris-code' })),
    m('ol', { id: 'tris-calls' }), m('dl', { id: 'tris-vars' }),
    m('ul', { id: 'tris-counts' }), m('p', { id: 'tris-theory' }),
    m('div', { id: 'tris-trace-scroller' }, m('ol', { id: 'tris-trace' })),
    m('p', { id: 'tris-question' }), m('p', { id: 'tris-verdict' }));
  return document;
};

// A run of tris-explain's, its states worked out here, drawn as the player
// draws it: the rows built and the room measured, then step by step.
const drawn = (values, sort, mistake = null) => {
  const options = mistake ? ['-m', mistake] : ['-s', sort];
  const json = execFileSync(explain, ['-f', 'json', ...options, '--', ...values], { encoding: 'utf8' });
  const replay = new Replay(json.split('\n').filter((l) => l.trim()).map(parseLine), texts.en);
  const shown = new Views(replay, texts.en);
  const document = pageOf();
  globalThis.document = document;
  const rows = new Rows();
  const room = new Room(rows);
  rows.build(replay, shown, texts.en);
  room.measure(replay, shown, texts.en, { hidden: true });
  const draw = (k) => {
    const view = shown.view(k);
    rows.render(view, shown.theoryText(k));
    room.scrollTable(view.focus);
  };
  const steps = parseSteps(json);
  // The cell each step writes, if any.
  const writes = steps.slice(0, -1).map((e) => ({ elementMerged: e.i, keyMoved: e.j === undefined ? null : String(+e.j + 1),
    keyStored: e.to })[e.event] ?? null);
  // The columns of ag and ad under A at each step: those of the merge
  // under way, from its first to its middle and on to its end.
  let merge = null;
  const under = steps.slice(0, -1).map((e) => {
    if (e.event === 'mergeStarted') merge = { first: +e.first, middle: +e.middle, size: +e.size };
    const columns = merge && { ag: range(merge.first, merge.middle), ad: range(merge.middle, merge.size) };
    if (e.event === 'mergeDone') merge = null;
    return columns;
  });
  return { replay, shown, document, rows, room, draw, expected: statesOf(steps), writes, under, sort: replay.sort };
};

// What the page shows, read as a reader sees it: a value without its
// letter nor what a screen reader is told, and its letter apart.
const shownOf = (document) => {
  const $ = (id) => document.getElementById(id);
  const value = (e) => e.childNodes.filter((c) => c.nodeName !== 'SUB' && !c.classList?.contains('said')
    && !c.classList?.contains('words')).map((c) => c.textContent).join('');
  const tag = (e) => e.querySelector('sub')?.textContent ?? null;
  const boxes = (id) => ($(id).classList.contains('unused') ? null
    : $(id).querySelectorAll('.box').filter((b) => !b.hidden).map(value));
  const columns = (id) => $(id).querySelectorAll('.box').filter((b) => !b.hidden).map((b) => Number(b.style.gridColumnStart) - 1);
  const key = $('tris-key').classList.contains('unused') ? null
    : $('tris-key').querySelectorAll('.box').filter((b) => !b.hidden).map((b) => b.querySelector('.said').textContent.split(',')[0]);
  const code = $('tris-code').children;
  const trace = $('tris-trace').children;
  return {
    table: $('tris-cells').children.map(value),
    tags: $('tris-cells').children.map(tag),
    said: $('tris-cells').children.map((e) => e.querySelector('.said').textContent.split(',')[0]),
    scratch: { ag: boxes('tris-ag'), ad: boxes('tris-ad') },
    columns: { ag: columns('tris-ag'), ad: columns('tris-ad') },
    key,
    bars: $('tris-bars').children.map((bar) => ({ value: bar.dataset.value, height: Number.parseFloat(bar.style['--height']),
      top: Number.parseFloat(bar.style['--top']) })),
    calls: $('tris-calls').children.map((li) => li.textContent),
    current: $('tris-calls').children.filter((li) => li.getAttribute('aria-current') === 'step').map((li) => li.textContent),
    code: code.flatMap((li, k) => (li.getAttribute('aria-current') === 'step' ? [k] : [])),
    counts: Object.fromEntries($('tris-counts').children.map((li) => [li.firstElementChild.textContent,
      Number(li.lastElementChild.textContent)])),
    trace: trace.map((li) => li.textContent),
    written: $('tris-cells').children.flatMap((li, k) => (li.getAttribute('aria-current') === 'true' ? [String(k)] : [])),
    newest: trace.flatMap((li, k) => (li.classList.contains('newest') && li.getAttribute('aria-current') === 'true' ? [k] : [])),
  };
};

// Every text, class, attribute and style written: none says undefined or NaN.
const badWrites = (document) => [document.body, ...document.body.descendants()].flatMap((e) => [
  ...e.childNodes.filter((n) => n.nodeName === '#text').map((n) => n.textContent), e.className,
  ...e.attributes.values(), ...Object.values(e.dataset),
  ...Object.entries(e.style).filter(([, v]) => typeof v === 'string').map(([, v]) => v),
].filter((text) => /undefined|NaN/.test(text)).map((text) => `${e.tagName}#${e.id}.${e.className}: ${text}`));

const range = (from, to) => Array.from({ length: to - from }, (_, k) => from + k);
const lineOf = (sort, key) => listing[sort].findIndex(({ keys }) => keys.includes(key));
const tables = [
  ['duplicates', ['2', '7', '2', '2', '7', '0', '2']],
  ['extremes', ['9223372036854775807', '-9223372036854775808', '0', '-1', '9223372036854775807']],
  ['one', ['42']],
  ['twelve', ['5', '-3', '12', '0', '7', '7', '-8', '1', '30', '2', '-3', '9']],
];

test('each step drawn as the steps say, walked forward, back and by jumps', () => {
  for (const [name, values] of tables) {
    for (const sort of ['merge', 'insertion']) {
      const run = drawn(values, sort);
      const last = run.expected.length - 1;
      const random = seeded(values.length);
      const order = [...Array(last + 1).keys()];
      const walk = [...order, ...order.slice().reverse(), ...order.map(() => Math.floor(random() * (last + 1)))];
      for (const k of walk) {
        run.draw(k);
        const where = `${name}, ${sort}, step ${k}`;
        const want = run.expected[k];
        const got = shownOf(run.document);
        assert.deepEqual(got.table, want.table, `Table, ${where}`);
        assert.deepEqual(got.tags, want.tags.map((t) => t ?? null), `letters, ${where}`);
        assert.deepEqual(got.said, want.table.map((v, i) => `A[${i}] = ${v}${want.tags[i] ?? ''}`), `said, ${where}`);
        assert.deepEqual(got.written, run.writes[k] === null ? [] : [String(run.writes[k])], `the cell written, ${where}`);
        assert.deepEqual(got.scratch, want.scratch, `ag and ad, ${where}`);
        if (want.scratch.ag) assert.deepEqual(got.columns, run.under[k], `the columns of ag and ad, ${where}`);
        // The key, cle, while a key is taken, said by its name.
        if (got.key) assert.ok(got.key.length === 1 && got.key[0].startsWith('cle = '), `cle, ${where}: ${got.key}`);
        // A bar each value of A, on one zero line, up for a value above
        // zero and down for one below, the longer the farther.
        assert.deepEqual(got.bars.map((b) => b.value), want.table, `the bars' values, ${where}`);
        const level = (b) => (BigInt(b.value) < 0n ? -b.height : b.height);
        const zero = (b) => (BigInt(b.value) < 0n ? b.top : b.top + b.height);
        for (const a of got.bars) {
          assert.ok(Math.abs(zero(a) - zero(got.bars[0])) < 1e-9, `the zero line, ${where}`);
          for (const b of got.bars) {
            const order = BigInt(a.value) < BigInt(b.value) ? -1 : BigInt(a.value) > BigInt(b.value) ? 1 : 0;
            assert.equal(Math.sign(level(a) - level(b)), order, `the bars of ${a.value} and ${b.value}, ${where}`);
          }
        }
        assert.deepEqual(got.calls, want.calls, `Calls, ${where}`);
        assert.deepEqual(got.current, want.calls.slice(-1), `the call under way, ${where}`);
        assert.deepEqual(got.code, [lineOf(sort, want.code)], `the line of code, ${where}`);
        assert.deepEqual(got.counts, shownCounts(sort, want.counts), `Counts, ${where}`);
        assert.deepEqual(got.trace, want.trace, `Trace, ${where}`);
        assert.deepEqual(got.newest, want.trace.length ? [want.trace.length - 1] : [], `the newest trace line, ${where}`);
        assert.deepEqual(badWrites(run.document), [], where);
      }
    }
  }
});

test('a step drawn again writes nothing in the table, its bars and the scratch rows', () => {
  for (const sort of ['merge', 'insertion']) {
    const run = drawn(tables[0][1], sort);
    const parts = ['tris-cells', 'tris-bars', 'tris-ag', 'tris-ad', 'tris-key'].map((id) => run.document.getElementById(id));
    for (let k = 0; k < run.expected.length; ++k) {
      run.draw(k);
      const before = parts.map((e) => e.changesBelow());
      run.draw(k);
      assert.deepEqual(parts.map((e) => e.changesBelow()), before, `${sort}, step ${k} drawn again`);
    }
  }
});

test("a mistake's run is drawn beside its own code: the listing with its lines changed", () => {
  for (const m of readMistakes()) {
    const run = drawn(tables[3][1], m.sort, m.name);
    const code = run.document.getElementById('tris-code').children.map((li) => li.textContent);
    const own = listing[m.sort].map(({ text }) => text);
    const at = own.findIndex((_, k) => m.old.every((line, j) => own[k + j] === line));
    assert.ok(at >= 0, `${m.name}: its lines in the listing`);
    assert.deepEqual(code, [...own.slice(0, at), ...m.new, ...own.slice(at + m.old.length)], m.name);
  }
});

test('the room: the tallest text of any step kept; the columns, the line of code and the newest trace line in sight', () => {
  for (const sort of ['merge', 'insertion']) {
    const run = drawn(tables[3][1], sort);
    const { document, shown } = run;
    const $ = (id) => document.getElementById(id);
    const last = run.expected.length - 1;
    const steps = [...Array(last + 1).keys()];
    // The sentence's and the theory's room, and the variables', are those
    // of the tallest of any step; what was shown is put back.
    const height = (chars) => 20 * Math.max(1, Math.ceil(chars / 60));
    assert.equal($('tris-sentence').style.height,
      `${Math.max(...steps.map((k) => height(shown.sentence(k).length)))}px`, sort);
    assert.equal($('tris-sentence').textContent, '', `${sort}: the sentence put back`);
    assert.equal($('tris-theory').style.minHeight, `${height(shown.theoryText(last).length)}px`, sort);
    assert.equal($('tris-vars').style.minHeight, `${Math.max(...steps.map((k) => 24 * shown.view(k).vars.length))}px`, sort);
    assert.equal($('tris-trace').children.length, 0, `${sort}: the trace's measure taken away`);
    // The code's rows: a long line wraps onto two.
    const lines = listing[sort].map(({ text }) => text);
    const starts = lines.map((_, k) => lines.slice(0, k).reduce((n, text) => n + (text.length > 44 ? 2 : 1), 0));
    assert.deepEqual(run.rows.codeStarts, starts, `${sort}: the row each line of code starts on`);
    for (const k of steps) {
      run.draw(k);
      const view = shown.view(k);
      // The columns each row names, in sight in that row when they fit
      // together.
      const scrollers = { A: $('tris-cells').parentElement, ag: $('tris-ag').lastElementChild,
        ad: $('tris-ad').lastElementChild, key: $('tris-key').lastElementChild };
      const fit = Math.floor((rowWidth - 30) / pitch) + 1;
      for (const [row, columns] of Object.entries(view.focus)) {
        const scrolled = scrollers[row].scrollLeft;
        if (!columns.length || Math.max(...columns) - Math.min(...columns) >= fit) continue;
        for (const c of columns) {
          assert.ok(c * pitch >= scrolled && c * pitch + 30 <= scrolled + rowWidth,
            `${sort}, step ${k}: column ${c} of ${row} in sight at ${scrolled}`);
        }
      }
      // The line of code whole in its box, the newest trace line at the
      // bottom of its own.
      const line = lineOf(sort, run.expected[k].code);
      const top = $('tris-code-scroller').scrollTop;
      const from = starts[line] * 20;
      assert.ok(from >= top && from + codeLine($('tris-code').children[line]) <= top + 200,
        `${sort}, step ${k}: line ${line} in sight at ${top}`);
      const count = run.expected[k].trace.length;
      assert.equal($('tris-trace-scroller').scrollTop, Math.max(0, count - 5) * 16, `${sort}, step ${k}: the trace's scroll`);
    }
  }
});

// The verdict's room is that of any verdict a choice can show, for either
// answer, right or wrong.
test('the room of the question and the verdict: kept for the tallest of any step while Your prediction is shown, none while hidden', () => {
  const { question, verdict } = load('player/stepper/session.js');
  for (const sort of ['merge', 'insertion']) {
    const run = drawn(tables[3][1], sort);
    const $ = (id) => run.document.getElementById(id);
    for (const id of ['tris-question', 'tris-verdict']) assert.equal($(id).style.minHeight, undefined, `${sort}: ${id} hidden`);
    run.room.measure(run.replay, run.shown, texts.en, { hidden: false });
    const choices = run.replay.states.map((s) => s.choice).filter(Boolean);
    assert.ok(choices.length > 2, sort);
    const tallest = (texts) => `${Math.max(...texts.map((text) => text.length))}px`;
    assert.equal($('tris-question').style.minHeight, tallest(choices.map((c) => question(texts.en, c))), sort);
    assert.equal($('tris-verdict').style.minHeight,
      tallest(choices.flatMap((c) => (c.kind === 'heads' ? ['left', 'right'] : ['moves', 'stays'])
        .flatMap((answer) => [true, false].map((right) => verdict(texts.en, { ...c, answer }, right))))), sort);
  }
});

test('a row scrolled by hand: a sideways wheel or the wheel with Shift, and a drag', () => {
  const document = pageOf();
  const scroller = document.body.querySelector('.row-scroll');
  scrollByHand(scroller);
  const send = (type, event) => {
    let prevented = false;
    for (const f of scroller.listeners[type]) f({ ...event, preventDefault: () => { prevented = true; } });
    return prevented;
  };
  scroller.scrollLeft = 100;
  assert.equal(send('wheel', { deltaX: 30, deltaY: 2, shiftKey: false }), true);
  assert.equal(scroller.scrollLeft, 130);
  assert.equal(send('wheel', { deltaX: 0, deltaY: -40, shiftKey: true }), true);
  assert.equal(scroller.scrollLeft, 90);
  assert.equal(send('wheel', { deltaX: 0, deltaY: 40, shiftKey: false }), false, 'an upright wheel scrolls the page');
  assert.equal(scroller.scrollLeft, 90);
  send('pointerdown', { clientX: 200, pointerId: 1 });
  send('pointermove', { clientX: 150 });
  assert.equal(scroller.scrollLeft, 140);
  send('pointerup', {});
  send('pointermove', { clientX: 0 });
  assert.equal(scroller.scrollLeft, 140, 'the drag ends with the pointer up');
});
