// What the page shows at each step of a replay (replay.js), in the texts
// of a language: the cells of A and their marks, the rows ag, ad and the
// key's, the calls and the variables, the columns in focus, the sentence,
// the counts and what theory says; and, while a choice is asked, the step
// before it with the question's marks. It changes nothing: each view is
// worked out from the replay's states alone. No page is needed: node loads
// this file as the page does, a script after the replay's.
'use strict';

const TrisView = (() => {
  const {texts} = TrisText;

  // An argument of a sentence's text: a trace line is quoted as the texts
  // quote it.
  const argument = (t, a) => (a !== null && typeof a === 'object' && 'quote' in a ? t.quote(a.quote) : a);

  // What the sort did to the order of equal values, read from the
  // letters at the last step: 'kept' where each value's copies stand in
  // the order a, b, c..., 'reversed' where every value's stand in the
  // reverse order, else 'mixed'; null where the table has no equal
  // values or the letters were lost (replay.stable null).
  const equalOrder = (replay) => {
    if (replay.stable === null) return null;
    if (replay.stable) return 'kept';
    const last = replay.states[replay.states.length - 1];
    const rank = (tag) => [...tag].reduce((r, c) => r * 26 + c.charCodeAt(0) - 96, 0);
    const seen = new Map();
    const reversed = last.tags.every((tag, k) => {
      if (!tag) return true;
      const before = seen.get(last.table[k]) ?? Infinity;
      seen.set(last.table[k], rank(tag));
      return rank(tag) < before;
    });
    return reversed ? 'reversed' : 'mixed';
  };

  // A value as a sentence names it ("5a"), as a number.
  const numberOf = (named) => BigInt(String(named).replace(/[a-z]+$/, '').replace('\u2212', '-'));

  // Where table[first, size) is out of order: {at, before, after}, the
  // first A[at - 1] greater than A[at], each named with its letter; or null.
  const outOfOrder = (table, tags, first, size) => {
    for (let at = Number(first) + 1; at < Number(size); ++at) {
      if (numberOf(table[at - 1]) > numberOf(table[at])) {
        return {at, before: `${table[at - 1]}${tags[at - 1] ?? ''}`, after: `${table[at]}${tags[at] ?? ''}`};
      }
    }
    return null;
  };

  // What table holds that values, the table given, did not, and what it
  // lacks: {lost, doubled}, each a list of values, a value once for each
  // copy lost or added.
  const lostAndDoubled = (values, table) => {
    const counted = new Map();
    for (const v of values) counted.set(v, (counted.get(v) ?? 0) + 1);
    for (const v of table) counted.set(v, (counted.get(v) ?? 0) - 1);
    const lost = [];
    const doubled = [];
    for (const [v, c] of counted) (c > 0 ? lost : doubled).push(...Array(Math.abs(c)).fill(v));
    const order = (a, b) => (numberOf(a) < numberOf(b) ? -1 : 1);
    return {lost: lost.sort(order), doubled: doubled.sort(order)};
  };

  // A sentence of a mistake's run, [key, ...arguments], made true of its
  // state s: what the library's sentence would claim (a range sorted, a
  // head less than the other, cle less than A[j]) said otherwise where the
  // run's table or values do not bear it out; then, after a range or a
  // key is done, what the table has lost or doubled, where it has. The
  // library's runs keep their sentences.
  const trueOfMistake = (t, s, values, [key, ...args]) => {
    const found = (first, size) => outOfOrder(s.table, s.tags, first, size);
    const flaw = (first, size) => (found(first, size) ? Object.values(found(first, size)) : null);
    const less = (a, b) => numberOf(a) < numberOf(b);
    const rewritten = {
      rangeSorted: ([first, size]) => flaw(first, size) && t.rangeSortedNot(first, size, ...flaw(first, size)),
      mergeDone: ([first, middle, size, freed]) => flaw(first, size) && t.mergeDoneNot(first, middle, size, freed, ...flaw(first, size)),
      mergeStarted: ([first, middle, size]) => {
        const unsorted = flaw(first, middle) ?? flaw(middle, size);
        return unsorted && t.mergeStartedUnsorted(first, middle, size, ...unsorted);
      },
      keyInserted: ([i]) => flaw(0, Number(i) + 1) && t.keyInsertedNot(i, ...flaw(0, Number(i) + 1)),
      traceEnd: ([shown, n]) => flaw(0, n) && t.traceEndNot(shown, n, ...flaw(0, n)),
      leftLess: ([took, left, right]) => !less(left, right) && t.leftNotLess(took, left, right),
      rightNotGreater: ([took, left, right]) => less(left, right) && t.rightGreater(took, left, right),
      keyMovesUp: ([cle, j, value]) => !less(cle, value) && t.keyMovesUpNotLess(cle, j, value),
      keyStays: ([cle, j, value]) => less(cle, value) && t.keyStaysLess(cle, j, value),
    }[key]?.(args);
    const text = t[key];
    const said = rewritten || (typeof text === 'function' ? text(...args) : text);
    if (!['rangeSorted', 'mergeDone', 'keyInserted', 'traceEnd'].includes(key)) return said;
    const {lost, doubled} = lostAndDoubled(values, s.table);
    return lost.length || doubled.length ? `${said} ${t.lostAndDoubled(lost.join(' '), doubled.join(' '))}` : said;
  };

  // The views of replay's steps in the texts t (TrisText.texts.en by
  // default).
  class Views {
    constructor(replay, t = texts.en) {
      this.replay = replay;
      this.t = t;
      this.states = replay.states;
      this.sort = replay.sort;
      this.values = replay.values;
    }

    // What the sort did to the order of equal values (equalOrder below).
    equalOrder() {
      return equalOrder(this.replay);
    }

    // The sentence of step k: its texts one after the other; at the last
    // step, where the table has equal values, what became of their order.
    // A mistake's run's sentences say what its steps did (trueOfMistake),
    // and of equal values only their order, without the library's reason.
    sentence(k) {
      const t = this.t;
      const r = this.replay;
      const s = this.states[k];
      const said = s.said.map(([key, ...args]) => {
        const shown = args.map((a) => argument(t, a));
        if (r.mistake) return trueOfMistake(t, s, this.values, [key, ...shown]);
        const text = t[key];
        return typeof text === 'function' ? text(...shown) : text;
      }).join('');
      const last = k === this.states.length - 1 && k > 0;
      if (!last || r.stable === null) return said;
      if (!r.mistake) return `${said} ${t.stability(this.sort === 'merge', this.equalOrder())}`;
      // A run that stops a key early leaves the rest of the table unsaid.
      const [key, i] = s.said.at(-1);
      const rest = key === 'keyInserted' && Number(i) + 1 < this.values.length ? outOfOrder(s.table, s.tags, 0, this.values.length) : null;
      const left = rest ? `${said} ${t.tableLeftUnsorted(...Object.values(rest))}` : said;
      const {lost, doubled} = lostAndDoubled(this.values, s.table);
      return lost.length || doubled.length ? left : `${left} ${t.equalOrderOnly(this.equalOrder())}`;
    }

    // The longest sentences of the steps, longest first, at most count: the
    // ones that wrap the most.
    longestSentences(count) {
      return [...new Set(this.states.map((st, k) => this.sentence(k)))].sort((a, b) => b.length - a.length)
        .slice(0, count);
    }

    // The variables of the steps that list the most, longest first, at
    // most count, each different: the ones that take the most room.
    longestVars(count) {
      const all = new Map(this.states.map((st) => {
        const vars = this.vars(st);
        return [vars.flat().join(' '), vars];
      }));
      return [...all.entries()].sort((a, b) => b[0].length - a[0].length).slice(0, count).map(([, vars]) => vars);
    }

    // The texts of the sort as a whole: the title, the note under the code
    // (the merge sort's) and under the trace (the insertion sort's, which
    // writes none); '' for a note not shown.
    labels() {
      const t = this.t;
      const merge = this.sort === 'merge';
      const title = t.sortTitle(merge, this.values.length);
      return {title: this.replay.mistake ? `${title} ${t.mistakeMarker(this.replay.mistake)}` : title, codeNote: merge ? t.codeNote : '',
        traceNote: merge ? '' : t.noTrace};
    }

    // What a printed page shows instead of the player: the values, the
    // heading of the steps listed, the table after each merge or each key,
    // and the work counted, each a line's text.
    // Equal values carry their letters, as on the screen (5c 5b 5a).
    handoutTexts() {
      const t = this.t;
      const r = this.replay;
      const merge = this.sort === 'merge';
      const totals = this.states[this.states.length - 1].counts;
      const named = (table, tags) => table.map((v, k) => `${v}${tags[k] ?? ''}`).join(' ');
      return {
        values: t.handoutValues(named(this.values, this.states[0].tags)),
        heading: merge ? t.handoutMerges : t.handoutKeys,
        steps: r.handout().map((h) =>
          `${merge ? t.handoutAfterMerge(h.first, h.middle, h.size) : t.handoutAfterKey(h.i)} ${named(h.table, h.tags)}`),
        counts: this.countNames().map(({name, label}) => t.handoutCount(label, totals[name])),
      };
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
      const th = this.replay.theory();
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
        sentence: this.sentence(k),
      };
    }

    // What the page shows while the choice of step k is asked, before its
    // step: the step before it, with the marks of the question rather than
    // of the last step: the two heads it names and the A[i] to be written,
    // or the A[j] compared with cle.
    questionView(k) {
      const c = this.states[k].choice;
      const view = this.view(k - 1);
      const unmarked = (marks) => marks.filter((m) => !TrisMarks.asked.has(m));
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
            ...(index < head ? ['used'] : []), ...(index === head ? ['head-asked'] : [])];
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
      } else if (m && s.event === 'traceLine' && m.allocated && !m.inPlace) {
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
      const copied = m !== null && m.ag.length + m.ad.length > 0;
      return s.table.map((value, k) => {
        const marks = [];
        if (last) {
          marks.push('sorted');
        } else {
          // A cell outside the range at work carries no mark but sorted,
          // once a sentence has called its range so.
          if (range && k >= range.first && k < range.size) marks.push('in-range');
          // Each run called sorted is one: where one starts right after
          // another, the cell that starts it says so, so that two
          // neighbouring runs never read as one.
          const run = s.sorted.find((r) => k >= r.first && k < r.size);
          if (run) marks.push('sorted');
          if (run && k === run.first && s.sorted.some((r) => r.first < r.size && r.size === k)) marks.push('sorted-start');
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
      if (!m.allocated) return null;
      const start = left ? m.first : m.middle;
      const length = left ? m.middle - m.first : m.size - m.middle;
      // The heads marked are those the step compared: none at a step that
      // compared nothing, such as the copy.
      const taken = m.taken;
      const heads = taken ? taken.heads : {indg: m.indg, indd: m.indd};
      const compared = Boolean(taken && taken.compared);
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
    // the views' language, as a screen reader says them.
    markWords(marks) {
      return TrisMarks.words(marks, this.sort, this.t);
    }
  }

  return {Views, equalOrder};
})();
