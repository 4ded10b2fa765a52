// The regions Lesson and Exercises, below the player, and the lesson's
// stop in the player, beside its step: the region Exercises draws what the
// exercises (exercises.js) make, grades the learner's answers with them,
// and sets the player at the step that shows an answer; the region Lesson,
// drawn by lessonview.js, asks its questions in the forms of a question
// and a verdict made here. What tables there are and how a sort is run on
// one is the page's, given to start(): a page of tris-explain's starts
// them itself, on the table it holds. Attached by the player's script;
// node can load it too, but it draws into a document.
'use strict';

const TrisLearn = (() => {
  const $ = (id) => document.getElementById(id);
  const {Round, offered, texts: exerciseTexts, refusalText, kindChoices, unopenedTexts} = TrisExercises;

  // Draws both regions for player, the set of questions open kept in
  // exercises (a TrisExercises.Linked); returns {start, follow}.
  function attach(player, exercises) {
    const {element} = TrisDom;
    // A value with its letter, as the player shows it.
    const valueItem = (value, tag, attributes = {}) => {
      const li = element('li', attributes, String(value));
      if (tag) li.append(element('sub', {text: tag}));
      return li;
    };

    let source = null;
    let t = player.t;
    let serial = 0;
    // Those told of each answer graded in the exercises, (exercise, right,
    // round), and of each set of questions made, (round), before it is
    // drawn.
    const followers = [];
    const openers = [];

    // A question's form: its words, what it is asked about, its answer (a
    // text field or a choice), "Check" and where the verdict goes. check is
    // called with the answer given; next, if given, is the button after a
    // verdict.
    function questionForm(q, check) {
      const id = `tris-q${++serial}`;
      const form = element('form', {class: 'learn-question', 'aria-labelledby': `${id}-ask`, novalidate: ''});
      form.append(element('p', {class: 'ask', id: `${id}-ask`, text: q.ask}));
      if (q.table) {
        form.append(element('ol', {class: 'exercise-table', 'aria-label': t.exerciseTable},
          ...q.table.values.map((v, k) => valueItem(v, q.table.tags[k]))));
      }
      if (q.extra) form.append(q.extra);
      let answer;
      if (q.answer) {
        answer = q.answer;
      } else if (q.choices.length) {
        const set = element('fieldset', {class: 'choices'}, element('legend', {class: 'visually-hidden', text: q.ask}));
        q.choices.forEach(({value, label}, k) => {
          const input = element('input', {type: 'radio', name: id, id: `${id}-${k}`, value});
          const words = element('label', {for: `${id}-${k}`, text: label});
          if (q.code) words.className = 'code';
          set.append(element('div', {class: 'choice'}, input, words));
        });
        form.append(set);
        answer = () => (set.querySelector('input:checked') ?? {value: ''}).value;
        for (const input of set.querySelectorAll('input')) input.checked = input.value === q.given;
      } else {
        const input = element('input', {type: 'text', id: `${id}-answer`, autocomplete: 'off', spellcheck: 'false',
          'aria-describedby': `${id}-ask`});
        form.append(element('div', {class: 'field'}, element('label', {for: `${id}-answer`, text: t.yourAnswer}), input));
        answer = () => input.value;
        input.value = q.given ?? '';
      }
      const message = element('p', {class: 'alert', role: 'alert', id: `${id}-message`});
      const verdict = element('div', {class: 'verdict', role: 'status'});
      form.answer = answer;
      form.append(element('button', {type: 'submit', text: t.check}), message, verdict);
      form.addEventListener('submit', (event) => {
        event.preventDefault();
        message.textContent = '';
        check(answer(), {message, verdict, form});
      });
      return form;
    }

    // The verdict's words and the button that shows its step; said, what
    // the verdict says of the answer given (the mistake it is, the parts
    // right), and shown, what it shows besides, if any.
    function showVerdict(box, right, rightText, why, show, {said = [], shown = []} = {}) {
      const button = element('button', {type: 'button', class: 'show-step', text: t.showStep});
      button.addEventListener('click', show);
      box.replaceChildren(element('p', {class: right ? 'right' : 'wrong', text: right ? t.predictRight : t.predictWrong}),
        ...said.map((text) => element('p', {class: 'named', text})),
        element('p', {text: t.rightAnswer(rightText)}), element('p', {text: why}), ...shown, button);
    }

    // What a verdict says of the answer given, and shows: the mistake whose
    // run gives it, and, for "Find the mistake", which parts are right and
    // both runs at the step where they part.
    function verdictExtras(ex, verdict) {
      const said = verdict.mistake ? [TrisMistakes.namedText(t, verdict.mistake)] : [];
      if (verdict.parts) said.push(TrisMistakes.textsOf(t).findParts(verdict.parts.step, verdict.parts.line));
      const shown = TrisExercises.shows(ex.kind).extra === 'run'
        ? [TrisMistakeView.compare(`tris-compare-${++serial}`, t, source.run(ex.values, ex.sort), ex.run,
          source.mistakes.find((m) => m.name === ex.mistake), ex.departs)]
        : [];
      return {said, shown};
    }

    // Scrolls the player's buttons to the top of the window, with what
    // follows them: the sentence, the table and the lit line.
    function toPlayer() {
      const top = document.querySelector('#tris-player .controls').getBoundingClientRect().top + window.scrollY;
      window.scrollTo({top: Math.max(0, top - 8), behavior: 'instant'});
    }

    // Sets the player at step of the run of values by sort, and takes the
    // learner there.
    function openAt(values, sort, step) {
      source.open(values, sort, step);
      toPlayer();
      player.buttons.next.focus({preventScroll: true});
    }

    // The exercises.
    const kindSelect = $('tris-exercise-kind');
    const modeSelect = $('tris-exercise-mode');
    const exerciseBox = $('tris-exercise');
    // The learner's name, which an answer code carries, and from which their
    // tables are made when the set gives each learner their own.
    const nameField = $('tris-exercise-name');
    const ownSwitch = $('tris-own');
    const learnerName = () => TrisAnswerCode.normalName(nameField.value);
    // Tells the page's other scripts of the set of questions as it stands.
    const told = () => document.dispatchEvent(new CustomEvent('tris-round', {detail: {exercises, source}}));
    // The fields of the link's set of questions that the page could not use,
    // when no set was opened for them.
    let unopened = [];
    // The run that "Find the mistake" shows, while one is asked.
    let running = null;

    // What the learner did on the question shown, kept while it is drawn
    // again in another language: the refusal of the answer last given.
    let refusal = null;

    // The extra parts an exercise shows: the calls so far, the bars, at the
    // write frame (the first if not given), or the run to check, at the step
    // and line of the answer given, if any.
    function extraOf(ex, frame = 0, given = null) {
      const id = `tris-extra-${++serial}`;
      const {extra} = TrisExercises.shows(ex.kind);
      if (extra === 'calls') {
        // Room for the numbers of the longest list a page may show.
        const digits = String(ex.calls.length).length;
        const list = element('ol', {class: 'calls', 'aria-labelledby': id}, ...ex.calls.map((c) => element('li', {text: c})));
        list.style.setProperty('--digits', String(digits));
        return element('div', {class: 'so-far'}, element('p', {id, text: t.callsSoFar}), list);
      }
      if (extra === 'run') {
        running = TrisMistakeView.runView(`tris-run-${++serial}`, t, ex.run, ex.code, given);
        return running.element;
      }
      if (extra !== 'bars') return null;
      const most = Math.max(...ex.values.map(Number), 1);
      const bars = element('ol', {class: 'bars', 'aria-label': t.bars});
      const slider = element('input', {type: 'range', id, min: '0', max: String(ex.frames.length - 1),
        value: String(frame), step: '1'});
      const shown = element('span', {class: 'count'});
      const draw = () => {
        const k = Number(slider.value);
        const {table, written} = ex.frames[k];
        bars.replaceChildren(...table.map((v, index) => {
          const li = element('li', {'data-index': String(index), 'data-value': v, text: v});
          if (index === written) {
            li.className = 'written';
            li.setAttribute('aria-current', 'true');
          }
          li.style.setProperty('--height', String(Number(v) / most));
          return li;
        }));
        shown.textContent = t.frameOf(k, ex.frames.length - 1);
        slider.setAttribute('aria-valuetext', shown.textContent);
      };
      slider.addEventListener('input', draw);
      draw();
      return element('div', {class: 'replay-bars'}, bars,
        element('div', {class: 'field'}, element('label', {for: id, text: t.frame}), slider, shown),
        element('p', {class: 'note', text: t.barsNote}));
    }

    // The table an exercise is asked about, with its letters, as a list;
    // none for a kind whose choices are tables.
    const tableOf = (ex) => (!TrisExercises.shows(ex.kind).table ? null
      : element('ol', {class: 'exercise-table', 'aria-label': t.exerciseTable},
        ...ex.values.map((v, k) => valueItem(v, ex.tags[k]))));

    // Draws the set open; kept, what the question shown held when it is
    // drawn again ({answer, frame}), is put back.
    function renderExercise(kept = null) {
      const score = $('tris-exercise-score');
      const review = $('tris-exercise-review');
      if (!exercises.round) {
        // The set the link named and why it was not opened, and what to do.
        const said = exercises.own && !unopened.length && kindSelect.value ? [t.ownNameFirst]
          : unopenedTexts(t, unopened, kindSelect.options.length > 0);
        exerciseBox.replaceChildren(...said.map((text) => element('p', {text})));
        $('tris-exercise-position').textContent = '';
        score.textContent = '';
        review.hidden = true;
        $('tris-exercises').classList.remove('test-over');
        told();
        return;
      }
      const round = exercises.round;
      const said = round.texts(t);
      $('tris-exercise-position').textContent = said.position;
      // A Test's score, empty until its end, is said then; Training's is
      // said by each verdict.
      if (round.mode === 'test') score.setAttribute('role', 'status');
      else score.removeAttribute('role');
      score.textContent = said.score;
      review.hidden = !round.over;
      // A Test over is printed with the handout: its score and its review.
      $('tris-exercises').classList.toggle('test-over', round.over);
      const note = said.note ? [element('p', {class: 'note', text: said.note})] : [];
      if (round.over) {
        exerciseBox.replaceChildren(...note);
        renderReview(review.querySelector('ol'));
        told();
        return;
      }
      const ex = round.exercise;
      const shown = exerciseTexts(t, ex);
      // A question of Training answered already is drawn with its answer
      // and its verdict.
      const answered = round.verdict ? round.answers.at(-1) : null;
      const given = answered ? answered.text : kept?.answer;
      running = null;
      const extra = extraOf(ex, Number(kept?.frame ?? 0), given);
      const form = questionForm({
        ask: shown.question, choices: shown.choices, extra,
        code: TrisExercises.shows(ex.kind).code,
        table: TrisExercises.shows(ex.kind).table ? {values: ex.values, tags: ex.tags} : null,
        given, answer: running ? running.answer : null,
      }, (text) => {
        const result = round.check(text);
        if (!result) return;
        exercises.linked = true;
        player.keepStep();
        refusal = result.refused ? result : null;
        if (!result.refused) for (const follower of followers) follower(ex, result.right, round);
        const frame = exerciseBox.querySelector('.replay-bars input')?.value;
        renderExercise(result.refused ? {answer: text, frame} : round.verdict ? {frame} : null);
        // A refused answer keeps the learner in its field.
        if (round.over) return;
        const focus = round.verdict ? '.show-step' : result.refused ? 'input:not([type="range"])' : 'input';
        exerciseBox.querySelector(focus)?.focus();
      });
      exerciseBox.replaceChildren(...note, form);
      told();
      if (refusal && !answered) form.querySelector('.alert').textContent = `${refusalText(t, refusal)} ${t.notCounted}`;
      if (!answered) return;
      const verdict = form.querySelector('.verdict');
      showVerdict(verdict, answered.verdict.right, shown.right, shown.why, () => openAt(ex.values, ex.sort, ex.step),
        verdictExtras(ex, answered.verdict));
      if (running) running.reveal(ex.lines.map((l) => Number(l) - 1));
      const next = element('button', {type: 'button', class: 'next-question', text: t.nextQuestion});
      next.addEventListener('click', () => {
        refusal = null;
        round.next();
        renderExercise();
        exerciseBox.querySelector('input')?.focus();
      });
      verdict.append(next);
      for (const control of form.querySelectorAll('input:not([type="range"]), button[type="submit"]')) control.disabled = true;
    }

    // What the question shown holds, to be put back when it is drawn again.
    const keptOf = () => {
      const form = exerciseBox.querySelector('form');
      return form ? {answer: form.answer(), frame: form.querySelector('.replay-bars input')?.value} : null;
    };

    // Each question of the Test as it was asked: its words, its table with
    // the letters, its calls or its bars, its choices; then the answer
    // given and the verdict.
    function renderReview(list) {
      list.replaceChildren(...exercises.round.answers.map(({exercise, verdict}) => {
        const shown = exerciseTexts(t, exercise);
        const given = shown.choices.find((c) => c.value === verdict.given)?.label ?? verdict.given;
        const box = element('div', {class: 'verdict'});
        showVerdict(box, verdict.right, shown.right, shown.why,
          () => openAt(exercise.values, exercise.sort, exercise.step), verdictExtras(exercise, verdict));
        const choices = shown.choices.length
          ? element('ul', {class: 'review-choices'}, ...shown.choices.map(({label}) => element('li', {text: label}))) : null;
        const parts = [tableOf(exercise), extraOf(exercise, 0, verdict.given), choices].filter(Boolean);
        if (TrisExercises.shows(exercise.kind).extra === 'run') running.reveal(exercise.lines.map((l) => Number(l) - 1));
        return element('li', {}, element('p', {class: 'ask', text: shown.question}), ...parts,
          element('p', {text: t.reviewGiven(given)}), box);
      }));
    }

    // A new set of questions, of the kind and mode chosen, from seed, with
    // the options of the set open (its count and sizes) unless given others;
    // none while a set of each learner's own tables waits for the name. Its
    // seed and options are kept while it waits.
    let waiting = null;
    // The name the set's tables were made from, when they are the learner's.
    let tablesName = null;
    function newRound(seed, options = exercises.round ? {count: exercises.round.count, sizes: exercises.round.sizes}
      : waiting?.options ?? {}) {
      unopened = [];
      const kind = kindSelect.value;
      const name = learnerName();
      waiting = exercises.own && !name ? {seed, options} : null;
      tablesName = exercises.own ? name : null;
      exercises.round = kind && waiting === null ? new Round(kind, modeSelect.value, seed, source,
        {...options, tables: exercises.own ? TrisAnswerCode.ownSeed(seed, name) : seed}) : null;
      refusal = null;
      if (exercises.round) for (const opener of openers) opener(exercises.round);
      renderExercise();
    }

    // The Kind list; a set of several kinds, not one of the list's, is
    // offered too while it is chosen, named by its kinds.
    function fillKinds() {
      const kinds = offered(source);
      const chosen = kindSelect.value;
      const choices = kindChoices(t, kinds);
      if (chosen && !choices.some((c) => c.value === chosen)) {
        choices.push({value: chosen, name: TrisExercises.setKindName(t, chosen)});
      }
      kindSelect.replaceChildren(...choices.map(({value, name}) => element('option', {value, text: name})));
      if (chosen) kindSelect.value = chosen;
    }

    // Chooses kind in the Kind list, adding it when it is several kinds.
    function chooseKind(kind) {
      kindSelect.append(element('option', {value: kind}));
      kindSelect.value = kind;
      fillKinds();
    }

    // Opens a set of questions of kind (one kind, 'mixed', or kinds joined
    // by commas, each offered here), in mode, from seed, with options as
    // Round takes them; the link keeps it.
    function open(kind, mode, seed, options = {}) {
      chooseKind(kind);
      modeSelect.value = mode;
      exercises.linked = true;
      newRound(seed, options);
      player.keepStep();
    }

    // The region Lesson, drawn with these forms.
    const lesson = TrisLessonView.attach(player, {questionForm, showVerdict, openAt, toPlayer, nextId: () => ++serial});

    // Opens the set of questions that link, the fields read of the page's
    // link, names: its kind, its mode and its set, each where given, a fresh
    // set where it gives none; or no set, said in the region, when it gives a
    // field the page cannot use. Returns those fields, for the page to say.
    function openFromLink(link) {
      const set = TrisLink.exerciseSet(link, [...kindSelect.options].map((o) => o.value));
      const options = TrisLink.setOptions(link);
      const problems = [...set.problems, ...options.problems];
      if (set.kind !== null) chooseKind(set.kind);
      if (set.mode !== null) modeSelect.value = set.mode;
      exercises.linked = !problems.length && set.seed !== null;
      exercises.own = !problems.length && options.own;
      exercises.askId = !problems.length && options.id;
      ownSwitch.checked = exercises.own;
      $('tris-exercise-id').setAttribute('aria-required', String(exercises.askId));
      if (problems.length) {
        exercises.round = null;
        unopened = problems;
        renderExercise();
      } else {
        newRound(set.seed ?? TrisExercises.newSeed(), {count: options.count ?? undefined, sizes: options.sizes});
      }
      return problems;
    }

    // A link followed while the page is open: the set of questions it names
    // opened, unless it names none or the one open; returns as openFromLink.
    function follow(link) {
      if (!source) return [];
      const set = TrisLink.exerciseSet(link, [...kindSelect.options].map((o) => o.value));
      const options = TrisLink.setOptions(link);
      if (!set.given && !options.given) return [];
      const round = exercises.round;
      if (round && !set.problems.length && !options.problems.length && (set.kind ?? round.kind) === round.kind
        && (set.mode ?? round.mode) === round.mode && set.seed === round.seed
        && (options.count ?? TrisExercises.questionsInTest) === round.count
        && JSON.stringify(options.sizes) === JSON.stringify(round.sizes) && options.own === exercises.own
        && options.id === exercises.askId) {
        exercises.linked = true;
        return [];
      }
      return openFromLink(link);
    }

    // Starts both regions on source: {fresh, sorts, table(random, repeats),
    // run(values, sort), open(values, sort, step), lessonTable}; see
    // exercises.js; with the set of questions that link (the fields read of
    // the page's link) names. Returns the fields of that set that the page
    // cannot use; tells the document, by the event tris-exercises, that
    // the kinds offered are known.
    function start(given, link = TrisLink.read(window.location.hash)) {
      source = given;
      lesson.offer(source);
      fillKinds();
      // The link may name a set of questions, to hand out, and a stop of
      // the lesson.
      const problems = openFromLink(link);
      lesson.start(link);
      document.dispatchEvent(new CustomEvent('tris-exercises'));
      return problems;
    }

    // Another kind or mode keeps the set's seed; "New questions" draws one.
    // Either way the link keeps the set from then on.
    const restart = (seed) => {
      exercises.linked = true;
      newRound(seed);
      player.keepStep();
    };
    const seedKept = () => (exercises.round ? exercises.round.seed : waiting?.seed ?? TrisExercises.newSeed());
    kindSelect.addEventListener('change', () => restart(seedKept()));
    modeSelect.addEventListener('change', () => restart(seedKept()));
    $('tris-exercise-new').addEventListener('click', () => restart(TrisExercises.newSeed()));
    // A set of each learner's own tables starts again on another name, which
    // makes other tables.
    nameField.addEventListener('change', () => {
      if (exercises.own && source && learnerName() !== tablesName) restart(seedKept());
    });
    nameField.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      if (exercises.own && source && learnerName() !== tablesName) restart(seedKept());
    });
    ownSwitch.addEventListener('change', () => {
      exercises.own = ownSwitch.checked;
      if (source) restart(seedKept());
    });
    document.addEventListener('tris-language', (event) => {
      t = event.detail;
      if (source) {
        fillKinds();
        renderExercise(keptOf());
      }
      lesson.language(t);
    });

    // A page of tris-explain's: its one table, by its one sort.
    if ($('tris-steps') && player.replay) {
      const held = player.replay;
      start({
        fresh: false,
        sorts: [held.sort],
        table: () => held.values.slice(),
        run: () => held,
        open: (values, sort, step) => player.go(step),
        lessonTable: held.values,
      });
      window.addEventListener('hashchange', () => {
        follow(TrisLink.read(window.location.hash));
        player.keepStep();
      });
    }
    return {start, follow, open, offered: () => (source ? offered(source) : []),
      graded: (follower) => followers.push(follower), opened: (opener) => openers.push(opener),
      // Whether the page draws fresh tables, and what tells its tables
      // apart from another page's: a page of tris-explain's holds one.
      fresh: () => Boolean(source && source.fresh),
      place: () => (source.fresh ? 'fresh' : `${source.sorts[0]} ${source.lessonTable.join(',')}`),
      // A set of questions made as the region makes them, not opened.
      round: (kind, mode, seed, options) => new Round(kind, mode, seed, source, options)};
  }

  return {attach};
})();
