// The step-through player: shows, one step at a time, the replay of the
// steps that the tris library reported while it sorted a table (replay.js,
// loaded before this script). It works out nothing itself: each part of the
// page is drawn from the replay's view of the step.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const {parseLine, plural, Replay} = TrisReplay;

  // A span of the given class and text, placed in a column of the table's
  // grid when column is given (from 0).
  const span = (className, text, column) => {
    const e = document.createElement('span');
    e.className = className;
    e.textContent = text;
    if (column !== undefined) e.style.gridColumnStart = String(column + 1);
    return e;
  };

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
      const last = this.lastStep();
      const view = this.replay.view(this.step);
      this.slider.value = String(this.step);
      this.slider.setAttribute('aria-valuetext', `step ${this.step} of ${last}`);
      $('tris-count').textContent = `${this.step} of ${last}`;
      // aria-disabled rather than disabled, so that a button in use keeps the
      // focus when it has nothing more to do.
      for (const [name, off] of [['first', this.step === 0], ['previous', this.step === 0],
        ['next', this.step === last], ['last', this.step === last]]) {
        this.buttons[name].setAttribute('aria-disabled', String(off));
      }
      $('tris-sentence').textContent = view.sentence;
      this.renderTable(view.cells);
      this.renderScratch($('tris-ag'), view.scratch.ag);
      this.renderScratch($('tris-ad'), view.scratch.ad);
      this.renderKey(view.key);
      this.renderCalls(view.calls, view.vars);
      this.renderTrace(view.trace);
    }

    renderTable(cells) {
      cells.forEach(({value, marks}, k) => {
        const cell = this.cells[k];
        if (cell.textContent !== value) cell.textContent = value;
        const className = marks.join(' ');
        if (cell.className !== className) cell.className = className;
        if (marks.includes('written')) cell.setAttribute('aria-current', 'true');
        else cell.removeAttribute('aria-current');
      });
    }

    renderScratch(row, scratch) {
      row.hidden = !scratch;
      if (!scratch) {
        row.replaceChildren();
        return;
      }
      const boxes = scratch.boxes.map(({value, column, marks}, k) => {
        const box = span(['box', ...marks].join(' '), value, column);
        box.dataset.index = String(k);
        return box;
      });
      const pointer = span('pointer', scratch.pointer.text, scratch.pointer.column);
      row.replaceChildren(span('row-name', scratch.name), ...boxes, pointer);
    }

    renderKey(key) {
      const row = $('tris-key');
      row.hidden = !key;
      if (!key) {
        row.replaceChildren();
        return;
      }
      const box = span('box key', key.value, key.column);
      box.dataset.index = key.label;
      row.replaceChildren(span('row-name', 'cle'), box, span('pointer', key.pointer.text, key.pointer.column));
    }

    renderCalls(calls, vars) {
      $('tris-calls').replaceChildren(...calls.map((text, k) => {
        const li = document.createElement('li');
        li.textContent = text;
        if (k === calls.length - 1) li.setAttribute('aria-current', 'step');
        return li;
      }));
      $('tris-vars').replaceChildren(...vars.map(([name, value]) => {
        const pair = document.createElement('div');
        const dt = document.createElement('dt');
        dt.textContent = name;
        const dd = document.createElement('dd');
        dd.textContent = value;
        pair.append(dt, dd);
        return pair;
      }));
    }

    renderTrace(count) {
      const list = $('tris-trace');
      const lines = this.replay.traceLines;
      while (this.traceShown > count) {
        list.lastElementChild.remove();
        --this.traceShown;
      }
      const added = [];
      while (this.traceShown < count) {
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
