// The region Lesson, below the player, and the lesson's stop in the
// player, beside its step: it draws the stops that the lesson (lesson.js)
// makes, grades the learner's answers to their questions, and sets the
// player at the step of each stop. Attached by learn.js, whose forms of a
// question and a verdict it draws its questions with.
'use strict';

const TrisLessonView = (() => {
  const $ = (id) => document.getElementById(id);
  const {grade, refusalText} = TrisExercises;

  // Draws the region for player, with the forms of learn.js: {questionForm,
  // showVerdict, openAt, toPlayer, nextId}, nextId() the next number of an
  // element's id of either region. Returns {offer, start, language}.
  function attach(player, {questionForm, showVerdict, openAt, toPlayer, nextId}) {
    const {element} = TrisDom;
    let source = null;
    let t = player.t;


    // The lesson: its stops over the table it runs on, by the sort chosen;
    // at, the stop shown, -1 before the lesson starts; mine, the table, sort
    // and step the learner had before the lesson changed them, or null.
    const lessonSort = $('tris-lesson-sort');
    let lesson = null;
    let mine = null;
    const same = (a, b) => a.join(' ') === b.join(' ');
    const titleOf = (id) => t[`lessonTitle${id[0].toUpperCase()}${id.slice(1)}`];

    // The stops over the learner's table where it has every stop that the
    // lesson's own table has; else over the lesson's table, saying what the
    // learner's lacks.
    function loadLesson() {
      const sort = lessonSort.value;
      const run = source.fresh ? source.run : null;
      const shown = player.replay;
      let values = source.lessonTable;
      const stopsOn = (table) => TrisLesson.stops(source.run(table, sort), run, TrisMistakes.runsOf(source, table, sort));
      let stops = stopsOn(values);
      let lacked = [];
      if (source.fresh && shown && !same(shown.values, values)) {
        const yours = stopsOn(shown.values);
        lacked = TrisLesson.lacking(stops, yours);
        if (!lacked.length) [values, stops] = [shown.values, yours];
      }
      lesson = {values, sort, stops, lacked, yours: shown ? shown.values : values, at: -1};
      renderLead();
      renderStop();
    }

    function renderLead() {
      const {values, lacked, yours} = lesson;
      const text = !source.fresh ? t.lessonLead(values.length ? values.join(' ') : t.checkNoValues)
        : lacked.length ? t.lessonLeadOther(values.join(' '), yours.length ? yours.join(' ') : t.checkNoValues, lacked.map((id) => t.quote(titleOf(id))).join(', '))
          : t.lessonLeadYours(values.join(' '));
      $('tris-lesson-lead').textContent = text;
    }

    // Whether the player shows the stop's own step, on its table.
    const atStop = (stop) => Boolean(player.replay) && player.replay.sort === stop.replay.sort
      && same(player.replay.values, stop.values) && player.step === stop.step;

    // The stop's idea in the sentence's place while the player is at its
    // step; the step's sentence again at any other.
    function showInPlace() {
      const stop = lesson && lesson.at >= 0 ? lesson.stops[lesson.at] : null;
      const here = Boolean(stop) && atStop(stop);
      $('tris-stop').hidden = !here;
      $('tris-sentence').hidden = here;
      if (here) keepStopRoom();
    }
    player.stopShownAt = (k) => Boolean(lesson) && lesson.at >= 0 && atStop(lesson.stops[lesson.at]) && k === player.step;

    // The room of the lesson's longest stop, kept at every stop, so that
    // "Previous stop" and "Next stop" below it do not move from one to the
    // next: measured on a copy, which no screen reader hears, once for a
    // lesson, a language and a width.
    let stopRoom = '';
    function keepStopRoom() {
      const box = $('tris-stop');
      const key = `${lesson.sort} ${lesson.values.join(' ')} ${t.lang} ${box.parentElement.getBoundingClientRect().width}`;
      if (stopRoom === key) return;
      stopRoom = key;
      box.style.minHeight = '';
      const probe = box.cloneNode(true);
      for (const e of [probe, ...probe.querySelectorAll('[id]')]) e.removeAttribute('id');
      probe.removeAttribute('aria-live');
      probe.setAttribute('aria-hidden', 'true');
      Object.assign(probe.style, {position: 'absolute', visibility: 'hidden', width: `${box.getBoundingClientRect().width}px`});
      box.after(probe);
      const [title, body] = [box.querySelector('#tris-stop-title'), box.querySelector('#tris-stop-body')]
        .map((e) => probe.children[[...box.children].indexOf(e)]);
      let height = 0;
      for (const stop of lesson.stops) {
        const said = TrisLesson.text(t, stop);
        title.textContent = said.title;
        body.textContent = said.body;
        height = Math.max(height, probe.getBoundingClientRect().height);
      }
      probe.remove();
      box.style.minHeight = `${Math.ceil(height)}px`;
    }

    function renderStop() {
      const {stops, at} = lesson;
      $('tris-lesson-position').textContent = at < 0 ? '' : t.stopOf(at + 1, stops.length);
      $('tris-lesson-previous').setAttribute('aria-disabled', String(at <= 0));
      $('tris-lesson-next').setAttribute('aria-disabled', String(at >= stops.length - 1));
      $('tris-lesson-end').textContent = mine ? t.backToMine : t.endLesson;
      $('tris-stop-work').hidden = at < 0;
      player.lessonStop = at < 0 ? null : TrisLesson.linkOf(lesson.sort, stops[at]);
      showInPlace();
      const holder = $('tris-stop-question');
      if (at < 0) {
        holder.replaceChildren();
        $('tris-stop-work').querySelector('.see-mistake')?.remove();
        return;
      }
      const stop = stops[at];
      const said = TrisLesson.text(t, stop);
      $('tris-stop-title').textContent = said.title;
      $('tris-stop-body').textContent = said.body;
      showMistakeButton(stop);
      if (!stop.question) {
        holder.replaceChildren();
        return;
      }
      const q = stop.question;
      const choices = (q.choices ?? []).map((value) => ({value, label: TrisLesson.choiceLabel(t, stop, value)}));
      holder.replaceChildren(questionForm({ask: said.ask, choices}, (given, {message, verdict, form}) => {
        const result = grade(q, given);
        if (result.refused) {
          message.textContent = refusalText(t, result);
          return;
        }
        const right = choices.find((c) => c.value === q.right)?.label ?? q.right;
        showVerdict(verdict, result.right, right, said.why, () => openAt(stop.values, stop.replay.sort, q.show),
          {said: result.mistake ? [TrisMistakes.namedText(t, result.mistake)] : []});
        for (const control of form.querySelectorAll('input, button[type="submit"]')) control.disabled = true;
        verdict.querySelector('.show-step').focus();
      }));
    }

    // "See the mistake", at a stop that shows one: the mistake's run beside
    // the sort's at the step where it first departs, shown and hidden, above
    // the stop's question.
    function showMistakeButton(stop) {
      $('tris-stop-work').querySelector('.see-mistake')?.remove();
      if (!stop.mistake) return;
      const m = TrisMistakes.textsOf(t);
      const mistake = source.mistakes.find((entry) => entry.name === stop.mistake.name);
      const id = `tris-see-mistake-${nextId()}`;
      const button = element('button', {type: 'button', class: 'see-mistake-button', 'aria-expanded': 'false',
        'aria-controls': id, text: m.seeMistake});
      const box = element('div', {id, hidden: ''});
      // What the button shows, said once it shows it.
      const said = element('p', {class: 'visually-hidden', role: 'status'});
      button.addEventListener('click', () => {
        const open = box.hidden;
        box.hidden = !open;
        button.setAttribute('aria-expanded', String(open));
        if (open && !box.firstChild) box.append(TrisMistakeView.compare(`tris-compare-${nextId()}`, t, stop.replay, stop.mistake.replay, mistake, stop.mistake.step, 'h3'));
        said.textContent = open ? m.mistakeShown(stop.mistake.name, stop.mistake.step) : '';
      });
      $('tris-stop-question').before(element('div', {class: 'see-mistake'}, button, said, box));
    }

    // Shows stop at, its table and its step in the player; the learner's
    // own table, sort and step kept first, when the lesson changes them.
    function openStop(at, scroll = true) {
      const stop = lesson.stops[at];
      const shown = player.replay;
      if (!mine && shown && (shown.sort !== stop.replay.sort || !same(shown.values, stop.values))) {
        mine = {values: shown.values, sort: shown.sort, step: player.step};
      }
      lesson.at = at;
      source.open(stop.values, stop.replay.sort, stop.step);
      if (stop.asked !== null) player.showAsked(stop.asked);
      renderStop();
      player.keepStep();
      if (scroll) toPlayer();
    }

    function goStop(direction) {
      const next = lesson.at + direction;
      if (lesson.at < 0 || next < 0 || next >= lesson.stops.length) return;
      openStop(next);
    }

    // Ends the lesson: the learner's table, sort and step back, if it
    // changed them, and the link with them.
    function endLesson() {
      const back = mine;
      mine = null;
      lesson.at = -1;
      if (back) source.open(back.values, back.sort, back.step);
      loadLesson();
      player.keepStep();
      toPlayer();
      player.buttons.next.focus({preventScroll: true});
    }

    // The stop a link names, "merge.equal", opened where the lesson has it.
    function openFromLinkStop(text) {
      const [sort] = String(text ?? '').split('.');
      if (![...lessonSort.options].some((o) => o.value === sort && !o.disabled)) return;
      lessonSort.value = sort;
      loadLesson();
      const at = TrisLesson.fromLink(text, sort, lesson.stops);
      if (at >= 0) openStop(at, false);
    }

    lessonSort.addEventListener('change', () => {
      if (lesson.at >= 0) endLesson();
      else loadLesson();
    });
    $('tris-lesson-start').addEventListener('click', () => {
      if (lesson.at >= 0 && !mine) loadLesson();
      if (lesson.stops.length) openStop(0);
      $('tris-lesson-next').focus({preventScroll: true});
    });
    $('tris-lesson-next').addEventListener('click', () => goStop(1));
    $('tris-lesson-previous').addEventListener('click', () => goStop(-1));
    $('tris-lesson-end').addEventListener('click', endLesson);
    // Another table shown: the lesson, not started, is made for it; started,
    // its stop's idea shows only at its step.
    document.addEventListener('tris-loaded', () => {
      if (source && lesson && lesson.at < 0) loadLesson();
    });
    document.addEventListener('tris-step', () => {
      if (lesson) showInPlace();
    });

    return {
      // The sorts the page offers, source's (see learn.js), the Sort list's
      // own.
      offer(given) {
        source = given;
        for (const option of lessonSort.options) {
          option.hidden = !source.sorts.includes(option.value);
          option.disabled = option.hidden;
        }
        if (!source.sorts.includes(lessonSort.value)) lessonSort.value = source.sorts[0];
      },
      // The lesson made for the table shown, by its sort, and the stop that
      // link names, if any, opened.
      start(link) {
        if (player.replay && source.sorts.includes(player.replay.sort)) lessonSort.value = player.replay.sort;
        loadLesson();
        if (link.lesson) openFromLinkStop(link.lesson);
      },
      // The region drawn again in the language of texts, once started.
      language(texts) {
        t = texts;
        if (!source) return;
        renderLead();
        renderStop();
      },
    };
  }

  return {attach};
})();
