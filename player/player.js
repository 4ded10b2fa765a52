// The step-through player: shows, one step at a time, the replay of the
// steps that the tris library reported while it sorted a table (replay.js)
// beside the code that made them (listing.js), both loaded before this
// script. It works out nothing about the sort itself: each part of the page
// is drawn from the replay's view of the step, and every text from the
// texts of the language chosen (text.js).
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const {parseLine, Replay} = TrisReplay;
  const {Views} = TrisView;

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
  // apart, and its marks in words, for a screen reader; only what changed is
  // written.
  const showValue = (e, value, tag, words = '') => {
    const shown = `${value} ${tag ?? ''} ${words}`;
    if (e.dataset.shown === shown) return;
    e.dataset.shown = shown;
    e.textContent = value;
    if (tag) {
      const sub = document.createElement('sub');
      sub.textContent = tag;
      e.append(sub);
    }
    if (words) {
      const said = document.createElement('span');
      said.className = 'words';
      said.textContent = `, ${words}`;
      e.append(said);
    }
  };


  // Controls that handle Space, Enter and the arrows themselves; a button
  // has no use for the arrows, Home and End, which stay the player's there.
  const ownKeys = 'select, input, textarea, a[href], summary, [contenteditable="true"]';
  const stepKeys = new Set(['ArrowLeft', 'ArrowRight', 'Home', 'End']);

  class Player {
    constructor() {
      this.replay = null;
      this.step = 0;
      this.timer = 0;
      this.urlTimer = 0;
      this.sayTimer = 0;
      this.saidAt = -Infinity;
      this.toSay = '';
      this.cells = [];
      this.codeLines = [];
      this.codeLine = -1;
      this.traceShown = 0;
      this.buttons = {};
      for (const b of document.querySelectorAll('#tris-player [data-go]')) this.buttons[b.dataset.go] = b;
      this.slider = $('tris-step');
      this.speed = $('tris-speed');
      this.by = $('tris-by');
      this.rows = ['tris-ag', 'tris-ad', 'tris-key'].map((id) => $(id));
      // The page's own link for a step, "Step by" and what the exercises
      // keep, (step, by, kept) => fragment, or null for those alone; and
      // what the exercises keep, by the script that draws them.
      this.link = null;
      this.learnLink = () => ({});
      Player.buildLegend($('tris-legend'));
      this.language = $('tris-language');
      this.language.addEventListener('change', () => this.setLanguage(this.language.value));
      this.setLanguage(TrisText.preferred(navigator.languages || [navigator.language]));
      this.predictSwitch = $('tris-predict');
      this.prediction = $('tris-prediction');
      this.answerButtons = [...this.prediction.querySelectorAll('[data-answer]')];
      for (const b of this.answerButtons) b.addEventListener('click', () => this.answer(b.dataset.answer));
      this.predictSwitch.addEventListener('change', () => {
        if (this.session) this.session.drop();
        this.renderPrediction();
        this.measurePrediction();
      });
      this.session = null;
      // The sound of the steps: no audio context until it is asked for.
      this.soundSwitch = $('tris-sound');
      this.audio = null;
      this.sounded = -1;
      this.soundSwitch.addEventListener('change', () => {
        if (!this.soundSwitch.checked) return;
        this.audio ??= new AudioContext();
        if (this.audio.state === 'suspended') this.audio.resume();
        this.sounded = this.step;
      });
      this.buttons.first.addEventListener('click', () => this.go(0));
      this.buttons.previous.addEventListener('click', () => this.go(this.neighbour(-1)));
      this.buttons.next.addEventListener('click', () => this.forward());
      this.buttons.last.addEventListener('click', () => this.go(this.lastStep()));
      this.buttons.play.addEventListener('click', () => this.toggle());
      this.slider.addEventListener('input', () => this.go(Number(this.slider.value)));
      this.by.addEventListener('change', () => this.keepStep());
      document.addEventListener('keydown', (event) => this.key(event));
      for (const scroller of document.querySelectorAll('#tris-player .row-scroll')) Player.scrollByHand(scroller);
      window.addEventListener('pagehide', () => this.writeStep());
      window.addEventListener('hashchange', () => {
        const wanted = TrisLink.step(Player.fragment().step);
        if (wanted !== null && wanted !== this.step) this.go(wanted);
      });
      window.addEventListener('resize', () => {
        if (!this.replay) return;
        this.measure();
        // The code is scrolled again, for a box of another height.
        if (this.codeLine >= 0) this.codeLines[this.codeLine].removeAttribute('aria-current');
        this.codeLine = -1;
        this.render();
      });
    }

    // Shows the steps of text, a sort's JSON Lines, from options.step if
    // given, else from the step the URL names, or the first.
    load(text, options = {}) {
      this.pause();
      this.events = text.split('\n').filter((line) => line.trim() !== '').map(parseLine);
      this.replay = new Replay(this.events, this.t);
      this.shown = new Views(this.replay, this.t);
      this.session = new TrisSession.Session(this.replay);
      this.views = [];
      this.traceShown = 0;
      $('tris-trace').replaceChildren();
      this.renderPrediction();
      this.build();
      // The step and "Step by" that the link names, unless the page asks
      // for a step of its own; a "Step by" this sort has not is every step.
      const fromLink = options.step === undefined;
      const link = Player.fragment();
      if (fromLink && link.by !== null) {
        this.by.value = [...this.by.options].some((o) => o.value === link.by && !o.disabled) ? link.by : 'every';
      }
      const named = fromLink ? TrisLink.step(link.step) : null;
      this.go(options.step ?? named ?? 0);
      document.dispatchEvent(new CustomEvent('tris-loaded', {detail: this.replay}));
    }

    // The texts of lang ('en' or 'fr') everywhere, the step shown kept.
    setLanguage(lang) {
      this.t = TrisText.texts[lang] ?? TrisText.texts.en;
      this.language.value = this.t.lang;
      document.documentElement.lang = this.t.lang;
      TrisText.apply(document, this.t, TrisLimits.values);
      if (this.replay) {
        this.shown = new Views(this.replay, this.t);
        this.views = [];
        this.build();
        this.render();
        this.renderPrediction();
      }
      this.showPlay();
      document.dispatchEvent(new CustomEvent('tris-language', {detail: this.t}));
    }

    // The legend, a swatch and its words for each mark of TrisMarks'
    // that a legend shows; the texts are put in by TrisText.apply.
    static buildLegend(legend) {
      legend.replaceChildren(...TrisMarks.legend().map(({mark, words, only}) => {
        const entry = span(only ? `mark ${only}-only` : 'mark', '');
        const name = document.createElement('span');
        name.dataset.t = words;
        entry.append(span(`swatch ${mark}`, ''), name);
        return entry;
      }));
    }

    // Lets a row of the table be scrolled by hand, sideways, as well as by
    // the player: by a sideways wheel or trackpad (or the wheel with Shift),
    // and by dragging it. The keys stay the player's.
    static scrollByHand(scroller) {
      scroller.addEventListener('wheel', (event) => {
        const sideways = Math.abs(event.deltaX) > Math.abs(event.deltaY) ? event.deltaX : event.shiftKey ? event.deltaY : 0;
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
    }

    // The fields of the page's link.
    static fragment() {
      return TrisLink.read(window.location.hash);
    }

    lastStep() {
      return this.replay ? this.replay.states.length - 1 : 0;
    }

    // The step that "Next step" (1) or "Previous step" (-1) goes to.
    neighbour(direction) {
      return this.replay.neighbour(this.step, direction, this.by.value);
    }

    // Lays out the table, one column a value, wide enough for the widest
    // value, so that the scratch tables line up under their runs; the code;
    // the counts; and the room that the parts which change take at most.
    build() {
      const r = this.replay;
      const n = r.values.length;
      const merge = r.sort === 'merge';
      const cells = TrisLayout.cells(r.values);
      const root = $('tris-player');
      root.style.setProperty('--columns', String(cells.columns));
      root.style.setProperty('--cell', cells.width);
      root.style.setProperty('--cell-font', cells.font);
      root.classList.toggle('is-merge', merge);
      root.classList.toggle('is-insertion', !merge);
      for (const option of this.by.options) {
        const other = option.classList.contains(merge ? 'insertion-only' : 'merge-only');
        option.hidden = other;
        option.disabled = other;
        if (other && option.selected) this.by.value = 'every';
      }
      const t = this.t;
      $('tris-title').textContent = t.sortTitle(merge, n);
      if ($('tris-steps')) document.title = $('tris-title').textContent;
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

      const listing = TrisListing[r.sort];
      this.codeLines = listing.map(({text}) => {
        const li = document.createElement('li');
        li.textContent = text;
        return li;
      });
      this.codeKeys = TrisLayout.lineOfKey(listing);
      this.codeLine = -1;
      $('tris-code').replaceChildren(...this.codeLines);
      $('tris-code-note').textContent = merge ? t.codeNote : '';
      this.countItems = this.shown.countNames().map(({name, label}) => {
        const li = document.createElement('li');
        const number = span('number', '0');
        li.append(span('name', label), number);
        return {name, number};
      });
      $('tris-counts').replaceChildren(...this.countItems.map(({number}) => number.parentElement));

      this.slider.max = String(this.lastStep());
      const note = $('tris-trace-note');
      note.hidden = merge;
      note.textContent = merge ? '' : t.noTrace;
      $('tris-calls').style.setProperty('--depth', String(r.callDepth()));
      this.buildHandout();
      this.measure();
    }

    // What a printed page shows instead of the player: the values, the table
    // after each merge or each key, and the work counted; the code is the
    // region's own.
    buildHandout() {
      const r = this.replay;
      const t = this.t;
      const merge = r.sort === 'merge';
      const item = (tag, text) => {
        const e = document.createElement(tag);
        e.textContent = text;
        return e;
      };
      $('tris-handout-values').textContent = t.handoutValues(r.values.join(' '));
      $('tris-handout-steps-heading').textContent = merge ? t.handoutMerges : t.handoutKeys;
      $('tris-handout-steps').replaceChildren(...r.handout().map((h) => item('li',
        `${merge ? t.handoutAfterMerge(h.first, h.middle, h.size) : t.handoutAfterKey(h.i)} ${h.table.join(' ')}`)));
      const totals = r.states[r.states.length - 1].counts;
      $('tris-handout-counts').replaceChildren(...this.shown.countNames().map(({name, label}) => item('li', t.handoutCount(label, totals[name]))));
    }

    // What the layout is, read once and again when the window changes: the
    // room the longest sentence takes, the pitch of a column, the width a
    // row shows, and the height of a line of code and of trace.
    measure() {
      // The tallest of the longest sentences, which wrap the most.
      const sentence = $('tris-sentence');
      sentence.style.height = '';
      const longest = this.shown.longestSentences(8);
      let height = 0;
      for (const text of longest) {
        sentence.textContent = text;
        height = Math.max(height, sentence.getBoundingClientRect().height);
      }
      sentence.style.height = `${Math.ceil(height)}px`;
      const cells = this.cells;
      const first = cells.length ? cells[0].getBoundingClientRect() : null;
      this.pitch = cells.length > 1 ? cells[1].getBoundingClientRect().left - first.left : 1;
      this.cellWidth = first ? first.width : 0;
      this.rowWidth = cells.length ? cells[0].closest('.row-scroll').getBoundingClientRect().width : 0;
      this.codeLineHeight = this.codeLines.length ? this.codeLines[0].offsetHeight : 0;
      this.codeHeight = $('tris-code-scroller').clientHeight;
      this.traceHeight = $('tris-trace-scroller').clientHeight;
      this.measureRoom();
      const probe = document.createElement('li');
      probe.textContent = ' ';
      $('tris-trace').append(probe);
      this.traceLineHeight = probe.offsetHeight;
      probe.remove();
      this.measurePrediction();
    }

    // The room the variables take at most, and the theory's line at the
    // last step, kept at every step so that the regions below them never
    // move: measured on the longest of this table's.
    measureRoom() {
      const r = this.replay;
      const varsBox = $('tris-vars');
      varsBox.style.minHeight = '';
      const longest = [...new Map(r.states.map((st) => {
        const vars = this.shown.vars(st);
        return [vars.flat().join(' '), vars];
      })).entries()].sort((a, b) => b[0].length - a[0].length).slice(0, 6);
      let height = 0;
      for (const [, vars] of longest) {
        this.renderCalls([], vars);
        height = Math.max(height, varsBox.getBoundingClientRect().height);
      }
      varsBox.style.minHeight = `${Math.ceil(height)}px`;
      const theory = $('tris-theory');
      theory.style.minHeight = '';
      theory.textContent = this.shown.theoryText(r.states.length - 1);
      theory.style.minHeight = `${Math.ceil(theory.getBoundingClientRect().height)}px`;
      theory.textContent = '';
    }

    // The room the question and the verdict take at most, kept whether
    // asked or not, so that nothing below them moves: measured on the
    // longest texts of this table's choices.
    measurePrediction() {
      if (!this.replay || this.prediction.hidden) return;
      const {questions, verdicts} = TrisSession.longestTexts(this.t, this.replay);
      for (const [id, texts] of [['tris-question', questions], ['tris-verdict', verdicts]]) {
        const e = $(id);
        const shown = e.textContent;
        e.style.minHeight = '';
        let height = 0;
        for (const text of texts) {
          e.textContent = text;
          height = Math.max(height, e.getBoundingClientRect().height);
        }
        e.textContent = shown;
        if (height) e.style.minHeight = `${Math.ceil(height)}px`;
      }
    }

    // Shows step (kept within the steps), and keeps it in the link; an open
    // question is dropped, and the verdict too unless keepVerdict.
    go(step, keepVerdict = false) {
      if (!this.replay) return;
      if (this.session.asking >= 0 || (this.session.verdict && !keepVerdict)) {
        this.session.drop(keepVerdict);
        this.renderPrediction();
      }
      const last = this.lastStep();
      this.step = Math.min(Math.max(step, 0), last);
      this.render();
      this.keepStep();
      if (this.step === last) this.pause();
    }

    // Puts the step in the URL, as #step=N (and "Step by" when not every
    // step) or as the page's link has it, once the steps come to rest: a
    // change of URL costs the browser more than a step does.
    keepStep() {
      window.clearTimeout(this.urlTimer);
      this.urlTimer = window.setTimeout(() => this.writeStep(), 100);
    }

    writeStep() {
      window.clearTimeout(this.urlTimer);
      this.urlTimer = 0;
      if (!this.replay) return;
      const by = this.by.value;
      const kept = this.learnLink();
      const hash = this.link ? this.link(this.step, by, kept) : TrisLink.write({step: this.step, by, ...kept});
      if (window.location.hash !== hash) history.replaceState(null, '', hash);
    }

    // "Next step": to the step "Step by" names, but when predicting, first
    // to the choice before it, asked.
    forward() {
      if (!this.replay) return;
      const next = this.session.forward(this.step, this.neighbour(1), this.predictSwitch.checked);
      if (next.again) {
        this.pause();
        this.focusAnswer();
      } else if (next.ask !== undefined) {
        if (next.ask - 1 !== this.step) this.go(next.ask - 1);
        this.ask(next.ask);
      } else {
        this.go(next.go);
      }
    }

    // Asks which way the choice that step k shows goes; Play pauses.
    ask(k) {
      this.pause();
      this.session.ask(k);
      const active = document.activeElement;
      this.askedFrom = active && active !== document.body ? active : null;
      this.render();
      this.renderPrediction();
      this.focusAnswer();
    }

    focusAnswer() {
      // Without scrolling: the window keeps its place between steps.
      const first = this.answerButtons.find((b) => !b.hidden);
      if (first) first.focus({preventScroll: true});
    }

    // The answer to the question asked: scored against what the library did,
    // whose step is then shown.
    answer(given) {
      const k = this.session.answer(given);
      if (k < 0) return;
      this.go(k, true);
      this.renderPrediction();
      if (this.askedFrom && this.askedFrom.isConnected) this.askedFrom.focus({preventScroll: true});
      else this.buttons.next.focus({preventScroll: true});
    }

    renderPrediction() {
      if (!this.prediction) return;
      this.prediction.hidden = !this.predictSwitch.checked;
      const heads = !this.replay || this.replay.sort === 'merge';
      const shown = this.session ? this.session.texts(this.t)
        : {question: '', values: {}, verdict: '', score: this.t.score(0, 0)};
      const asked = this.session && this.session.asked();
      for (const b of this.answerButtons) {
        b.hidden = b.classList.contains(heads ? 'key-only' : 'heads-only');
        b.setAttribute('aria-disabled', String(!asked));
        const value = b.querySelector('.value');
        if (value) value.textContent = shown.values[b.dataset.answer] ?? '';
      }
      $('tris-question').textContent = shown.question;
      $('tris-verdict').textContent = shown.verdict;
      $('tris-score').textContent = shown.score;
    }

    // "Play" or "Pause", as Play goes or not; its mark for a narrow window.
    showPlay() {
      const b = this.buttons.play;
      b.querySelector('.label').textContent = this.timer ? this.t.pause : this.t.play;
      b.querySelector('.icon').textContent = this.timer ? '❚❚' : '▶';
      b.setAttribute('aria-pressed', String(Boolean(this.timer)));
    }

    toggle() {
      if (this.timer) {
        this.pause();
        return;
      }
      if (this.step === this.lastStep()) this.go(0);
      const tick = () => {
        this.forward();
        if (this.timer) this.timer = window.setTimeout(tick, Number(this.speed.value));
      };
      this.timer = window.setTimeout(tick, Number(this.speed.value));
      this.showPlay();
    }

    // A short, quiet tone for the value the step sounds, at its pitch.
    sound() {
      const value = this.replay.sounded(this.step);
      if (value === null || !this.audio) return;
      const at = this.audio.currentTime;
      const tone = this.audio.createOscillator();
      const gain = this.audio.createGain();
      tone.frequency.value = this.replay.pitch(value);
      gain.gain.setValueAtTime(0.06, at);
      gain.gain.exponentialRampToValueAtTime(0.0001, at + 0.04);
      tone.connect(gain);
      gain.connect(this.audio.destination);
      tone.start(at);
      tone.stop(at + 0.045);
    }

    // The sentence, for a screen reader: at once, but during Play at most
    // once a second, the step reached said when Play stops.
    say(text) {
      this.toSay = text;
      if (this.sayTimer) return;
      const wait = this.timer ? this.saidAt + 1000 - performance.now() : 0;
      if (wait <= 0) this.flushSay();
      else this.sayTimer = window.setTimeout(() => this.flushSay(), wait);
    }

    flushSay() {
      window.clearTimeout(this.sayTimer);
      this.sayTimer = 0;
      this.saidAt = performance.now();
      const said = $('tris-said');
      if (said.textContent !== this.toSay) said.textContent = this.toSay;
    }

    pause() {
      if (this.timer) window.clearTimeout(this.timer);
      this.timer = 0;
      if (this.sayTimer) this.flushSay();
      this.showPlay();
    }

    // The player's keys act wherever the focus is, but on a control, which
    // does with its keys what it does on any page, and in a text field.
    key(event) {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      const target = event.target;
      if (target instanceof Element && target.closest(ownKeys)) return;
      if (target instanceof Element && target.closest('button') && !stepKeys.has(event.key)) return;
      const actions = {
        ArrowLeft: () => this.go(this.neighbour(-1)),
        ArrowRight: () => this.forward(),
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
      // Each step's view, worked out when it is first shown; while a choice
      // is asked, the step before it with the question's marks.
      this.views[this.step] ??= this.shown.view(this.step);
      const asking = this.session.asking;
      const view = asking >= 0 && asking - 1 === this.step ? this.shown.questionView(asking) : this.views[this.step];
      this.slider.value = String(this.step);
      this.slider.setAttribute('aria-valuetext', this.t.positionText(this.step, last));
      $('tris-count').textContent = this.t.position(this.step, last);
      // aria-disabled rather than disabled, so that a button in use keeps the
      // focus when it has nothing more to do.
      for (const [name, off] of [['first', this.step === 0], ['previous', this.step === 0],
        ['next', this.step === last], ['last', this.step === last]]) {
        this.buttons[name].setAttribute('aria-disabled', String(off));
      }
      $('tris-sentence').textContent = view.sentence;
      this.say(view.sentence);
      if (this.soundSwitch.checked && this.sounded !== this.step && view === this.views[this.step]) this.sound();
      this.sounded = this.step;
      this.renderTable(view.cells);
      this.renderBars(view.cells);
      this.renderRow(this.rows[0], view.scratch.ag);
      this.renderRow(this.rows[1], view.scratch.ad);
      this.renderRow(this.rows[2], view.keyRow);
      this.renderCalls(view.calls, view.vars);
      this.renderCode(view.code);
      this.renderCounts(view.counts, this.shown.theoryText(this.step));
      this.renderTrace(view.trace);
      this.scrollTable(view.focus);
    }

    renderTable(cells) {
      cells.forEach(({value, marks, tag}, k) => {
        const cell = this.cells[k];
        showValue(cell, value, tag, this.shown.markWords(marks));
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
        const className = marks.filter((m) => TrisMarks.onBars.has(m)).join(' ');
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
        showValue(box, value, tag, this.shown.markWords(marks));
        const index = label ?? String(k);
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
      const wanted = TrisLayout.codeTop(line, top, TrisLayout.linesShown(this.codeHeight, h));
      if (wanted !== top) box.scrollTop = wanted * h;
    }

    renderCounts(counts, theory) {
      for (const {name, number} of this.countItems) number.textContent = String(counts[name]);
      $('tris-theory').textContent = theory;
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
      // The newest line at the bottom of the trace's own box, by whole lines.
      const h = this.traceLineHeight;
      $('tris-trace-scroller').scrollTop = TrisLayout.traceTop(count, TrisLayout.linesShown(this.traceHeight, h)) * h;
    }

    // Scrolls the rows of the table so that the columns the step names are
    // in sight: all rows alike when they fit together, else each row to its
    // own.
    scrollTable(focus) {
      const rows = [['A', $('tris-cells').parentElement], ['ag', this.rows[0].lastElementChild],
        ['ad', this.rows[1].lastElementChild], ['key', this.rows[2].lastElementChild]];
      const shown = TrisLayout.cellsShown(this.rowWidth, this.cellWidth, this.pitch);
      const lefts = TrisLayout.rowScrolls(focus, shown, this.pitch);
      if (!lefts) return;
      for (const [name, scroller] of rows) {
        if (scroller.scrollLeft !== lefts[name]) scroller.scrollLeft = lefts[name];
      }
    }
  }

  const player = new Player();
  window.trisPlayer = player;
  const showError = (error) => {
    $('tris-sentence').textContent = player.t.cannotShow(error.message);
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
