// The step-through player: shows, one step at a time, the replay of the
// steps that the tris library reported while it sorted a table (replay.js)
// beside the code that made them (listing.js), both loaded before this
// script. It works out nothing about the sort itself: each part of the page
// is drawn from the replay's view of the step, and every text from the
// texts of the language chosen (text.js). It is made last, given what the
// scripts before it provide; node can load it too, but it needs a document.
'use strict';

const TrisPlayer = (() => {
  const $ = (id) => document.getElementById(id);
  const {parseLine, Replay} = TrisReplay;
  const {Views} = TrisView;

  // Controls that handle Space, Enter and the arrows themselves: the fields,
  // the sliders, the selects and the check boxes; but a switch of the
  // player's settings is a button here, and a select of them keeps its keys
  // but the arrows left and right.
  const ownKeys = 'select, input, textarea, a[href], summary, [contenteditable="true"]';
  const barSelect = '#tris-player .settings select';
  const barSwitch = '#tris-player .settings input[type="checkbox"]';

  // link is the page's own link for a step, "Step by" and what the
  // exercises keep, (step, by, kept) => fragment, or null for those alone;
  // exercises, the set of questions that the link keeps (TrisExercises.Linked).
  class Player {
    constructor(link, exercises) {
      this.replay = null;
      this.step = 0;
      this.timer = 0;
      this.urlTimer = 0;
      this.sayTimer = 0;
      this.saidAt = -Infinity;
      this.toSay = '';
      this.buttons = {};
      for (const b of document.querySelectorAll('#tris-player [data-go]')) this.buttons[b.dataset.go] = b;
      this.slider = $('tris-step');
      this.speed = $('tris-speed');
      this.by = $('tris-by');
      this.rows = new TrisRows.Rows();
      this.room = new TrisRoom.Room(this.rows);
      this.link = link;
      this.exercises = exercises;
      TrisRows.buildLegend($('tris-legend'));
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
        this.room.measurePrediction(this.replay, this.t, this.prediction);
      });
      this.session = null;
      // The choice whose question a lesson's stop shows at the step before
      // it, or -1; and the lesson's stop the link keeps, or null.
      this.lessonAsked = -1;
      this.lessonStop = null;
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
      for (const scroller of document.querySelectorAll('#tris-player .row-scroll')) TrisRows.scrollByHand(scroller);
      window.addEventListener('pagehide', () => this.writeStep());
      window.addEventListener('hashchange', () => {
        const wanted = TrisLink.step(Player.fragment().step);
        if (wanted !== null && wanted !== this.step) this.go(wanted);
      });
      window.addEventListener('resize', () => {
        if (!this.replay) return;
        this.measure();
        // The code is scrolled again, for a box of another height.
        this.rows.forgetCode();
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
      this.rows.clearTrace();
      this.renderPrediction();
      this.build();
      TrisMistakeView.heading(this.t, this.replay);
      // The step and "Step by" that the link names, unless the page asks
      // for a step of its own; a "Step by" this sort has not is every step.
      const fromLink = options.step === undefined;
      const link = Player.fragment();
      if (fromLink && link.by !== null) {
        this.by.value = TrisControls.byOf(link.by, [...this.by.options].filter((o) => !o.disabled).map((o) => o.value));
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
        TrisMistakeView.heading(this.t, this.replay);
        this.render();
        this.renderPrediction();
      }
      this.showPlay();
      document.dispatchEvent(new CustomEvent('tris-language', {detail: this.t}));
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
      const merge = r.sort === 'merge';
      const cells = TrisLayout.cells(r.values, r.states[0].tags);
      const root = $('tris-player');
      root.style.setProperty('--columns', String(cells.columns));
      root.style.setProperty('--cell', cells.width);
      root.style.setProperty('--tag-room', cells.tagRoom);
      root.style.setProperty('--cell-font', cells.font);
      root.classList.toggle('is-merge', merge);
      root.classList.toggle('is-insertion', !merge);
      for (const option of this.by.options) {
        const only = ['merge-only', 'insertion-only'].find((name) => option.classList.contains(name)) ?? '';
        const other = !TrisControls.offered(only, r.sort);
        option.hidden = other;
        option.disabled = other;
        if (other && option.selected) this.by.value = 'every';
      }
      const labels = this.shown.labels();
      $('tris-title').textContent = labels.title;
      if ($('tris-steps')) document.title = labels.title;
      this.rows.build(r, this.shown, this.t);
      $('tris-code-note').textContent = labels.codeNote;
      this.slider.max = String(this.lastStep());
      const note = $('tris-trace-note');
      note.hidden = merge;
      note.textContent = labels.traceNote;
      $('tris-calls').style.setProperty('--depth', String(r.callDepth()));
      this.buildHandout();
      this.measure();
    }

    // What a printed page shows instead of the player (view.js); the code is
    // the region's own.
    buildHandout() {
      const item = (text) => {
        const e = document.createElement('li');
        e.textContent = text;
        return e;
      };
      const h = this.shown.handoutTexts();
      $('tris-handout-values').textContent = h.values;
      $('tris-handout-steps-heading').textContent = h.heading;
      $('tris-handout-steps').replaceChildren(...h.steps.map(item));
      $('tris-handout-counts').replaceChildren(...h.counts.map(item));
    }

    // Measures the room the parts take, for this sort and this window.
    measure() {
      this.room.measure(this.replay, this.shown, this.t, this.prediction);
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
      this.step = TrisControls.within(step, last);
      this.lessonAsked = -1;
      this.render();
      this.keepStep();
      if (this.step === last) this.pause();
      document.dispatchEvent(new CustomEvent('tris-step', {detail: this.step}));
    }

    // Shows the step before step k with the question of k's choice, its
    // marks rather than the step's, as a stop of the lesson asks it; any
    // other step shown puts them away.
    showAsked(k) {
      if (!this.replay || !this.replay.choice(k)) return;
      this.go(k - 1);
      this.lessonAsked = k;
      this.render();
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
      const kept = {...this.exercises.fields(), ...(this.lessonStop ? {lesson: this.lessonStop} : {})};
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

    // The prediction's region, as TrisPrediction works it out.
    renderPrediction() {
      if (!this.prediction) return;
      const shown = TrisPrediction.shown(this.session, this.t, this.predictSwitch.checked);
      this.prediction.hidden = shown.hidden;
      for (const b of this.answerButtons) {
        const answer = shown.answers[b.dataset.answer];
        b.hidden = answer.hidden;
        b.setAttribute('aria-disabled', String(answer.disabled));
        const value = b.querySelector('.value');
        if (value) value.textContent = answer.value;
      }
      $('tris-question').textContent = shown.question;
      $('tris-verdict').textContent = shown.verdict;
      $('tris-score').textContent = shown.score;
    }

    // "Play" or "Pause", as Play goes or not; its mark for a narrow window.
    showPlay() {
      const b = this.buttons.play;
      const look = TrisControls.playLook(Boolean(this.timer), this.t);
      b.querySelector('.label').textContent = look.label;
      b.querySelector('.icon').textContent = look.icon;
      b.setAttribute('aria-pressed', String(look.pressed));
    }

    toggle() {
      if (this.timer) {
        this.pause();
        return;
      }
      const from = TrisControls.playFrom(this.step, this.lastStep());
      if (from !== this.step) this.go(from);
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
      const wait = TrisControls.sayWait(Boolean(this.timer), this.saidAt, performance.now());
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
      const target = event.target instanceof Element ? event.target : null;
      const onSelect = Boolean(target && target.closest(barSelect));
      const onSwitch = Boolean(target && target.closest(barSwitch));
      const action = TrisControls.keyAction(event.key, {alt: event.altKey, ctrl: event.ctrlKey, meta: event.metaKey,
        ownKeys: Boolean(target && target.closest(ownKeys)) && !onSelect && !onSwitch,
        onButton: Boolean(target && target.closest('button')) || onSwitch, onSelect});
      if (!action || !this.replay) return;
      event.preventDefault();
      const actions = {
        previous: () => this.go(this.neighbour(-1)),
        forward: () => this.forward(),
        first: () => this.go(0),
        last: () => this.go(this.lastStep()),
        toggle: () => this.toggle(),
      };
      actions[action]();
    }

    render() {
      const last = this.lastStep();
      // Each step's view, worked out when it is first shown; while a choice
      // is asked, the step before it with the question's marks.
      this.views[this.step] ??= this.shown.view(this.step);
      const asked = this.session.askedAt(this.step) ? this.session.asking
        : this.lessonAsked === this.step + 1 ? this.lessonAsked : -1;
      const view = asked >= 0 ? this.shown.questionView(asked) : this.views[this.step];
      this.slider.value = String(this.step);
      const position = TrisControls.position(this.step, last, this.t);
      this.slider.setAttribute('aria-valuetext', position.valuetext);
      $('tris-count').textContent = position.count;
      // aria-disabled rather than disabled, so that a button in use keeps the
      // focus when it has nothing more to do.
      for (const [name, off] of Object.entries(TrisControls.buttonsOff(this.step, last))) {
        this.buttons[name].setAttribute('aria-disabled', String(off));
      }
      $('tris-sentence').textContent = view.sentence;
      // Where the lesson's stop stands in the sentence's place, the stop
      // is what is said.
      if (!this.stopShownAt?.(this.step)) this.say(view.sentence);
      if (this.soundSwitch.checked && this.sounded !== this.step && view === this.views[this.step]) this.sound();
      this.sounded = this.step;
      this.rows.render(view, this.shown.theoryText(this.step));
      this.room.scrollTable(view.focus);
    }
  }

  // Makes the page's player, with link as Player takes it, and the regions
  // below it; on a page that holds its steps, shows them first, for the
  // regions to start on. Returns the player and the regions Lesson and
  // Exercises, {player, learn}.
  const open = (link = null) => {
    const exercises = new TrisExercises.Linked();
    const player = new Player(link, exercises);
    window.trisPlayer = player;
    const steps = $('tris-steps');
    if (steps) {
      try {
        player.load(steps.textContent);
        performance.mark('tris-first-step');
      } catch (error) {
        $('tris-sentence').textContent = player.t.cannotShow(error.message);
        console.error(error);
      }
    }
    // The answer code and the class's results first, to hear of the set
    // the exercises open.
    TrisResults.attach(player, exercises);
    const learn = TrisLearn.attach(player, exercises);
    TrisCheck.attach(player);
    TrisReviewing.attach(player, learn);
    TrisSetMaker.attach(player, learn);
    return {player, learn};
  };

  // A page of tris-explain's opens its player at once; the web page, with
  // its own link, from its script.
  if (typeof document === 'object' && $('tris-steps')) open();

  return {Player, open};
})();
