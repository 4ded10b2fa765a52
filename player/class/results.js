// The answer code, in the region Exercises, and the region "Class results"
// below the others. A learner's code is shown at the end of a Test, and on
// demand in Training, once they typed their name; "Copy" copies it. A
// teacher pastes many codes, or opens a file of them, and the region grades
// them again (classresults.js), on the page's own source of tables, and
// draws the table of the class, which "Download CSV" saves. Codes and names
// are only ever put in the page as text; nothing is kept or sent. Attached
// by the player's script; node can load it too, but it draws into a
// document.
'use strict';

const TrisResults = (() => {
  const $ = (id) => document.getElementById(id);

  // Draws both for player and exercises (a TrisExercises.Linked), on the
  // source of tables that the exercises announce with each set.
  function attach(player, exercises) {
    let t = player.t;
    let source = null;
    const {element} = TrisDom;
    const cell = (tag, text, attributes = {}) => element(tag, {...attributes, text});

    // The learner's code.
    const nameField = $('tris-exercise-name');
    const idField = $('tris-exercise-id');
    const show = $('tris-answer-code-show');
    const box = $('tris-answer-code');
    const note = $('tris-answer-code-note');
    const codeText = $('tris-answer-code-text');
    const copy = $('tris-answer-code-copy');
    const said = $('tris-answer-code-said');
    const reviewCode = $('tris-review-code');
    let asked = false;
    let shownRound = null;
    let wasOver = false;

    // The code of the set as it stands, or '' without a name or a set, or
    // without the identifier a set asks for.
    const currentCode = () => {
      const name = TrisAnswerCode.normalName(nameField.value);
      const id = TrisAnswerCode.normalId(idField.value);
      const round = exercises.round;
      return name && (id || !exercises.askId) && round && source
        ? TrisClassResults.codeOfRound(round, source, exercises.own, name, id) : '';
    };
    function renderCode() {
      const round = exercises.round;
      if (round !== shownRound) {
        shownRound = round;
        asked = false;
        said.textContent = '';
      }
      const training = Boolean(round) && round.mode === 'training';
      const over = Boolean(round) && round.over;
      show.hidden = !training;
      show.setAttribute('aria-expanded', String(training && asked));
      box.hidden = !(over || (training && asked));
      const code = box.hidden && !over ? '' : currentCode();
      const needs = TrisAnswerCode.normalName(nameField.value) ? t.answerCodeNeedsId : t.answerCodeNeedsName;
      note.textContent = code ? t.answerCodeNote : needs;
      codeText.textContent = code;
      codeText.hidden = !code;
      copy.hidden = !code;
      reviewCode.textContent = over ? (code ? t.reviewCode(code) : needs) : '';
      // A Test just ended: the learner is taken to their code, or to what it
      // lacks.
      if (over && !wasOver) (code ? copy : TrisAnswerCode.normalName(nameField.value) ? idField : nameField).focus();
      wasOver = over;
    }

    show.addEventListener('click', () => {
      asked = !asked;
      said.textContent = '';
      renderCode();
      if (asked && !currentCode()) (TrisAnswerCode.normalName(nameField.value) ? idField : nameField).focus();
    });
    for (const field of [nameField, idField]) {
      field.addEventListener('input', () => {
        said.textContent = '';
        renderCode();
      });
    }
    copy.addEventListener('click', async () => {
      const code = codeText.textContent;
      try {
        await navigator.clipboard.writeText(code);
        said.textContent = t.copied;
      } catch {
        // No clipboard for the page: the code selected, for the learner to
        // copy.
        const range = document.createRange();
        range.selectNodeContents(codeText);
        window.getSelection().removeAllRanges();
        window.getSelection().addRange(range);
        said.textContent = t.copyFailed;
      }
    });

    // The class's results.
    const open = $('tris-results-open');
    const body = $('tris-results-body');
    const form = $('tris-results-form');
    const paste = $('tris-results-paste');
    const file = $('tris-results-file');
    const message = $('tris-results-message');
    const progress = $('tris-results-progress');
    const out = $('tris-results-out');
    // The most a file of codes may weigh, in MB: a class's codes weigh a few
    // kB.
    const fileMost = 4;
    // What was graded last, to draw again in another language.
    let graded = null;
    // Each grading's number: one started makes those before it stop.
    let grading = 0;

    open.addEventListener('click', () => {
      body.hidden = !body.hidden;
      open.setAttribute('aria-expanded', String(!body.hidden));
      if (!body.hidden) paste.focus();
    });

    // Reads and grades text, the codes, a time-slice at a time so that the
    // page answers while thousands are graded, saying how far it got.
    async function grade(text) {
      const mine = ++grading;
      message.textContent = '';
      progress.textContent = '';
      if (!source) return;
      const {codes, cut} = TrisClassResults.linesOf(text);
      if (!codes.length) {
        out.hidden = true;
        message.textContent = t.resultsEmpty;
        return;
      }
      // Gives the page back once a slice of 50 ms is used, saying how many
      // codes of all were read and graded (each counts twice), done of
      // them, or nothing where done is null; false once another grading
      // started.
      let slice = performance.now();
      const pause = async (done) => {
        if (performance.now() - slice < 50) return true;
        progress.textContent = done === null ? '' : t.resultsProgress(Math.floor(done / 2), codes.length);
        await new Promise((resume) => setTimeout(resume));
        slice = performance.now();
        return mine === grading;
      };
      const read = [];
      for (const entry of codes) {
        read.push(...TrisClassResults.readAll([entry], source));
        if (!(await pause(read.length))) return;
      }
      const set = TrisClassResults.commonestSet(read);
      const exercises = set ? TrisClassResults.exercisesOf(set, source) : null;
      const done = [];
      for (const entry of read) {
        done.push(set ? TrisClassResults.gradeOne(entry, set, exercises) : entry);
        if (!(await pause(read.length + done.length))) return;
      }
      graded = {done, set, cut, named: false};
      progress.textContent = '';
      renderResults();
      // Then the class's mistakes, named one wrong answer at a time (each
      // runs the mistakes on the learner's question), the table drawn again
      // with them.
      if (!(source.mistakes ?? []).length) return;
      const wrong = TrisClassResults.wrongAnswers(graded.table);
      const naming = graded;
      $('tris-results-mistakes-note').textContent = t.resultsNaming;
      for (const answer of wrong) {
        TrisClassResults.mistakeOf(answer);
        if (!(await pause(null))) return;
      }
      naming.named = true;
      renderResults();
    }

    const rule = $('tris-results-rule');

    function renderResults() {
      if (!graded) return;
      const table = TrisClassResults.tabulate(graded.done, graded.set, t.lang, rule.value);
      graded.table = table;
      out.hidden = false;
      const counted = t.resultsCounted(table.learners.length, table.refused.length);
      $('tris-results-set').textContent = table.set
        ? `${t.resultsSet(TrisClassResults.setText(t, table.set))} ${counted}` : t.resultsNone;
      message.textContent = graded.cut ? t.resultsCut(graded.cut) : '';
      const rows = TrisClassResults.rowsOf(t, table, graded.named);
      const head = element('tr', {}, ...rows[0].map((text) => cell('th', text, {scope: 'col'})));
      const learnersTable = $('tris-results-table');
      learnersTable.tHead.replaceChildren(head);
      // The columns before the questions: the name, the identifier, the
      // total, the attempt and which counted, the starts, each where shown.
      const columns = TrisClassResults.columnsOf(table);
      const before = 2 + (columns.ids ? 1 : 0) + (columns.attempts ? 2 : 0) + (columns.started ? 1 : 0);
      const attempts = TrisClassResults.attemptRows(table);
      learnersTable.tBodies[0].replaceChildren(...rows.slice(1).map((row, r) => {
        const {learner, attempt, k} = attempts[r];
        const tr = element('tr', learner.attempts.length > 1 ? {class: k === learner.counted ? 'counted' : 'not-counted'} : {});
        tr.append(cell('th', row[0], {scope: 'row'}), ...row.slice(1, before).map((text) => cell('td', text)),
          ...row.slice(before).map((text, q) => cell('td', text, attempt.answers[q] ? {class: attempt.answers[q].right ? 'right'
            : 'wrong'} : {})));
        return tr;
      }));
      // Each question's wrong answers: the commonest alone until the
      // class's mistakes are named, then each with the mistake that gives
      // it.
      const mistakes = graded.named ? TrisClassResults.classMistakes(table, source.mistakes) : null;
      $('tris-results-questions').tBodies[0].replaceChildren(...table.byQuestion.map((q, k) => {
        const tr = element('tr');
        const wrongs = mistakes ? mistakes.byQuestion[k] : q.wrong ? [{...q.wrong, mistake: null}] : [];
        const said = (w) => (w.given === null ? t.resultsWrongOwn(w.mistake && t.mistakeName(w.mistake), w.count)
          : t.resultsWrong(TrisClassResults.answerText(t, w.exercise, w.given), w.count, w.mistake && t.mistakeName(w.mistake)));
        tr.append(cell('th', t.questionNumber(k + 1), {scope: 'row'}), cell('td', t.resultsShare(q.right, q.answered)),
          wrongs.length ? element('td', {}, element('ul', {class: 'results-wrongs'}, ...wrongs.map((w) => cell('li', said(w)))))
            : cell('td', t.resultsNoWrong));
        return tr;
      }));
      renderMistakes(table, mistakes);
      $('tris-results-downloads').hidden = !table.learners.length;
      $('tris-results-without-id').textContent = t.resultsWithoutId(TrisClassResults.identified(table).without);
      $('tris-results-refused-box').hidden = !table.refused.length;
      $('tris-results-refused').replaceChildren(...table.refused.map((r) =>
        cell('li', t.resultsLine(r.line, TrisClassResults.refusalText(t, r)))));
    }
    rule.addEventListener('change', renderResults);

    // The class's mistakes, each with the learners who made it and where,
    // and "See the mistake": its run beside the library's, where it first
    // departs, on the table of the first learner's answer it gave. Hidden on
    // a page that runs no mistake.
    let serial = 0;
    function renderMistakes(table, mistakes) {
      const box = $('tris-results-mistakes-box');
      box.hidden = !(source.mistakes ?? []).length;
      const body = $('tris-results-mistakes').tBodies[0];
      const note = $('tris-results-mistakes-note');
      const shown = $('tris-results-mistake-view');
      shown.replaceChildren();
      if (!mistakes) {
        body.replaceChildren();
        return;
      }
      note.textContent = mistakes.ranked.length ? t.resultsMistakesLead : t.resultsNoMistake;
      $('tris-results-mistakes').hidden = !mistakes.ranked.length;
      const m = TrisMistakes.textsOf(t);
      body.replaceChildren(...mistakes.ranked.map((made) => {
        const see = element('button', {type: 'button', class: 'see-mistake-button', 'aria-expanded': 'false',
          'aria-controls': 'tris-results-mistake-view', text: m.seeMistake});
        see.addEventListener('click', () => {
          const open = see.getAttribute('aria-expanded') !== 'true';
          for (const other of body.querySelectorAll('.see-mistake-button')) other.setAttribute('aria-expanded', 'false');
          shown.replaceChildren();
          if (!open) return;
          see.setAttribute('aria-expanded', 'true');
          const {exercise} = made.example;
          const entry = source.mistakes.find((e) => e.name === made.mistake);
          const library = source.run(exercise.values, exercise.sort);
          const theirs = source.mistakeRun(exercise.values, made.mistake);
          const step = theirs ? TrisMistakes.departure(library, theirs) : null;
          const last = Math.min(library.states.length, theirs ? theirs.states.length : 0) - 1;
          shown.append(element('h4', {text: t.mistakeName(made.mistake)}),
            element('p', {class: 'note', text: t.sheetTable(exercise.values.join(' '))}),
            TrisMistakeView.compare(`tris-results-compare-${++serial}`, t, library, theirs, entry, Math.min(step ?? 0, last), 'h5'));
        });
        const tr = element('tr');
        tr.append(cell('th', t.mistakeName(made.mistake), {scope: 'row'}),
          cell('td', t.resultsMistakeCount(made.learners, table.learners.length)), cell('td', made.questions.join(', ')),
          element('td', {}, see));
        return tr;
      }));
    }

    form.addEventListener('submit', (event) => {
      event.preventDefault();
      grade(paste.value);
    });
    paste.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || !(event.ctrlKey || event.metaKey)) return;
      event.preventDefault();
      grade(paste.value);
    });
    file.addEventListener('change', async () => {
      const chosen = file.files[0];
      if (!chosen) return;
      if (chosen.size > fileMost * 1024 * 1024) {
        message.textContent = t.resultsFileTooBig(fileMost);
        return;
      }
      paste.value = await chosen.text();
      grade(paste.value);
    });
    // The files of the table: its own CSV, and one for each gradebook.
    const files = {
      csv: {file: () => t.resultsCsvFile, text: (table) => TrisClassResults.csv(t, table)},
      moodle: {file: () => t.exportFile('moodle'), text: (table) => TrisClassResults.moodleCsv(t, table)},
      canvas: {file: () => t.exportFile('canvas'),
        text: (table) => TrisClassResults.canvasCsv(t, table, t.exportAssignment(table.set.seed))},
      sheet: {file: () => t.exportFile(t.lang === 'fr' ? 'tableur' : 'spreadsheet'),
        text: (table) => TrisClassResults.sheetCsv(t, table)},
    };
    for (const [what, {file: name, text}] of Object.entries(files)) {
      $(`tris-results-${what}`).addEventListener('click', () => {
        if (!graded?.table) return;
        const url = URL.createObjectURL(new Blob([text(graded.table)], {type: 'text/csv;charset=utf-8'}));
        const a = cell('a', '', {href: url, download: name()});
        document.body.append(a);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(url), 1000);
      });
    }

    document.addEventListener('tris-round', (event) => {
      source = event.detail.source;
      renderCode();
    });
    document.addEventListener('tris-language', (event) => {
      t = event.detail;
      renderCode();
      renderResults();
    });
    return {grade};
  }

  return {attach};
})();
