// The replay of a sort: the state of the sort after each step that the tris
// library reported while it sorted a table (JSON Lines, one object a step),
// reduced from the steps, one function a kind of step. It runs no sort of
// its own: every change is one that a step names, every index one that a
// step gives, and what a comparison decided is read from the step that
// follows it. Values stay the text the library wrote, never JavaScript
// numbers, so 64-bit values are shown exactly. What a step shows is worked
// out from these states by view.js; the states hold no text of a language,
// their sentence kept as the texts' keys and arguments. No page is needed:
// node loads this file as the page does, as a script after the
// texts' (text.js) and before the view's.
'use strict';

const TrisReplay = (() => {
  const {texts} = TrisText;
  const {ceilLog2} = TrisNumbers;
  const {parseLine, parseLines} = TrisSteps;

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

  // Whether two tables hold the same values in the same places.
  const sameValues = (a, b) => a.length === b.length && a.every((v, k) => v === b[k]);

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

  // The sentence of a trace line, line, written after the state before,
  // as a part of a state's said.
  const traceSaid = (before, line, n) => {
    const shown = {quote: line};
    const m = before.merge;
    if (m && m.inPlace && (line === 'Malloc' || line === 'CopySousTable')) return ['traceInPlace', shown];
    if (line === 'Malloc') return ['traceMalloc', shown, m.middle - m.first, m.size - m.middle];
    if (line === 'CopySousTable') return ['traceCopy', shown, m.first, m.middle, m.size];
    if (line === 'Tri fusion') return ['traceEnd', shown, n];
    const d = before.done;
    return d ? ['traceRange', shown, d.first, d.size] : ['traceOther', shown];
  };

  // The ranges a sentence has called sorted, with range, [first, size), one
  // of them now: those it holds are part of it.
  const sortedWith = (ranges, range) => [...ranges.filter((r) => r.size <= range.first || r.first >= range.size), range];

  // How each kind of step changes the state s, a shallow copy of the one
  // before it (before), given the step e, the one after it (next), which
  // tells what a comparison decided, and n, the number of values. Each
  // replaces what it changes and never changes before.
  const changes = {
    rangeStarted(s, before, e, next) {
      const first = num(e.first);
      const size = num(e.size);
      s.calls = [...before.calls, {first, size}];
      const count = size - first;
      // A range of two or more goes on with its left half, whose end is
      // the split.
      const middle = next && next.event === 'rangeStarted' ? num(next.size) : null;
      s.said = [['rangeStarted', first, size, count, count < 2 ? null : middle]];
    },
    rangeSorted(s, before, e) {
      s.calls = before.calls.slice(0, -1);
      s.done = {first: num(e.first), size: num(e.size)};
      s.sorted = sortedWith(before.sorted, s.done);
      s.said = [['rangeSorted', e.first, e.size]];
    },
    mergeStarted(s, before, e) {
      const first = num(e.first);
      const middle = num(e.middle);
      const size = num(e.size);
      s.merge = {first, middle, size, allocated: false, ag: [], ad: [], agTags: [], adTags: [], indg: 0, indd: 0,
        next: first, taken: null, inPlace: false, set: false};
      // The merge takes up the runs it merges: they are no longer marked
      // sorted on their own.
      s.sorted = before.sorted.filter((r) => r.size <= first || r.first >= size);
      s.said = [['mergeStarted', first, middle, size]];
    },
    mergedInPlace(s, before, e) {
      const m = before.merge;
      s.table = before.table.slice();
      s.table.splice(m.first, m.size - m.first, ...e.values);
      // Merged in place, without its steps: which copy went where is not
      // known, so the range's letters are dropped.
      s.tags = before.tags.slice();
      s.tags.fill(null, m.first, m.size);
      s.merge = {...m, inPlace: true, next: m.size};
      s.said = [['mergedInPlace', m.first, m.middle, m.size]];
    },
    traceLine(s, before, e, next, n) {
      const {counts} = s;
      s.trace = before.trace + 1;
      s.code = traceKeys[e.line];
      counts.traceLines += 1;
      s.said = [traceSaid(before, e.line, n)];
      const m = before.merge;
      if (m && !m.inPlace && e.line === 'Malloc') {
        s.merge = {...m, allocated: true, set: true};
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
        s.said = [['leftUsedUp', took]];
      } else if (left && m.indd === m.ad.length) {
        s.code = 'rightUsedUp';
        s.said = [['rightUsedUp', took]];
      } else if (left) {
        s.code = 'leftLess';
        s.said = [['leftLess', took, ...heads]];
      } else {
        s.code = 'rightNotGreater';
        s.said = [['rightNotGreater', took, ...heads]];
      }
    },
    mergeDone(s, before, e) {
      s.merge = null;
      s.done = {first: num(e.first), size: num(e.size)};
      s.sorted = sortedWith(before.sorted, s.done);
      s.said = [['mergeDone', e.first, e.middle, e.size, !(before.merge && before.merge.inPlace)]];
    },
    keyTaken(s, before, e) {
      const i = num(e.i);
      const tag = before.tags[i];
      s.insertion = {i, cle: e.cle, tag, j: null, hole: i, compared: null, moved: -1, to: null};
      s.sorted = [];
      s.said = [['keyTaken', i, named(e.cle, tag)]];
    },
    keyCompared(s, before, e, next) {
      const {counts} = s;
      const ins = before.insertion;
      const j = num(e.j);
      const moves = next && next.event === 'keyMoved';
      s.insertion = {...ins, j, compared: j, moved: -1};
      counts.comparisons += 1;
      // What the comparison decided is the step that follows it.
      const [cle, value] = [named(ins.cle, ins.tag), named(before.table[j], before.tags[j])];
      s.choice = {kind: 'key', j, value: before.table[j], cle: ins.cle, named: [value, cle], answer: moves ? 'moves' : 'stays'};
      s.said = [[moves ? 'keyMovesUp' : 'keyStays', cle, j, value]];
    },
    keyMoved(s, before, e) {
      const {counts} = s;
      const ins = before.insertion;
      const j = num(e.j);
      write(s, before, j + 1, before.table[j], before.tags[j]);
      s.insertion = {...ins, j, hole: j, moved: j + 1};
      counts.moves += 1;
      s.said = [['keyMoved', j, named(before.table[j], before.tags[j])]];
    },
    keyStored(s, before, e) {
      const ins = before.insertion;
      const to = num(e.to);
      write(s, before, to, e.cle, ins.tag);
      s.insertion = {...ins, j: to - 1, hole: null, moved: -1, to};
      // j went below 0 when the last comparison was not with A[to - 1].
      s.said = [...(ins.compared === null || ins.compared !== to - 1 ? [['keyWrapped']] : []),
        ['keyStored', to, named(e.cle, ins.tag)]];
    },
    keyInserted(s, before, e) {
      const ins = before.insertion;
      const i = num(e.i);
      const to = num(e.to);
      s.insertion = {...ins, hole: null, moved: -1, to};
      s.sorted = [{first: 0, size: i + 1}];
      s.said = [['keyInserted', i, i + 1 === num(e.n), named(e.cle, ins.tag)]];
    },
  };

  // The merge m of a mistake's run once its runs are copied to ag and ad,
  // each element as the steps from steps[first] on show it taken: a
  // mistake may copy from other places than the runs, and its steps give
  // the table after each, so the value each takes. An element whose value
  // is not the one of the run it stands for has no letter; one never taken
  // stays the run's.
  const copiedAsTaken = (m, steps, first) => {
    const runs = {left: {values: m.ag.slice(), tags: m.agTags.slice()}, right: {values: m.ad.slice(), tags: m.adTags.slice()}};
    for (let k = first; k < steps.length; ++k) {
      const e = steps[k];
      if (e.event === 'mergeDone' || e.event === 'mergeStarted') break;
      if (e.event !== 'elementMerged' || !e.values) continue;
      const run = runs[e.run];
      const from = num(e.from);
      const value = e.values[num(e.i)];
      if (from < run.values.length && run.values[from] !== value) {
        run.values[from] = value;
        run.tags[from] = null;
      }
    }
    return {...m, ag: runs.left.values, agTags: runs.left.tags, ad: runs.right.values, adTags: runs.right.tags};
  };

  // The state after before, for a step of event, before the step's own
  // change: each field of a state (below) as before but those that every
  // step sets. The fields are written out, twice as quick as a copy of
  // before's, which a class's codes graded again feel: they replay
  // thousands of runs.
  const after = (before, event) => ({
    event, code: event, table: before.table, tags: before.tags, calls: before.calls, merge: before.merge,
    insertion: before.insertion, done: before.done, sorted: before.sorted, written: -1, trace: before.trace,
    counts: {...before.counts}, choice: null, said: before.said,
  });

  // A state, the sort after a step; a field is null where the comment says
  // so, and never [] or undefined in its stead:
  //   event: the step's kind ('start' for the first state); code: the key
  //     of the line of code that made it (TrisListing's keys);
  //   table: A's values; tags: each value's letter, or null (tagsOf);
  //   calls: the sousTriFusion calls under way, [{first, size}], innermost
  //     last; done: the range last called sorted, {first, size}, or null;
  //   sorted: the ranges the sentences have called sorted, [{first, size}];
  //   merge: the merge under way, or null: {first, middle, size;
  //     allocated, whether ag and ad exist; ag, ad, agTags, adTags, their
  //     values and letters, [] until copied; indg, indd, their read
  //     positions; next, the index of A written next; taken, what the last
  //     step wrote, {left, from, i, compared, heads: {indg, indd}}, or null;
  //     inPlace, merged without ag and ad; set, whether n1 and n2 are set};
  //   insertion: the insertion sort's key, or null: {i, cle, tag; j, or
  //     null before the first comparison; hole, the free place, or null
  //     once stored; compared, the index last compared, or null; moved, the
  //     index a value was moved up to by this step, or -1; to, where the key
  //     was stored, or null};
  //   written: the index of A this step wrote, or -1;
  //   trace: how many trace lines are written; counts: the work so far;
  //   choice: the choice this step answers, or null (Replay.choice);
  //   said: the sentence, [[key, ...arguments]], texts of TrisText's put
  //     one after the other, an argument {quote} a trace line to quote.
  // The states of a sort, one after each step, reduced once from the
  // events; the texts t (TrisText.texts.en by default) are only those of
  // the errors it throws, for events that are no sort's.
  class Replay {
    constructor(events, t = texts.en) {
      const start = events[0];
      const end = events[events.length - 1];
      if (!start || start.event !== 'start' || !end || end.event !== 'end') {
        throw new Error(t.badEnds);
      }
      this.sort = start.sort;
      this.values = start.values;
      // The name of the mistake learners make whose run this is, or null
      // for the library's own sort.
      this.mistake = start.mistake ?? null;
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
        said: [[this.sort === 'merge' ? 'startMerge' : 'startInsertion', n]],
      };
      this.states = [state];
      // The trace lines, in the order written.
      this.traceLines = [];
      const steps = events.slice(1, -1);
      // The steps as reported, one for each state after the first, and how
      // many of them gave a table other than the one worked out from them.
      // From the state unfollowedFrom on (null for none), a mistake's run
      // has written a value that is not the one its runs or its key held,
      // as worked out here: the letters of equal values are guesses there,
      // and no answer may rest on them.
      this.steps = steps;
      this.unfollowed = 0;
      this.unfollowedFrom = null;
      const departs = (k) => {
        this.unfollowedFrom ??= k;
      };
      steps.forEach((e, k) => {
        const change = changes[e.event];
        if (!change) throw new Error(t.unknownEvent(e.event));
        const before = state;
        state = after(before, e.event);
        change(state, before, e, steps[k + 1], n);
        if (this.mistake && e.event === 'traceLine' && e.line === 'CopySousTable' && state.merge && !state.merge.inPlace) {
          const copied = state.merge;
          state.merge = copiedAsTaken(copied, steps, k + 1);
          if (state.merge.ag.join(' ') !== copied.ag.join(' ') || state.merge.ad.join(' ') !== copied.ad.join(' ')) departs(k + 1);
        }
        // A mistake's run gives the table after each step (but a merge in
        // place, whose values are the range's): where it is not the one
        // worked out here, it is the run's that is shown, a value the key's
        // carrying its letter, another none.
        if (this.mistake && e.event !== 'mergedInPlace' && e.values && !sameValues(e.values, state.table)) {
          const ins = state.insertion;
          state.tags = state.table.map((v, j) => (v === e.values[j] ? state.tags[j]
            : ins && e.values[j] === ins.cle ? ins.tag : null));
          state.table = e.values.slice();
          this.unfollowed += 1;
          departs(k + 1);
        }
        // A mistake's run gives its comparisons and writes so far as its code
        // made them, which its steps do not tell by the library's rules.
        if (this.mistake && e.work) {
          state.counts = {...state.counts, comparisons: num(e.work.comparisons), writes: num(e.work.writes)};
        }
        if (e.event === 'traceLine') this.traceLines.push(e.line);
        this.states.push(state);
      });
      const last = this.states[this.states.length - 1];
      if (!sameValues(last.table, end.values)) {
        throw new Error(t.badEnd);
      }
      // Where the table has equal values, whether they kept their order,
      // each value's letters a, b, c... from left to right; null where it
      // has none, or a merge done in place lost track of them.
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
      }
      // The library's own count of the work, at the end.
      this.totals = end.counts
        ? Object.fromEntries(Object.entries(end.counts).map(([name, count]) => [name, num(count)]))
        : null;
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
          return [{first, middle, size, table: s.table, tags: s.tags}];
        }
        return s.event === 'keyInserted' ? [{i: s.insertion.i, table: s.table, tags: s.tags}] : [];
      });
    }

    // What theory says of the work, for the table sorted: for the merge sort
    // the most comparisons any table of n values takes; for the insertion
    // sort its moves, the inversions of the table given, and the range of
    // its comparisons.
    theory() {
      const n = this.values.length;
      if (this.sort === 'merge') {
        const log = ceilLog2(n);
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

  return {parseLine, parseLines, Replay};
})();
