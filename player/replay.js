// The replay of a sort: what the page shows after each step that the tris
// library reported while it sorted a table (JSON Lines, one object a step).
// It runs no sort of its own: every change is one that a step names, every
// index one that a step gives, and what a comparison decided is read from
// the step that follows it. Values stay the text the library wrote, never
// JavaScript numbers, so 64-bit values are shown exactly. No page is needed:
// node loads this file as a module, and the page as a script after the
// texts' (text.js) and before the player's.
'use strict';

const TrisReplay = (() => {
  const {texts} = typeof TrisText === 'object' ? TrisText : require('./text.js');
  const marksTable = typeof TrisMarks === 'object' ? TrisMarks : require('./marks.js');
  // Parses one JSON line, every number kept as the text it was written as.
  const parseLine = (line) =>
    JSON.parse(line, (key, value, context) => {
      if (typeof value !== 'number') return value;
      if (context === undefined || typeof context.source !== 'string') {
        throw new Error('this browser cannot read numbers exactly (JSON.parse source text access)');
      }
      return context.source;
    });

  const num = (text) => Number(text);

  // The groups of steps that "Step by" moves through, by event.
  const groups = {
    written: new Set(['elementMerged', 'mergedInPlace', 'keyMoved', 'keyStored']),
    trace: new Set(['traceLine']),
    call: new Set(['rangeStarted', 'rangeSorted', 'mergeStarted', 'mergeDone']),
    key: new Set(['keyTaken', 'keyInserted']),
  };

  // The line of the code that each trace line is written by.
  const traceKeys = {
    'Tri fusion': 'triFusionLine',
    'Sous Tri fusion': 'sousTriFusionLine',
    Malloc: 'mallocLine',
    CopySousTable: 'copyLine',
  };

  const noCounts = {comparisons: 0, writes: 0, copies: 0, allocations: 0, moves: 0, traceLines: 0};

  // The letter of the k-th copy of a value, from 0: a, b, ..., z, aa, ab...
  const letter = (k) => (k < 26 ? String.fromCharCode(97 + k) : letter(Math.floor(k / 26) - 1) + letter(k % 26));

  // Each value's letter, for values that stand more than once in the table,
  // in the order of their places; null for the others. The values are the
  // library's text of them, so equal values have the same text.
  const tagsOf = (values) => {
    const seen = new Map();
    for (const v of values) seen.set(v, (seen.get(v) ?? 0) + 1);
    const given = new Map();
    return values.map((v) => {
      if (seen.get(v) < 2) return null;
      const k = given.get(v) ?? 0;
      given.set(v, k + 1);
      return letter(k);
    });
  };

  // A value as a sentence names it: with its letter, if it has one.
  const named = (value, tag) => (tag ? `${value}${tag}` : value);

  // The one write to A that a step makes: value, with its letter, at index.
  const write = (s, before, index, value, tag) => {
    s.table = before.table.slice();
    s.table[index] = value;
    s.tags = before.tags.slice();
    s.tags[index] = tag;
    s.written = index;
    s.counts.writes += 1;
  };

  // The ranges a sentence has called sorted, with range, [first, size), one
  // of them now: those it holds are part of it.
  const sortedWith = (ranges, range) => [...ranges.filter((r) => r.size <= range.first || r.first >= range.size), range];

  // How each kind of step changes the state s, a copy of the one before it
  // (before), given the step e and the one after it (next), which tells what
  // a comparison decided: called with the replay as this, for its texts and
  // its trace.
  const changes = {
    rangeStarted(s, before, e, next) {
      const t = this.t;
      const first = num(e.first);
      const size = num(e.size);
      s.calls = [...before.calls, {first, size}];
      const count = size - first;
      // A range of two or more goes on with its left half, whose end is
      // the split.
      const middle = next && next.event === 'rangeStarted' ? num(next.size) : null;
      s.sentence = t.rangeStarted(first, size, count, count < 2 ? null : middle);
    },
    rangeSorted(s, before, e) {
      const t = this.t;
      s.calls = before.calls.slice(0, -1);
      s.done = {first: num(e.first), size: num(e.size)};
      s.sorted = sortedWith(before.sorted, s.done);
      s.sentence = t.rangeSorted(e.first, e.size);
    },
    mergeStarted(s, before, e) {
      const t = this.t;
      const first = num(e.first);
      const middle = num(e.middle);
      const size = num(e.size);
      s.merge = {first, middle, size, ag: null, ad: null, indg: 0, indd: 0, next: first, taken: null, inPlace: false, set: false};
      // The merge takes up the runs it merges: they are no longer marked
      // sorted on their own.
      s.sorted = before.sorted.filter((r) => r.size <= first || r.first >= size);
      s.sentence = t.mergeStarted(first, middle, size);
    },
    mergedInPlace(s, before, e) {
      const t = this.t;
      const m = before.merge;
      s.table = before.table.slice();
      s.table.splice(m.first, m.size - m.first, ...e.values);
      // Merged in place, without its steps: which copy went where is not
      // known, so the range's letters are dropped.
      s.tags = before.tags.slice();
      s.tags.fill(null, m.first, m.size);
      s.merge = {...m, inPlace: true, next: m.size};
      s.sentence = t.mergedInPlace(m.first, m.middle, m.size);
    },
    traceLine(s, before, e) {
      const {counts} = s;
      this.traceLines.push(e.line);
      s.trace = before.trace + 1;
      s.code = traceKeys[e.line];
      counts.traceLines += 1;
      s.sentence = this.traceSentence(before, e.line);
      const m = before.merge;
      if (m && !m.inPlace && e.line === 'Malloc') {
        s.merge = {...m, ag: [], ad: [], agTags: [], adTags: [], set: true};
        counts.allocations += 2;
      } else if (m && !m.inPlace && e.line === 'CopySousTable') {
        s.merge = {...m, ag: before.table.slice(m.first, m.middle), ad: before.table.slice(m.middle, m.size),
          agTags: before.tags.slice(m.first, m.middle), adTags: before.tags.slice(m.middle, m.size)};
        counts.copies += m.size - m.first;
      } else if (m && m.inPlace) {
        s.merge = {...m, set: true};
      }
    },
    elementMerged(s, before, e) {
      const t = this.t;
      const {counts} = s;
      const m = before.merge;
      const i = num(e.i);
      const from = num(e.from);
      const left = e.run === 'left';
      const value = (left ? m.ag : m.ad)[from];
      const tag = (left ? m.agTags : m.adTags)[from];
      // While both runs have an element, their heads were compared.
      const compared = m.indg < m.ag.length && m.indd < m.ad.length;
      write(s, before, i, value, tag);
      s.merge = {
        ...m,
        indg: m.indg + (left ? 1 : 0),
        indd: m.indd + (left ? 0 : 1),
        next: i + 1,
        taken: {left, from, i, compared, heads: {indg: m.indg, indd: m.indd}},
      };
      if (compared) counts.comparisons += 1;
      const took = `A[${i}] = ${left ? 'ag' : 'ad'}[${from}] = ${named(value, tag)}`;
      const heads = [named(m.ag[m.indg], m.agTags[m.indg]), named(m.ad[m.indd], m.adTags[m.indd])];
      // A choice of the sort's, which the step itself answers.
      if (compared) {
        s.choice = {kind: 'heads', i, left: m.ag[m.indg], right: m.ad[m.indd], named: heads,
          answer: left ? 'left' : 'right'};
      }
      if (!left && m.indg === m.ag.length) {
        s.code = 'leftUsedUp';
        s.sentence = t.leftUsedUp(took);
      } else if (left && m.indd === m.ad.length) {
        s.code = 'rightUsedUp';
        s.sentence = t.rightUsedUp(took);
      } else if (left) {
        s.code = 'leftLess';
        s.sentence = t.leftLess(took, ...heads);
      } else {
        s.code = 'rightNotGreater';
        s.sentence = t.rightNotGreater(took, ...heads);
      }
    },
    mergeDone(s, before, e) {
      const t = this.t;
      s.merge = null;
      s.done = {first: num(e.first), size: num(e.size)};
      s.sorted = sortedWith(before.sorted, s.done);
      s.sentence = t.mergeDone(e.first, e.middle, e.size, !(before.merge && before.merge.inPlace));
    },
    keyTaken(s, before, e) {
      const t = this.t;
      const i = num(e.i);
      const tag = before.tags[i];
      s.insertion = {i, cle: e.cle, tag, j: null, hole: i, compared: null, moved: -1, to: null};
      s.sorted = [];
      s.sentence = t.keyTaken(i, named(e.cle, tag));
    },
    keyCompared(s, before, e, next) {
      const t = this.t;
      const {counts} = s;
      const ins = before.insertion;
      const j = num(e.j);
      const moves = next && next.event === 'keyMoved';
      s.insertion = {...ins, j, compared: j, moved: -1};
      counts.comparisons += 1;
      // What the comparison decided is the step that follows it.
      const [cle, value] = [named(ins.cle, ins.tag), named(before.table[j], before.tags[j])];
      s.choice = {kind: 'key', j, value: before.table[j], cle: ins.cle, named: [value, cle], answer: moves ? 'moves' : 'stays'};
      s.sentence = moves ? t.keyMovesUp(cle, j, value) : t.keyStays(cle, j, value);
    },
    keyMoved(s, before, e) {
      const t = this.t;
      const {counts} = s;
      const ins = before.insertion;
      const j = num(e.j);
      write(s, before, j + 1, before.table[j], before.tags[j]);
      s.insertion = {...ins, j, hole: j, moved: j + 1};
      counts.moves += 1;
      s.sentence = t.keyMoved(j, named(before.table[j], before.tags[j]));
    },
    keyStored(s, before, e) {
      const t = this.t;
      const ins = before.insertion;
      const to = num(e.to);
      write(s, before, to, e.cle, ins.tag);
      s.insertion = {...ins, j: to - 1, hole: null, moved: -1, to};
      s.sentence = (ins.compared === null || ins.compared !== to - 1 ? t.keyWrapped : '') +
        t.keyStored(to, named(e.cle, ins.tag));
    },
    keyInserted(s, before, e) {
      const t = this.t;
      const ins = before.insertion;
      const i = num(e.i);
      const to = num(e.to);
      s.insertion = {...ins, hole: null, moved: -1, to};
      s.sorted = [{first: 0, size: i + 1}];
      s.sentence = t.keyInserted(i, i + 1 === num(e.n));
    },
  };

  // The state after each step, worked out once from the events. A state
  // holds what the step changed; view() derives from it what each part of
  // the page shows. The variables and marks are those of the moment just
  // after the step's line of code has run. The texts are those of the
  // language t (TrisText.texts.en by default).
  class Replay {
    constructor(events, t = texts.en) {
      this.t = t;
      const start = events[0];
      const end = events[events.length - 1];
      if (!start || start.event !== 'start' || !end || end.event !== 'end') {
        throw new Error(t.badEnds);
      }
      this.sort = start.sort;
      this.values = start.values;
      this.traceLines = [];
      const n = this.values.length;
      let state = {
        event: 'start',
        code: this.sort === 'merge' ? 'mergeStart' : 'insertionStart',
        table: this.values.slice(),
        tags: tagsOf(this.values),
        calls: [],
        merge: null,
        insertion: null,
        done: null,
        sorted: [],
        written: -1,
        trace: 0,
        counts: noCounts,
        choice: null,
        sentence: this.sort === 'merge' ? t.startMerge(n) : t.startInsertion(n),
      };
      this.states = [state];
      const steps = events.slice(1, -1);
      steps.forEach((e, k) => {
        state = this.apply(state, e, steps[k + 1]);
        this.states.push(state);
      });
      const last = this.states[this.states.length - 1];
      if (last.table.join(' ') !== end.values.join(' ')) {
        throw new Error(t.badEnd);
      }
      // Where the table has equal values, the last step says whether they
      // kept their order, each value's letters a, b, c... from left to
      // right; unless a merge done in place lost track of them.
      this.stable = null;
      const lettered = (st) => st.tags.filter(Boolean).length;
      if (lettered(this.states[0]) > 0 && lettered(last) === lettered(this.states[0])) {
        const seen = new Map();
        const rank = (tag) => [...tag].reduce((r, c) => r * 26 + c.charCodeAt(0) - 96, 0);
        this.stable = last.tags.every((tag, k) => {
          if (!tag) return true;
          const before = seen.get(last.table[k]) ?? 0;
          seen.set(last.table[k], rank(tag));
          return before < rank(tag);
        });
        if (this.states.length > 1) last.sentence = `${last.sentence} ${t.stability(this.sort === 'merge', this.stable)}`;
      }
      // The library's own count of the work, at the end.
      this.totals = end.counts
        ? Object.fromEntries(Object.entries(end.counts).map(([name, count]) => [name, num(count)]))
        : null;
    }

    // The state after step e, from the one before; next is the step after.
    // Each kind of step has its own change (changes, above).
    apply(before, e, next) {
      const change = changes[e.event];
      if (!change) throw new Error(this.t.unknownEvent(e.event));
      const s = {...before, event: e.event, code: e.event, written: -1, choice: null, counts: {...before.counts}};
      change.call(this, s, before, e, next);
      return s;
    }

    traceSentence(before, line) {
      const t = this.t;
      const shown = t.quote(line);
      const m = before.merge;
      if (m && m.inPlace && (line === 'Malloc' || line === 'CopySousTable')) return t.traceInPlace(shown);
      if (line === 'Malloc') return t.traceMalloc(shown, m.middle - m.first, m.size - m.middle);
      if (line === 'CopySousTable') return t.traceCopy(shown, m.first, m.middle, m.size);
      if (line === 'Tri fusion') return t.traceEnd(shown, this.values.length);
      const d = before.done;
      return d ? t.traceRange(shown, d.first, d.size) : t.traceOther(shown);
    }

    // The choice of the sort's that step k shows the outcome of, or null:
    //   {kind: 'heads', i, left, right, answer: 'left' or 'right'}: which of
    //     the two heads fusion writes to A[i];
    //   {kind: 'key', j, value, cle, answer: 'moves' or 'stays'}: whether
    //     A[j], value, moves up for cle;
    // named, the values it is about with their letters: [left, right] or
    // [value, cle].
    // The answer is what the library did, read from its steps.
    choice(k) {
      return this.states[k].choice;
    }

    // Whether step k is one that "Step by" group stops at ('every' stops at
    // each).
    inGroup(k, group) {
      return group === 'every' || groups[group].has(this.states[k].event);
    }

    // The step that "Next step" (direction 1) or "Previous step" (-1) goes
    // to from step: the nearest one that group stops at, or the end.
    neighbour(step, direction, group) {
      const last = this.states.length - 1;
      for (let k = step + direction; k > 0 && k < last; k += direction) {
        if (this.inGroup(k, group)) return k;
      }
      return direction > 0 ? last : 0;
    }

    // The deepest the calls go, the merge under way counted: the rows the
    // calls' list keeps.
    callDepth() {
      return 1 + this.states.reduce((d, st) => Math.max(d, st.calls.length + (st.merge ? 1 : 0)), 0);
    }

    // The longest sentences of the steps, longest first, at most count: the
    // ones that wrap the most.
    longestSentences(count) {
      return [...new Set(this.states.map((st) => st.sentence))].sort((a, b) => b.length - a.length)
        .slice(0, count);
    }

    // The counts the sort shows, each {name, label}: the merge sort's
    // copies and allocations, the insertion sort's moves.
    countNames() {
      const names = this.sort === 'merge' ? ['comparisons', 'writes', 'copies', 'allocations', 'traceLines']
        : ['comparisons', 'writes', 'moves', 'traceLines'];
      return names.map((name) => ({name, label: this.t.countNames[name]}));
    }

    // What theory says beside the counts at step k: at the last step only,
    // else ''.
    theoryText(k) {
      if (k !== this.states.length - 1) return '';
      const counted = this.states[k].counts.comparisons;
      const th = this.theory();
      return this.sort === 'merge' ? this.t.mergeTheory(this.values.length, th.mostComparisons, counted)
        : this.t.insertionTheory(th.inversions, th.fewestComparisons, th.mostComparisons, counted);
    }

    // What the page shows at step k:
    //   cells: each of A's values with its marks (class names);
    //   scratch: the rows ag and ad, or null, each its boxes and pointer;
    //   key: the insertion sort's cle, or null, and keyRow its row;
    //   calls: the calls under way, the innermost last; vars: the variables;
    //   code: the key of the line of code that did the step;
    //   counts: the work done so far; focus: the columns the step names;
    //   trace: how many trace lines are written; sentence.
    view(k) {
      const s = this.states[k];
      const last = k === this.states.length - 1 && this.states.length > 1;
      return {
        cells: this.cells(s, last),
        scratch: s.merge && !s.merge.inPlace
          ? {ag: this.scratchRow(s.merge, true), ad: this.scratchRow(s.merge, false)}
          : {ag: null, ad: null},
        key: this.key(s),
        keyRow: this.keyRow(s),
        calls: this.calls(s),
        vars: this.vars(s),
        code: s.code,
        counts: s.counts,
        focus: this.focus(s),
        trace: s.trace,
        sentence: s.sentence,
      };
    }

    // What the page shows while the choice of step k is asked, before its
    // step: the step before it, with the marks of the question rather than
    // of the last step: the two heads it names and the A[i] to be written,
    // or the A[j] compared with cle.
    questionView(k) {
      const c = this.states[k].choice;
      const view = this.view(k - 1);
      const unmarked = (marks) => marks.filter((m) => !marksTable.asked.has(m));
      const cells = view.cells.map((cell, index) => {
        const marks = unmarked(cell.marks);
        if (c.kind === 'heads' && index === c.i) marks.push('next');
        if (c.kind === 'key' && index === c.j) marks.push('compared');
        return {...cell, marks};
      });
      const m = this.states[k - 1].merge;
      const scratch = {ag: view.scratch.ag, ad: view.scratch.ad};
      if (c.kind === 'heads') {
        for (const [name, head, start] of [['ag', m.indg, m.first], ['ad', m.indd, m.middle]]) {
          const row = view.scratch[name];
          const marks = (b, index) => [...unmarked(b.marks).filter((x) => x !== 'used'),
            ...(index < head ? ['used'] : []), ...(index === head ? ['head'] : [])];
          scratch[name] = {...row, boxes: row.boxes.map((b, index) => ({...b, marks: marks(b, index)})),
            pointer: {text: `${name === 'ag' ? 'indg' : 'indd'} = ${head}`, column: start + head}};
        }
      }
      const focus = c.kind === 'heads'
        ? {A: [c.i], ag: [m.first + m.indg], ad: [m.middle + m.indd], key: []}
        : {...view.focus, A: [...view.focus.A, c.j]};
      return {...view, cells, scratch, focus};
    }

    // The columns that the step, or its sentence, names, in each row of the
    // table: A, ag, ad and the key's.
    focus(s) {
      const f = {A: [], ag: [], ad: [], key: []};
      if (s.written >= 0) f.A.push(s.written);
      const m = s.merge;
      if (m && s.event === 'elementMerged') {
        const {heads} = m.taken;
        if (heads.indg < m.ag.length) f.ag.push(m.first + heads.indg);
        if (heads.indd < m.ad.length) f.ad.push(m.middle + heads.indd);
      } else if (m && s.event === 'traceLine' && m.ag && !m.inPlace) {
        f.A.push(m.first, m.middle);
        f.ag.push(m.first);
        f.ad.push(m.middle);
      } else if (m) {
        f.A.push(m.first, m.middle);
      } else if (s.calls.length && !s.event.startsWith('key')) {
        f.A.push(s.calls[s.calls.length - 1].first);
      }
      const ins = s.insertion;
      if (ins && s.event.startsWith('key')) {
        const key = this.key(s);
        f.key.push(key.column);
        f.A.push(key.column);
        if (ins.compared !== null && s.event === 'keyCompared') f.A.push(ins.compared);
      }
      return f;
    }

    cells(s, last) {
      const ins = s.insertion && s.event.startsWith('key') ? s.insertion : null;
      const m = s.merge;
      // The range at work: the merge's, the innermost call's, or the part of
      // the insertion sort that holds the sorted values and the key.
      const range = m ? {first: m.first, size: m.size}
        : ins ? {first: 0, size: ins.i + 1} : s.calls[s.calls.length - 1];
      const copied = m && m.ag && m.ag.length + m.ad.length > 0;
      return s.table.map((value, k) => {
        const marks = [];
        if (last) {
          marks.push('sorted');
        } else {
          // A cell outside the range at work carries no mark but sorted,
          // once a sentence has called its range so.
          if (range && k >= range.first && k < range.size) marks.push('in-range');
          if (s.sorted.some((r) => k >= r.first && k < r.size)) marks.push('sorted');
          if (m && !m.inPlace && !copied && k >= m.first && k < m.middle) marks.push('run-left');
          if (m && !m.inPlace && !copied && k >= m.middle && k < m.size) marks.push('run-right');
          if (m && (copied || m.inPlace) && k >= m.first && k < m.next) marks.push('merged');
          // Left behind by the copies, to be written over by the merge.
          if (m && copied && k >= m.next && k < m.size) marks.push('stale');
          if (ins && ins.hole === k) marks.push('hole');
          if (ins && ins.compared === k && s.event === 'keyCompared') marks.push('compared');
        }
        if (k === s.written) marks.push('written');
        if (ins && ins.moved === k) marks.push('moved');
        return {value, marks, tag: s.tags[k]};
      });
    }

    // The row of ag (left) or ad: a box for each element it has room for,
    // in the columns of the run it was copied from, and its read position.
    scratchRow(m, left) {
      const run = left ? m.ag : m.ad;
      if (!run) return null;
      const start = left ? m.first : m.middle;
      const length = left ? m.middle - m.first : m.size - m.middle;
      // The heads marked are those the step compared; after another step,
      // those the next element is chosen from.
      const taken = m.taken;
      const heads = taken ? taken.heads : {indg: m.indg, indd: m.indd};
      const compared = taken ? taken.compared : m.indg < m.ag.length && m.indd < m.ad.length;
      const head = left ? heads.indg : heads.indd;
      const read = left ? m.indg : m.indd;
      const boxes = [];
      for (let k = 0; k < length; ++k) {
        const marks = [];
        if (k >= run.length) marks.push('empty');
        if (run.length && k < read && !(taken && taken.left === left && taken.from === k)) marks.push('used');
        if (run.length && compared && k === head) marks.push('head');
        if (taken && taken.left === left && taken.from === k) marks.push('taken');
        const tags = left ? m.agTags : m.adTags;
        boxes.push({value: k < run.length ? run[k] : '', tag: k < run.length ? tags[k] : null, column: start + k, marks});
      }
      const shownRead = taken && taken.left === left ? taken.from : read;
      const position = `${left ? 'indg' : 'indd'} = ${shownRead}`;
      return {
        name: left ? 'ag' : 'ad',
        boxes,
        pointer: {
          text: !run.length ? this.t.allocated : shownRead < length ? position : this.t.usedUp(position),
          column: Math.min(start + shownRead, start + length - 1),
        },
      };
    }

    // The insertion sort's key, taken from A[i]: over the place it would
    // take if it went in now, then where it was stored.
    key(s) {
      const ins = s.insertion;
      if (!ins || !s.event.startsWith('key')) return null;
      const stored = ins.to !== null;
      const column = stored ? ins.to : ins.hole;
      const t = this.t;
      return {
        value: ins.cle,
        tag: ins.tag,
        column,
        label: t.keyFrom(ins.i),
        pointer: {
          text: stored ? (ins.to === ins.i ? t.keyStaysIn : t.keyStoredIn)(ins.to)
            : s.event === 'keyCompared' ? t.keyAgainst(ins.compared)
              : s.event === 'keyMoved' ? t.keyOver(ins.hole) : t.keyTakenPointer,
          column,
        },
      };
    }

    // The key's row: its one box, in the key's column, and its pointer; or
    // null.
    keyRow(s) {
      const key = this.key(s);
      return key && {
        name: 'cle',
        boxes: [{value: key.value, tag: key.tag, column: key.column, marks: ['key'], label: key.label}],
        pointer: key.pointer,
      };
    }

    calls(s) {
      const n = this.values.length;
      const items = [this.sort === 'merge' ? `triFusion(A, ${n})` : `triInsertion(A, ${n})`];
      for (const c of s.calls) items.push(`sousTriFusion(A, ${c.first}, ${c.size})`);
      if (s.merge) items.push(`fusion(A, ${s.merge.first}, ${s.merge.middle}, ${s.merge.size})`);
      return items;
    }

    // The variables as they are once the step's line has run: indg and indd
    // from the line that sets them, i inside the merge's loop.
    vars(s) {
      const vars = [];
      const m = s.merge;
      if (m) {
        vars.push(['first', m.first], ['middle', m.middle], ['size', m.size]);
        if (m.set) {
          vars.push(['n1', m.middle - m.first], ['n2', m.size - m.middle]);
          if (!m.inPlace) {
            const taken = s.event === 'elementMerged' ? m.taken : null;
            vars.push(['indg', taken && taken.left ? taken.from : m.indg],
              ['indd', taken && !taken.left ? taken.from : m.indd]);
            if (taken) vars.push(['i', taken.i]);
          }
        }
      } else if (s.insertion && s.event.startsWith('key')) {
        const ins = s.insertion;
        vars.push(['i', ins.i], ['cle', ins.cle]);
        if (ins.j !== null) vars.push(['j', ins.j < 0 ? this.t.wrapped : ins.j]);
      }
      return vars.map(([name, value]) => [name, String(value)]);
    }

    // The marks of a cell or a box, in the legend's words of the texts of
    // the replay's language, as a screen reader says them.
    markWords(marks) {
      return marksTable.words(marks, this.sort, this.t);
    }

    // The value step k sounds: the element it writes, or the value it
    // compares with cle; null for a step that does neither.
    sounded(k) {
      const s = this.states[k];
      return s.written >= 0 ? s.table[s.written] : s.choice && s.choice.kind === 'key' ? s.choice.value : null;
    }

    // The pitch of value, in hertz: from 220 Hz for the table's least value
    // to two octaves above for its greatest (the middle one when all are
    // equal).
    pitch(value) {
      const numbers = this.values.map(Number);
      const [least, most] = [Math.min(...numbers), Math.max(...numbers)];
      return 220 * 2 ** (most > least ? (2 * (Number(value) - least)) / (most - least) : 1);
    }

    // What a printed page lists: the table after each merge ({first, middle,
    // size, table}) or after each key ({i, table}).
    handout() {
      return this.states.flatMap((s, k) => {
        if (s.event === 'mergeDone') {
          const {first, middle, size} = this.states[k - 1].merge;
          return [{first, middle, size, table: s.table}];
        }
        return s.event === 'keyInserted' ? [{i: s.insertion.i, table: s.table}] : [];
      });
    }

    // What theory says of the work, for the table sorted: for the merge sort
    // the most comparisons any table of n values takes; for the insertion
    // sort its moves, the inversions of the table given, and the range of
    // its comparisons.
    theory() {
      const n = this.values.length;
      if (this.sort === 'merge') {
        let log = 0;
        while (2 ** log < n) ++log;
        return {mostComparisons: n === 0 ? 0 : n * log - 2 ** log + 1};
      }
      let inversions = 0;
      const v = this.values.map(BigInt);
      for (let a = 0; a < n; ++a) {
        for (let b = a + 1; b < n; ++b) if (v[a] > v[b]) ++inversions;
      }
      return {inversions, fewestComparisons: inversions, mostComparisons: inversions + Math.max(n - 1, 0)};
    }
  }

  return {parseLine, Replay};
})();

if (typeof module === 'object' && module.exports) module.exports = TrisReplay;
