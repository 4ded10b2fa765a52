// A set of questions made for a class: the link's fields of the set a
// teacher chooses (its kinds, its count of questions, its tables' sizes),
// the question sheet and the answer key printed from its questions, and a
// Test's answers kept on the learner's device, so that a reload in the
// middle of it comes back to the question they were on, with a count of
// the times the set was started there. The questions and their answers
// are the exercises' (exercises.js), read from the library's runs. The
// page loads this file as a script; node the same way.
'use strict';

const TrisClassSet = (() => {

  // The link's fields of the Test a teacher chose: kinds, some of offered
  // (every one of them is "every kind, in turn"); count; sizes, {least,
  // most}; seed; own, whether each learner's tables are made from their
  // name; askId, whether each learner is asked their student number or
  // e-mail. The usual count and sizes are not written.
  const fieldsOf = ({kinds, count, sizes, seed, own = false, askId = false}, offered) => {
    const chosen = offered.filter((kind) => kinds.includes(kind));
    if (!chosen.length) throw new Error('a set needs a kind');
    const exercise = chosen.length === offered.length && offered.length > 1 ? 'mixed' : chosen.join(',');
    const whole = sizes.least === TrisExercises.tableSizes.least && sizes.most === TrisExercises.tableSizes.most;
    return {exercise, mode: 'test', set: seed, ...(count !== TrisExercises.questionsInTest && {count}),
      ...(!whole && {sizes: TrisLink.sizesText(sizes)}), ...(own && {own: '1'}), ...(askId && {id: '1'})};
  };

  // What a set of the teacher's choosing would be refused for, as the
  // link's fields are: [{field, text}], empty when it can be made.
  const problemsOf = ({kinds, count, sizes}) => [
    ...(kinds.length ? [] : [{field: 'exercise', text: ''}]),
    ...(TrisLink.count(String(count)) === null ? [{field: 'count', text: String(count)}] : []),
    ...(TrisLink.sizes(`${sizes.least}-${sizes.most}`) === null ? [{field: 'sizes', text: `${sizes.least}-${sizes.most}`}] : []),
  ];

  // The questions of round, a Test, as a sheet prints them, in the texts
  // t: each {number, question, values, tags, head, lines, code, choices,
  // right, why}: lines, what the question shows besides its table (the
  // calls so far, the table after each write of the bars), under head, its
  // heading, if any; code, for a mistake's run to step through, which is
  // the page's: on paper, the lines of its code, numbered from 1 for the
  // line to be named, as they are indented; choices, the labels of an
  // exercise of choices.
  const sheetOf = (t, round) => round.set.map((ex, k) => {
    const shown = TrisExercises.texts(t, ex);
    const shows = TrisExercises.shows(ex.kind);
    const [head, lines, code] = {
      calls: () => [t.callsSoFar, ex.calls, []],
      bars: () => [null, ex.frames.map((frame, w) => t.sheetFrame(w, frame.table.join(' '))), []],
      run: () => [t.sheetRunOnPage, [], ex.code.map((line) => line.text)],
    }[shows.extra]?.() ?? [null, [], []];
    return {number: k + 1, question: shown.question, values: shows.table ? ex.values : [],
      tags: ex.tags, head, lines, code, choices: shown.choices.map((c) => c.label), right: shown.right, why: shown.why};
  });

  // A Test's answers on this device, kept in store (review.js's Store) under
  // the set's own key: {answers, starts}. place tells the page's tables
  // apart (a page of tris-explain's holds one): the same set on another
  // table is another Test; and so is a set of each learner's own tables
  // under another name, whose tables differ.
  const prefix = 'tris-test:';
  const keyOf = (round, place) => prefix + JSON.stringify([place, round.kind, round.seed, round.tables ?? round.seed,
    round.count, round.sizes ? TrisLink.sizesText(round.sizes) : null]);
  const mostAnswerLength = 400;

  class Progress {
    constructor(store) {
      this.store = store;
    }

    // The record kept for round, or null where none is well formed.
    read(round, place) {
      const r = this.store.read(keyOf(round, place));
      if (!r || r.version !== 1 || !Array.isArray(r.answers) || r.answers.length > round.length
        || !r.answers.every((a) => typeof a === 'string' && a.length <= mostAnswerLength)
        || !Number.isSafeInteger(r.starts) || r.starts < 1) return null;
      return {answers: r.answers, starts: r.starts};
    }

    // Opens round, a Test just made: a Test of this set left unfinished on
    // this device is taken up again, its answers given anew in order (up to
    // the first that is refused, which a corrupt record may hold); any
    // other is a new start, counted. Sets round.starts, the starts so far.
    open(round, place) {
      const kept = this.read(round, place);
      if (kept && kept.answers.length < round.length) {
        for (const text of kept.answers) {
          const verdict = round.check(text);
          if (!verdict || verdict.refused) break;
        }
        round.starts = kept.starts;
      } else {
        round.starts = (kept ? kept.starts : 0) + 1;
      }
      this.save(round, place);
    }

    // Keeps round's answers so far.
    save(round, place) {
      this.store.write(keyOf(round, place), {version: 1, answers: round.answers.map((a) => a.text), starts: round.starts});
    }

    // Every Test's answers off the device.
    forget() {
      this.store.removeAll(prefix);
    }
  }

  return {fieldsOf, problemsOf, sheetOf, Progress, keyOf};
})();
