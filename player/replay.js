// The replay of a sort: what the page shows after each step that the tris
// library reported while it sorted a table (JSON Lines, one object a step).
// It runs no sort of its own: every change is one that a step names, every
// index one that a step gives. Values stay the text the library wrote, never
// JavaScript numbers, so 64-bit values are shown exactly. No page is needed:
// node loads this file as a module, and the page as a script before the
// player's.
'use strict';

const TrisReplay = (() => {
  // Parses one JSON line, every number kept as the text it was written as.
  const parseLine = (line) =>
    JSON.parse(line, (key, value, context) => {
      if (typeof value !== 'number') return value;
      if (context === undefined || typeof context.source !== 'string') {
        throw new Error('this browser cannot read numbers exactly (JSON.parse source text access)');
      }
      return context.source;
    });

  const plural = (count, word) => `${count} ${word}${count === '1' || count === 1 ? '' : 's'}`;
  const quote = (text) => `“${text}”`;
  const num = (text) => Number(text);

  // The state after each step, worked out once from the events. A state
  // holds what the step changed (table, calls, merge, insertion, written,
  // trace, sentence); view() derives from it what each part of the page
  // shows.
  class Replay {
    constructor(events) {
      const start = events[0];
      const end = events[events.length - 1];
      if (!start || start.event !== 'start' || !end || end.event !== 'end') {
        throw new Error('the steps do not start with "start" and end with "end"');
      }
      this.sort = start.sort;
      this.values = start.values;
      this.traceLines = [];
      const n = this.values.length;
      let state = {
        table: this.values.slice(),
        calls: [],
        merge: null,
        insertion: null,
        done: null,
        written: -1,
        trace: 0,
        sentence: this.sort === 'merge'
          ? `The table before sorting, ${plural(n, 'value')}. triFusion(A, ${n}) will sort it.`
          : `The table before sorting, ${plural(n, 'value')}. triInsertion(A, ${n}) will insert each value from A[1] on into the sorted part before it.`,
      };
      this.states = [state];
      const steps = events.slice(1, -1);
      steps.forEach((e, k) => {
        state = this.apply(state, e, steps[k + 1]);
        this.states.push(state);
      });
      const last = this.states[this.states.length - 1].table;
      if (last.join(' ') !== end.values.join(' ')) {
        throw new Error('the steps do not lead to the sorted table that the library reported');
      }
    }

    // The state after step e, from the one before; next is the step after.
    apply(before, e, next) {
      const s = {...before, written: -1, insertion: null};
      switch (e.event) {
        case 'rangeStarted': {
          const first = num(e.first);
          const size = num(e.size);
          s.calls = [...before.calls, {first, size}];
          const count = size - first;
          // A range of two or more goes on with its left half, whose end is
          // the split.
          const middle = next && next.event === 'rangeStarted' ? num(next.size) : null;
          s.sentence = `sousTriFusion(A, ${first}, ${size}) starts: ` + (count < 2 || middle === null
            ? `[${first}, ${size}) holds ${count === 0 ? 'no value' : 'one value'}, already sorted.`
            : `it sorts [${first}, ${size}), first its left half [${first}, ${middle}), then its right half [${middle}, ${size}).`);
          break;
        }
        case 'rangeSorted':
          s.calls = before.calls.slice(0, -1);
          s.done = {first: num(e.first), size: num(e.size)};
          s.sentence = `sousTriFusion(A, ${e.first}, ${e.size}) is done: [${e.first}, ${e.size}) is sorted.`;
          break;
        case 'mergeStarted': {
          const first = num(e.first);
          const middle = num(e.middle);
          const size = num(e.size);
          s.merge = {first, middle, size, ag: null, ad: null, indg: 0, indd: 0, next: first, taken: null, inPlace: false};
          s.sentence = `fusion(A, ${first}, ${middle}, ${size}) starts: it merges the sorted runs [${first}, ${middle}) and [${middle}, ${size}).`;
          break;
        }
        case 'mergedInPlace': {
          const m = before.merge;
          s.table = before.table.slice();
          s.table.splice(m.first, m.size - m.first, ...e.values);
          s.merge = {...m, inPlace: true, next: m.size};
          s.sentence = `fusion could not have its scratch tables ag and ad from the heap: it merged [${m.first}, ${m.middle}) and [${m.middle}, ${m.size}) in place, without them.`;
          break;
        }
        case 'traceLine':
          this.traceLines.push(e.line);
          s.trace = before.trace + 1;
          s.sentence = this.traceSentence(before, e.line);
          if (before.merge && !before.merge.inPlace && e.line === 'Malloc') {
            s.merge = {...before.merge, ag: [], ad: []};
          } else if (before.merge && !before.merge.inPlace && e.line === 'CopySousTable') {
            const m = before.merge;
            s.merge = {...m, ag: before.table.slice(m.first, m.middle), ad: before.table.slice(m.middle, m.size)};
          }
          break;
        case 'elementMerged': {
          const m = before.merge;
          const i = num(e.i);
          const from = num(e.from);
          const left = e.run === 'left';
          const value = (left ? m.ag : m.ad)[from];
          s.table = before.table.slice();
          s.table[i] = value;
          s.written = i;
          s.merge = {
            ...m,
            indg: m.indg + (left ? 1 : 0),
            indd: m.indd + (left ? 0 : 1),
            next: i + 1,
            taken: {left, from},
          };
          const took = `A[${i}] = ${left ? 'ag' : 'ad'}[${from}] = ${value}`;
          if (left && m.indd === m.ad.length) {
            s.sentence = `${took}: ad is used up, so the left run’s next value goes.`;
          } else if (!left && m.indg === m.ag.length) {
            s.sentence = `${took}: ag is used up, so the right run’s next value goes.`;
          } else if (left) {
            s.sentence = `${took}: the left head ${m.ag[m.indg]} is less than the right head ${m.ad[m.indd]}.`;
          } else {
            s.sentence = `${took}: the right head ${m.ad[m.indd]} is not greater than the left head ${m.ag[m.indg]}, so it goes first.`;
          }
          break;
        }
        case 'mergeDone':
          s.merge = null;
          s.done = {first: num(e.first), size: num(e.size)};
          s.sentence = before.merge && before.merge.inPlace
            ? `fusion(A, ${e.first}, ${e.middle}, ${e.size}) is done: [${e.first}, ${e.size}) is one sorted run.`
            : `fusion(A, ${e.first}, ${e.middle}, ${e.size}) is done: [${e.first}, ${e.size}) is one sorted run, and ag and ad are freed.`;
          break;
        case 'keyInserted': {
          const i = num(e.i);
          const to = num(e.to);
          s.table = before.table.slice();
          s.table.splice(i, 1);
          s.table.splice(to, 0, e.cle);
          s.written = to;
          s.insertion = {i, to, cle: e.cle, j: to - 1};
          const moved = i - to;
          const j = to === 0 ? '−1: j went below 0 (as an unsigned index it wraps)' : `${to - 1}, where A[${to - 1}] = ${s.table[to - 1]} is not greater than cle`;
          s.sentence = `i = ${i}: cle = A[${i}] = ${e.cle} is lifted out; ` +
            (moved === 0 ? 'nothing moves up'
              : moved === 1 ? `A[${to}] moves up one place`
                : `A[${to}..${i - 1}] (${moved} values) move up one place`) +
            `; j stops at ${j}; cle goes to A[${to}].` +
            (i + 1 === num(e.n) ? ' The table is sorted.' : '');
          break;
        }
        default:
          throw new Error(`unknown event ${quote(e.event)}`);
      }
      return s;
    }

    traceSentence(before, line) {
      const shown = quote(line);
      const m = before.merge;
      if (m && m.inPlace && (line === 'Malloc' || line === 'CopySousTable')) {
        return `fusion writes ${shown} all the same: the trace is that of a merge with its scratch tables.`;
      }
      if (line === 'Malloc') {
        return `fusion takes from the heap ag, room for ${plural(m.middle - m.first, 'value')}, and ad, room for ${plural(m.size - m.middle, 'value')}, and writes ${shown}.`;
      }
      if (line === 'CopySousTable') {
        return `copySousTable copies [${m.first}, ${m.middle}) to ag and [${m.middle}, ${m.size}) to ad; fusion writes ${shown}.`;
      }
      if (line === 'Tri fusion') {
        return `triFusion(A, ${this.values.length}) writes ${shown} last: the table is sorted.`;
      }
      const d = before.done;
      return d ? `sousTriFusion(A, ${d.first}, ${d.size}) writes ${shown}.` : `The sort writes ${shown}.`;
    }

    // What the page shows at step k:
    //   cells: each of A's values with its marks (class names);
    //   scratch: the rows ag and ad, or null, each its boxes and pointer;
    //   key: the insertion sort's cle, or null;
    //   calls: the calls under way, the innermost last; vars: its variables;
    //   trace: how many trace lines are written; sentence.
    view(k) {
      const s = this.states[k];
      return {
        cells: this.cells(s),
        scratch: s.merge && !s.merge.inPlace
          ? {ag: this.scratchRow(s.merge, true), ad: this.scratchRow(s.merge, false)}
          : {ag: null, ad: null},
        key: this.key(s),
        calls: this.calls(s),
        vars: this.vars(s),
        trace: s.trace,
        sentence: s.sentence,
      };
    }

    cells(s) {
      const ins = s.insertion;
      // The range at work: the merge's, the innermost call's, or the sorted
      // part of the insertion sort.
      const range = s.merge ? {first: s.merge.first, size: s.merge.size}
        : ins ? {first: 0, size: ins.i + 1} : s.calls[s.calls.length - 1];
      const m = s.merge;
      const copied = m && m.ag && m.ad ? m : null;
      return s.table.map((value, k) => {
        const marks = [];
        if (range && k >= range.first && k < range.size) marks.push('in-range');
        if (range && (k < range.first || k >= range.size)) marks.push('out');
        if (m && !m.inPlace && k >= m.first && k < m.middle && (!copied || k >= m.next)) marks.push('run-left');
        if (m && !m.inPlace && k >= m.middle && k < m.size && (!copied || k >= m.next)) marks.push('run-right');
        if (m && (copied || m.inPlace) && k >= m.first && k < m.next) marks.push('merged');
        if (k === s.written) marks.push('written');
        if (ins && k > ins.to && k <= ins.i) marks.push('moved');
        return {value, marks};
      });
    }

    // The row of ag (left) or ad: a box for each element it has room for,
    // in the columns of the run it was copied from, and its read position.
    scratchRow(m, left) {
      const run = left ? m.ag : m.ad;
      if (!run) return null;
      const start = left ? m.first : m.middle;
      const length = left ? m.middle - m.first : m.size - m.middle;
      const head = left ? m.indg : m.indd;
      const bothLeft = m.indg < m.ag.length && m.indd < m.ad.length;
      const boxes = [];
      for (let k = 0; k < length; ++k) {
        const marks = [];
        if (k >= run.length) marks.push('empty');
        if (run.length && k < head) marks.push('used');
        if (run.length && k === head && bothLeft) marks.push('head');
        if (m.taken && m.taken.left === left && m.taken.from === k) marks.push('taken');
        boxes.push({value: k < run.length ? run[k] : '', column: start + k, marks});
      }
      const position = `${left ? 'indg' : 'indd'} = ${head}`;
      return {
        name: left ? 'ag' : 'ad',
        boxes,
        pointer: {
          text: !run.length ? 'allocated' : head < length ? position : `${position}, used up`,
          column: Math.min(start + head, start + length - 1),
        },
      };
    }

    // The insertion sort's key: lifted out of A[i], landed in A[to].
    key(s) {
      const ins = s.insertion;
      if (!ins) return null;
      return {
        value: ins.cle,
        column: ins.i,
        label: `from ${ins.i}`,
        pointer: {text: `${ins.to === ins.i ? 'stays' : 'lands'} in A[${ins.to}]`, column: ins.to},
      };
    }

    calls(s) {
      const n = this.values.length;
      const items = [this.sort === 'merge' ? `triFusion(A, ${n})` : `triInsertion(A, ${n})`];
      for (const c of s.calls) items.push(`sousTriFusion(A, ${c.first}, ${c.size})`);
      if (s.merge) items.push(`fusion(A, ${s.merge.first}, ${s.merge.middle}, ${s.merge.size})`);
      return items;
    }

    vars(s) {
      const vars = [];
      if (s.merge) {
        const m = s.merge;
        vars.push(['first', m.first], ['middle', m.middle], ['size', m.size], ['n1', m.middle - m.first], ['n2', m.size - m.middle]);
        if (m.ag && m.ad && m.ag.length + m.ad.length > 0) {
          vars.push(['indg', m.indg], ['indd', m.indd], ['i', m.next < m.size ? m.next : `${m.next} (done)`]);
        }
      } else if (s.insertion) {
        const ins = s.insertion;
        vars.push(['i', ins.i], ['cle', ins.cle], ['j', ins.j < 0 ? '−1 (wrapped)' : ins.j]);
      }
      return vars.map(([name, value]) => [name, String(value)]);
    }
  }

  return {parseLine, plural, Replay};
})();

if (typeof module === 'object' && module.exports) module.exports = TrisReplay;
