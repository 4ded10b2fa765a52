// The step-through player: replays the steps that the tris library reported
// while it sorted a table (JSON Lines, one object an event), one step an
// event. It runs no sort of its own: every change it shows is one that an
// event names. Values stay the text the library wrote, never JavaScript
// numbers, so 64-bit values are shown exactly.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);

  // Parses one JSON line, every number kept as the text it was written as.
  const parseLine = (line) =>
    JSON.parse(line, (key, value, context) => {
      if (typeof value !== 'number') return value;
      if (context === undefined || typeof context.source !== 'string') {
        throw new Error('this browser cannot read numbers exactly (JSON.parse source text access)');
      }
      return context.source;
    });

  // A span of the given class and text, placed in a column of the table's
  // grid when column is given (from 0).
  const span = (className, text, column) => {
    const e = document.createElement('span');
    e.className = className;
    e.textContent = text;
    if (column !== undefined) e.style.gridColumnStart = String(column + 1);
    return e;
  };

  const plural = (count, word) => `${count} ${word}${count === '1' || count === 1 ? '' : 's'}`;
  const quote = (text) => `“${text}”`;

  // The state after each step, worked out once from the events.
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
        written: -1,
        trace: 0,
        sentence: this.sort === 'merge'
          ? `The table before sorting, ${plural(n, 'value')}. triFusion(A, ${n}) will sort it.`
          : `The table before sorting, ${plural(n, 'value')}. triInsertion(A, ${n}) will insert each value from A[1] on into the sorted part before it.`,
      };
      this.states = [state];
      for (const e of events.slice(1, -1)) {
        state = this.apply(state, e);
        this.states.push(state);
      }
      const last = this.states[this.states.length - 1].table;
      if (last.join(' ') !== end.values.join(' ')) {
        throw new Error('the steps do not lead to the sorted table that the library reported');
      }
    }

    apply(before, e) {
      const s = {...before, written: -1, insertion: null};
      const num = (text) => Number(text);
      switch (e.event) {
        case 'rangeStarted': {
          const first = num(e.first);
          const size = num(e.size);
          s.calls = [...before.calls, {first, size}];
          const count = size - first;
          s.sentence = `sousTriFusion(A, ${first}, ${size}) starts: ` + (count < 2
            ? `[${first}, ${size}) holds ${count === 0 ? 'no value' : 'one value'}, already sorted.`
            : `it sorts [${first}, ${size}), first its left half [${first}, ${first + Math.floor(count / 2)}), then its right half [${first + Math.floor(count / 2)}, ${size}).`);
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
          s.merge = {first, middle, size, ag: null, ad: null, indg: 0, indd: 0, next: first, taken: null};
          s.sentence = `fusion(A, ${first}, ${middle}, ${size}) starts: it merges the sorted runs [${first}, ${middle}) and [${middle}, ${size}).`;
          break;
        }
        case 'traceLine':
          this.traceLines.push(e.line);
          s.trace = before.trace + 1;
          s.sentence = this.traceSentence(before, e.line);
          if (before.merge && e.line === 'Malloc') {
            s.merge = {...before.merge, ag: [], ad: []};
          } else if (before.merge && e.line === 'CopySousTable') {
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
            taken: {left, from, compared: m.indg < m.ag.length && m.indd < m.ad.length},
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
          s.sentence = `fusion(A, ${e.first}, ${e.middle}, ${e.size}) is done: [${e.first}, ${e.size}) is one sorted run, and ag and ad are freed.`;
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
      if (line === 'Malloc') {
        const m = before.merge;
        return `fusion takes from the heap ag, room for ${plural(m.middle - m.first, 'value')}, and ad, room for ${plural(m.size - m.middle, 'value')}, and writes ${shown}.`;
      }
      if (line === 'CopySousTable') {
        const m = before.merge;
        return `copySousTable copies [${m.first}, ${m.middle}) to ag and [${m.middle}, ${m.size}) to ad; fusion writes ${shown}.`;
      }
      if (line === 'Tri fusion') {
        return `triFusion(A, ${this.values.length}) writes ${shown} last: the table is sorted.`;
      }
      const d = before.done;
      return d ? `sousTriFusion(A, ${d.first}, ${d.size}) writes ${shown}.` : `The sort writes ${shown}.`;
    }
  }

  class Player {
    constructor() {
      this.replay = null;
      this.step = 0;
      this.timer = 0;
      this.urlTimer = 0;
      this.cells = [];
      this.traceShown = 0;
      this.buttons = {};
      for (const b of document.querySelectorAll('#tris-player [data-go]')) this.buttons[b.dataset.go] = b;
      this.slider = $('tris-step');
      this.speed = $('tris-speed');
      this.buttons.first.addEventListener('click', () => this.go(0));
      this.buttons.previous.addEventListener('click', () => this.go(this.step - 1));
      this.buttons.next.addEventListener('click', () => this.go(this.step + 1));
      this.buttons.last.addEventListener('click', () => this.go(this.lastStep()));
      this.buttons.play.addEventListener('click', () => this.toggle());
      this.slider.addEventListener('input', () => this.go(Number(this.slider.value)));
      document.addEventListener('keydown', (event) => this.key(event));
      window.addEventListener('pagehide', () => this.writeStep());
      window.addEventListener('hashchange', () => {
        const wanted = Player.fragmentStep();
        if (wanted !== null && wanted !== this.step) this.go(wanted);
      });
    }

    // Shows the steps of text, a sort's JSON Lines, from options.step if
    // given, else from the step the URL names, or the first.
    load(text, options = {}) {
      this.pause();
      const events = text.split('\n').filter((line) => line.trim() !== '').map(parseLine);
      this.replay = new Replay(events);
      this.traceShown = 0;
      $('tris-trace').replaceChildren();
      this.build();
      const named = Player.fragmentStep();
      const wanted = options.step ?? named;
      this.go(wanted === null ? 0 : wanted, wanted !== null && wanted === named);
    }

    static fragmentStep() {
      const m = /^#step=(\d{1,9})$/.exec(window.location.hash);
      return m ? Number(m[1]) : null;
    }

    lastStep() {
      return this.replay ? this.replay.states.length - 1 : 0;
    }

    // Lays out the boxes of the table, one column a value, wide enough for
    // the widest value, so that the scratch tables line up under their runs.
    build() {
      const r = this.replay;
      const n = r.values.length;
      const widest = r.values.reduce((w, v) => Math.max(w, v.length), 1);
      const root = $('tris-player');
      root.style.setProperty('--columns', String(Math.max(n, 1)));
      root.style.setProperty('--cell', `${Math.max(widest + 1.6, 3.2)}ch`);
      root.classList.toggle('is-merge', r.sort === 'merge');
      root.classList.toggle('is-insertion', r.sort !== 'merge');
      $('tris-title').textContent = `${r.sort === 'merge' ? 'Merge sort' : 'Insertion sort'} of ${plural(n, 'value')}, step by step`;
      const list = $('tris-cells');
      this.cells = r.values.map((value, k) => {
        const cell = document.createElement('li');
        cell.dataset.index = String(k);
        return cell;
      });
      list.replaceChildren(...this.cells);
      for (const id of ['tris-ag', 'tris-ad', 'tris-key']) $(id).replaceChildren();
      this.slider.max = String(this.lastStep());
      const note = $('tris-trace-note');
      note.hidden = r.sort === 'merge';
      note.textContent = r.sort === 'merge' ? '' : 'triInsertion writes no trace.';
    }

    go(step, fromFragment = false) {
      if (!this.replay) return;
      const last = this.lastStep();
      this.step = Math.min(Math.max(step, 0), last);
      this.render();
      if (!fromFragment || Player.fragmentStep() !== this.step) this.keepStep();
      if (this.step === last) this.pause();
    }

    // Puts the step in the URL, as #step=N, once the steps come to rest: a
    // change of URL costs the browser more than a step does.
    keepStep() {
      window.clearTimeout(this.urlTimer);
      this.urlTimer = window.setTimeout(() => this.writeStep(), 100);
    }

    writeStep() {
      window.clearTimeout(this.urlTimer);
      this.urlTimer = 0;
      if (this.replay && Player.fragmentStep() !== this.step) {
        history.replaceState(null, '', `#step=${this.step}`);
      }
    }

    toggle() {
      if (this.timer) {
        this.pause();
        return;
      }
      if (this.step === this.lastStep()) this.go(0);
      this.buttons.play.textContent = 'Pause';
      this.buttons.play.setAttribute('aria-pressed', 'true');
      const tick = () => {
        this.go(this.step + 1);
        if (this.timer) this.timer = window.setTimeout(tick, Number(this.speed.value));
      };
      this.timer = window.setTimeout(tick, Number(this.speed.value));
    }

    pause() {
      if (this.timer) window.clearTimeout(this.timer);
      this.timer = 0;
      this.buttons.play.textContent = 'Play';
      this.buttons.play.setAttribute('aria-pressed', 'false');
    }

    // The keys work wherever the focus is, but in a field that takes text.
    key(event) {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      const t = event.target;
      if (t instanceof HTMLElement && (t.isContentEditable || t instanceof HTMLTextAreaElement ||
          (t instanceof HTMLInputElement && !['range', 'button', 'checkbox', 'radio'].includes(t.type)))) {
        return;
      }
      const actions = {
        ArrowLeft: () => this.go(this.step - 1),
        ArrowRight: () => this.go(this.step + 1),
        Home: () => this.go(0),
        End: () => this.go(this.lastStep()),
        ' ': () => this.toggle(),
      };
      const action = actions[event.key];
      if (!action || !this.replay) return;
      event.preventDefault();
      action();
    }

    render() {
      const r = this.replay;
      const s = r.states[this.step];
      const last = this.lastStep();
      this.slider.value = String(this.step);
      this.slider.setAttribute('aria-valuetext', `step ${this.step} of ${last}`);
      $('tris-count').textContent = `${this.step} of ${last}`;
      // aria-disabled rather than disabled, so that a button in use keeps the
      // focus when it has nothing more to do.
      for (const [name, off] of [['first', this.step === 0], ['previous', this.step === 0],
        ['next', this.step === last], ['last', this.step === last]]) {
        this.buttons[name].setAttribute('aria-disabled', String(off));
      }
      $('tris-sentence').textContent = s.sentence;
      this.renderTable(s);
      this.renderScratch(s);
      this.renderKey(s);
      this.renderCalls(s);
      this.renderTrace(s);
    }

    renderTable(s) {
      const ins = s.insertion;
      // The range at work: the merge's, the innermost call's, or the sorted
      // part of the insertion sort.
      const range = s.merge ? {first: s.merge.first, size: s.merge.size}
        : ins ? {first: 0, size: ins.i + 1} : s.calls[s.calls.length - 1];
      const m = s.merge && s.merge.ag && s.merge.ad ? s.merge : null;
      s.table.forEach((value, k) => {
        const cell = this.cells[k];
        if (cell.textContent !== value) cell.textContent = value;
        const c = cell.classList;
        c.toggle('in-range', !!range && k >= range.first && k < range.size);
        c.toggle('out', !!range && (k < range.first || k >= range.size));
        c.toggle('run-left', !!s.merge && k >= s.merge.first && k < s.merge.middle && (!m || k >= m.next));
        c.toggle('run-right', !!s.merge && k >= s.merge.middle && k < s.merge.size && (!m || k >= m.next));
        c.toggle('merged', !!m && k >= m.first && k < m.next);
        c.toggle('written', k === s.written);
        c.toggle('moved', !!ins && k > ins.to && k <= ins.i);
        if (k === s.written) cell.setAttribute('aria-current', 'true');
        else cell.removeAttribute('aria-current');
      });
    }

    renderScratch(s) {
      const m = s.merge;
      const rows = [['tris-ag', 'ag', m && m.ag, m && m.first, m && m.indg, true],
        ['tris-ad', 'ad', m && m.ad, m && m.middle, m && m.indd, false]];
      for (const [id, name, run, start, head, left] of rows) {
        const row = $(id);
        row.hidden = !run;
        if (!run) {
          row.replaceChildren();
          continue;
        }
        const length = left ? m.middle - m.first : m.size - m.middle;
        const boxes = [];
        for (let k = 0; k < length; ++k) {
          const box = span('box', k < run.length ? run[k] : '', start + k);
          box.dataset.index = String(k);
          if (k >= run.length) box.classList.add('empty');
          if (run.length && k < head) box.classList.add('used');
          if (run.length && k === head && m.indg < m.ag.length && m.indd < m.ad.length) box.classList.add('head');
          if (m.taken && m.taken.left === left && m.taken.from === k) box.classList.add('taken');
          boxes.push(box);
        }
        const position = `${left ? 'indg' : 'indd'} = ${head}`;
        const pointer = span('pointer', !run.length ? 'allocated' : head < length ? position : `${position}, used up`,
          Math.min(start + head, start + length - 1));
        row.replaceChildren(span('row-name', name), ...boxes, pointer);
      }
    }

    // The insertion sort's key: lifted out of A[i], landed in A[to].
    renderKey(s) {
      const row = $('tris-key');
      const ins = s.insertion;
      row.hidden = !ins;
      if (!ins) {
        row.replaceChildren();
        return;
      }
      const box = span('box key', ins.cle, ins.i);
      box.dataset.index = `from ${ins.i}`;
      const pointer = span('pointer', `${ins.to === ins.i ? 'stays' : 'lands'} in A[${ins.to}]`, ins.to);
      row.replaceChildren(span('row-name', 'cle'), box, pointer);
    }

    renderCalls(s) {
      const r = this.replay;
      const n = r.values.length;
      const items = [r.sort === 'merge' ? `triFusion(A, ${n})` : `triInsertion(A, ${n})`];
      for (const c of s.calls) items.push(`sousTriFusion(A, ${c.first}, ${c.size})`);
      if (s.merge) items.push(`fusion(A, ${s.merge.first}, ${s.merge.middle}, ${s.merge.size})`);
      const list = $('tris-calls');
      list.replaceChildren(...items.map((text, k) => {
        const li = document.createElement('li');
        li.textContent = text;
        if (k === items.length - 1) li.setAttribute('aria-current', 'step');
        return li;
      }));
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
      $('tris-vars').replaceChildren(...vars.map(([name, value]) => {
        const pair = document.createElement('div');
        const dt = document.createElement('dt');
        dt.textContent = name;
        const dd = document.createElement('dd');
        dd.textContent = String(value);
        pair.append(dt, dd);
        return pair;
      }));
    }

    renderTrace(s) {
      const list = $('tris-trace');
      const lines = this.replay.traceLines;
      while (this.traceShown > s.trace) {
        list.lastElementChild.remove();
        --this.traceShown;
      }
      const added = [];
      while (this.traceShown < s.trace) {
        const li = document.createElement('li');
        li.textContent = lines[this.traceShown++];
        added.push(li);
      }
      if (added.length) list.append(...added);
      const old = list.querySelector('.newest');
      if (old) {
        old.classList.remove('newest');
        old.removeAttribute('aria-current');
      }
      const newest = list.lastElementChild;
      if (newest) {
        newest.classList.add('newest');
        newest.setAttribute('aria-current', 'true');
      }
      // Keeps the newest line in sight within the trace's own box only.
      const box = $('tris-trace-scroller');
      if (newest && newest.offsetTop + newest.offsetHeight > box.scrollTop + box.clientHeight) {
        box.scrollTop = newest.offsetTop + newest.offsetHeight - box.clientHeight;
      } else if (newest && newest.offsetTop < box.scrollTop) {
        box.scrollTop = newest.offsetTop;
      }
    }
  }

  const player = new Player();
  window.trisPlayer = player;
  const showError = (error) => {
    $('tris-sentence').textContent = `These steps cannot be shown: ${error.message}.`;
    console.error(error);
  };
  const steps = $('tris-steps');
  if (steps) {
    try {
      player.load(steps.textContent);
      performance.mark('tris-first-step');
    } catch (error) {
      showError(error);
    }
  }
})();
