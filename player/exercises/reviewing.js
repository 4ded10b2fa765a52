// The review's part of the Exercises region: how many kinds are due, or
// that the review is off where the browser keeps nothing; "Review", which
// opens a set of questions on the kinds due, on fresh tables, graded at
// once; and "Forget my answers", which also forgets the Tests' answers.
// Each answer the region grades is kept by the review (review.js), a
// Test's once it is over, and a Test's answers as they are given
// (classset.js). Attached by the player's script, beside the
// region it reads answers from; node can load it too, but it draws into a
// document.
'use strict';

const TrisReviewing = (() => {
  const $ = (id) => document.getElementById(id);

  // Draws the part for player and learn (TrisLearn.attach's), keeping the
  // review on the page's own storage and clock; returns the review.
  function attach(player, learn, storage = TrisReview.pageStorage()) {
    const store = new TrisReview.Store(storage);
    const review = new TrisReview.Review(store, TrisExercises.kinds);
    // A Test's answers, kept as they are given, so that a reload comes
    // back to the question the learner was on.
    const progress = new TrisClassSet.Progress(store);
    learn.opened((round) => {
      if (round.mode === 'test') progress.open(round, learn.place());
    });
    const status = $('tris-review-status');
    const start = $('tris-review-start');
    const forget = $('tris-review-forget');
    let t = player.t;

    // The kinds due that this page can ask.
    const dueHere = () => review.due().filter((kind) => learn.offered().includes(kind));
    // Anything kept: a kind in review or a Test's answers.
    const keptAny = () => review.kept().length > 0 || store.anyKey(['tris-review', 'tris-test:']);

    function render() {
      status.textContent = TrisReview.statusText(t, review, learn.offered());
      start.disabled = dueHere().length === 0;
      forget.disabled = !review.available || !keptAny();
    }

    // A Test says nothing of right or wrong before its end, the schedule
    // included: its answers are kept for the review once it is over.
    let held = {round: null, answers: []};
    learn.graded((exercise, right, round) => {
      if (round.mode === 'test') {
        progress.save(round, learn.place());
        if (held.round !== round) held = {round, answers: []};
        held.answers.push([exercise.kind, right]);
        if (!round.over) return;
        for (const [kind, wasRight] of held.answers) review.graded(kind, wasRight);
        held = {round: null, answers: []};
      } else {
        review.graded(exercise.kind, right);
      }
      render();
    });
    start.addEventListener('click', () => {
      const due = dueHere();
      if (!due.length) return;
      learn.open(due.join(','), 'training', TrisExercises.newSeed());
      render();
      $('tris-exercise').querySelector('input')?.focus();
    });
    forget.addEventListener('click', () => {
      review.forget();
      progress.forget();
      render();
      status.focus();
    });
    document.addEventListener('tris-exercises', render);
    document.addEventListener('tris-language', (event) => {
      t = event.detail;
      render();
    });
    // The review falls due while the page stays open, too.
    window.setInterval(render, 60 * 1000);
    render();
    return review;
  }

  return {attach};
})();
