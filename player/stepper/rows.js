// The rows the player draws, each step, from the step's view (view.js):
// the table A and its scratch rows ag, ad and the key's, the Overview's
// bars, the calls and the variables, the code with the step's line, the
// counts and the trace. Each is made once for a sort and then only changed
// where it differs. Loaded by the page after the view's script and before
// the player's; node can load it too, but it draws into a document.
'use strict';

const TrisRows = (() => {
  const $ = (id) => document.getElementById(id);

  // A span of the given class and text, placed in a column of the table's
  // grid when column is given (from 0).
  const span = (className, text, column) => {
    const e = document.createElement('span');
    e.className = className;
    e.textContent = text;
    if (column !== undefined) e.style.gridColumnStart = String(column + 1);
    return e;
  };

  // Shows a value in e, with its letter under it where equal values are told
  // apart; a screen reader is given it in one piece instead, its name, its
  // value and letter, and its marks in words ("A[3] = 5a, the range at
  // work"), which a letter of its own would split. Only what changed is
  // written.
  const showValue = (e, value, tag, words = '', name = '') => {
    const shown = `${name} ${value} ${tag ?? ''} ${words}`;
    if (e.dataset.shown === shown) return;
    e.dataset.shown = shown;
    const seen = span('', value);
    seen.setAttribute('aria-hidden', 'true');
    e.replaceChildren(seen);
    if (tag) {
      const sub = document.createElement('sub');
      sub.textContent = tag;
      sub.setAttribute('aria-hidden', 'true');
      e.append(sub);
    }
    const said = span('said', `${name ? `${name} = ` : ''}${value}${tag ?? ''}`);
    if (words) said.append(span('words', `, ${words}`));
    e.append(said);
  };

  // The legend, a swatch and its words for each mark of TrisMarks'
  // that a legend shows; the texts are put in by TrisText.apply.
  const buildLegend = (legend) => {
    legend.replaceChildren(...TrisMarks.legend().map(({mark, words, only}) => {
      const entry = span(only ? `mark ${only}-only` : 'mark', '');
      const name = document.createElement('span');
      name.dataset.t = words;
      entry.append(span(`swatch ${mark}`, ''), name);
      return entry;
    }));
  };

  // Lets a row of the table be scrolled by hand, sideways, as well as by
  // the player: by a sideways wheel or trackpad (or the wheel with Shift),
  // and by dragging it. The keys stay the player's.
  const scrollByHand = (scroller) => {
    scroller.addEventListener('wheel', (event) => {
      const sideways = TrisControls.sideways(event.deltaX, event.deltaY, event.shiftKey);
      if (!sideways) return;
      event.preventDefault();
      scroller.scrollLeft += sideways;
    }, {passive: false});
    let drag = null;
    scroller.addEventListener('pointerdown', (event) => {
      drag = {x: event.clientX, left: scroller.scrollLeft};
      scroller.setPointerCapture(event.pointerId);
    });
    scroller.addEventListener('pointermove', (event) => {
      if (drag) scroller.scrollLeft = drag.left - (event.clientX - drag.x);
    });
    const end = () => {
      drag = null;
    };
    scroller.addEventListener('pointerup', end);
    scroller.addEventListener('pointercancel', end);
  };

  // The drawing of the rows: made for a sort by build(), drawn by render().
  class Rows {
    constructor() {
      this.rows = ['tris-ag', 'tris-ad', 'tris-key'].map((id) => $(id));
      this.cells = [];
      this.bars = [];
      this.codeLines = [];
      this.codeLine = -1;
      this.traceShown = 0;
      this.traceLines = [];
      // The heights that the code and the trace scroll by, measured by the
      // player's room (room.js).
      this.codeLineHeight = 0;
      this.codeHeight = 0;
      this.traceLineHeight = 0;
      this.traceHeight = 0;
    }

    // Lays out the rows for replay, shown in the views shown, in the texts
    // t: a cell and a bar for each of A's values, the scratch rows emptied,
    // the code's lines, the counts' items; the trace emptied.
    build(replay, shown, t) {
      const r = replay;
      this.shown = shown;
      this.t = t;
      this.traceLines = r.traceLines;
      this.cells = r.values.map((value, k) => {
        const cell = document.createElement('li');
        cell.dataset.index = String(k);
        return cell;
      });
      $('tris-cells').replaceChildren(...this.cells);
      // The overview's bars, on one scale for the whole sort: its values
      // only change places.
      this.barScale = TrisLayout.barScale(r.values);
      this.bars = r.values.map((value, k) => {
        const bar = document.createElement('li');
        bar.dataset.index = String(k);
        return bar;
      });
      const bars = $('tris-bars');
      bars.replaceChildren(...this.bars);
      bars.style.setProperty('--zero', `${this.barScale.zero}%`);
      for (const row of this.rows) {
        const holder = row.querySelector('.boxes');
        holder.replaceChildren();
        holder.pool = null;
      }
      // A mistake's run beside its own code: the listing with its line changed.
      const listing = (r.mistake && TrisMistakes.catalogue(TrisListing).find((m) => m.name === r.mistake)?.code)
        || TrisListing[r.sort];
      this.codeLines = listing.map(({text}) => {
        const li = document.createElement('li');
        li.textContent = text;
        return li;
      });
      this.codeKeys = TrisLayout.lineOfKey(listing);
      this.codeLine = -1;
      $('tris-code').replaceChildren(...this.codeLines);
      // The row each line of code starts on, and the rows in all: a line
      // too long for the box wraps onto more rows (measured by the room).
      this.codeStarts = this.codeLines.map((_, k) => k);
      this.codeRows = this.codeLines.length;
      this.countItems = shown.countNames().map(({name, label}) => {
        const li = document.createElement('li');
        const number = span('number', '0');
        li.append(span('name', label), number);
        return {name, number};
      });
      $('tris-counts').replaceChildren(...this.countItems.map(({number}) => number.parentElement));
    }

    // Empties the trace, for another sort.
    clearTrace() {
      this.traceShown = 0;
      $('tris-trace').replaceChildren();
    }

    // Forgets the line of code marked, so that the next step scrolls the
    // code again (for a box of another height).
    forgetCode() {
      if (this.codeLine >= 0) this.codeLines[this.codeLine].removeAttribute('aria-current');
      this.codeLine = -1;
    }

    // Draws view, a step's view (view.js), with theory, what theory says
    // beside the counts.
    render(view, theory) {
      this.renderTable(view.cells);
      this.renderBars(view.cells);
      this.renderRow(this.rows[0], view.scratch.ag);
      this.renderRow(this.rows[1], view.scratch.ad);
      this.renderRow(this.rows[2], view.keyRow);
      this.renderCalls(view.calls, view.vars);
      this.renderCode(view.code);
      this.renderCounts(view.counts, theory);
      this.renderTrace(view.trace);
    }

    renderTable(cells) {
      cells.forEach(({value, marks, tag}, k) => {
        const cell = this.cells[k];
        showValue(cell, value, tag, this.shown.markWords(marks), `A[${k}]`);
        const className = marks.join(' ');
        if (cell.className !== className) cell.className = className;
        if (marks.includes('written')) cell.setAttribute('aria-current', 'true');
        else cell.removeAttribute('aria-current');
      });
    }

    // The overview: each element of A a bar, from the zero line up, or down
    // for a negative value, with the marks of its cell that it shows.
    renderBars(cells) {
      cells.forEach(({value, marks, tag}, k) => {
        const bar = this.bars[k];
        if (bar.dataset.value !== value) {
          const {top, height} = TrisLayout.bar(value, this.barScale);
          bar.dataset.value = value;
          bar.style.setProperty('--top', `${top}%`);
          bar.style.setProperty('--height', `${height}%`);
        }
        if ((bar.dataset.tag ?? '') !== (tag ?? '')) {
          if (tag) bar.dataset.tag = tag;
          else delete bar.dataset.tag;
        }
        const className = TrisMarks.ofBar(marks).join(' ');
        if (bar.className !== className) bar.className = className;
      });
    }

    // A scratch row or the key's row: its boxes, a list in index order with
    // its pointer under it, or its room kept, empty. Its boxes, one a column
    // it may need, are made once and then only
    // changed where they differ, which saves a long merge most of its work.
    renderRow(row, content) {
      row.classList.toggle('unused', !content);
      const holder = row.querySelector('.boxes');
      if (!holder.pool) {
        holder.pool = this.cells.map(() => {
          const box = document.createElement('li');
          box.className = 'box';
          return box;
        });
        holder.pointer = span('pointer', '');
        holder.replaceChildren(...holder.pool);
        row.querySelector('.pointers').replaceChildren(holder.pointer);
        row.layout = null;
      }
      const layout = content ? content.boxes.map((b) => b.column).join(' ') : '';
      if (row.layout !== layout) {
        row.layout = layout;
        holder.pool.forEach((box, k) => {
          const used = content !== null && k < content.boxes.length;
          box.hidden = !used;
          if (used) box.style.gridColumnStart = String(content.boxes[k].column + 1);
          else box.className = 'box';
        });
        holder.pointer.hidden = !content;
      }
      if (!content) return;
      content.boxes.forEach(({value, marks, label, tag}, k) => {
        const box = holder.pool[k];
        const className = ['box', ...marks].join(' ');
        if (box.className !== className) box.className = className;
        const index = label ?? String(k);
        showValue(box, value, tag, this.shown.markWords(marks), row.id === 'tris-key' ? 'cle' : `${content.name}[${index}]`);
        if (box.dataset.index !== index) box.dataset.index = index;
      });
      const pointer = holder.pointer;
      if (pointer.textContent !== content.pointer.text) pointer.textContent = content.pointer.text;
      const column = String(content.pointer.column + 1);
      if (pointer.style.gridColumnStart !== column) pointer.style.gridColumnStart = column;
    }

    renderCalls(calls, vars) {
      $('tris-calls').replaceChildren(...calls.map((text, k) => {
        const li = document.createElement('li');
        li.textContent = text;
        if (k === calls.length - 1) {
          li.setAttribute('aria-current', 'step');
          li.dataset.now = this.t.now;
        }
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

    // The line of code that did the step, marked and scrolled into sight by
    // whole lines.
    renderCode(key) {
      const line = this.codeKeys.get(key) ?? -1;
      if (line === this.codeLine) return;
      if (this.codeLine >= 0) this.codeLines[this.codeLine].removeAttribute('aria-current');
      this.codeLine = line;
      if (line < 0) return;
      this.codeLines[line].setAttribute('aria-current', 'step');
      const box = $('tris-code-scroller');
      const h = this.codeLineHeight;
      const top = Math.round(box.scrollTop / h);
      const starts = this.codeStarts;
      const wanted = TrisLayout.codeRowTop(starts[line], starts[line + 1] ?? this.codeRows, top,
        TrisLayout.linesShown(this.codeHeight, h), starts);
      if (wanted !== top) box.scrollTop = wanted * h;
    }

    renderCounts(counts, theory) {
      for (const {name, number} of this.countItems) number.textContent = String(counts[name]);
      $('tris-theory').textContent = theory;
    }

    renderTrace(count) {
      const list = $('tris-trace');
      const lines = this.traceLines;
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
      // The newest line at the bottom of the trace's own box, by whole lines.
      const h = this.traceLineHeight;
      $('tris-trace-scroller').scrollTop = TrisLayout.traceTop(count, TrisLayout.linesShown(this.traceHeight, h)) * h;
    }
  }

  return {Rows, span, buildLegend, scrollByHand};
})();
