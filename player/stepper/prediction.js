// What the region "Your prediction" shows, apart from the page: whether it
// is shown, the question, the verdict and the score, and for each answer
// button whether this sort has it, whether it can be pressed and the value
// it names. Worked out from the session of predictions (session.js) and its
// replay. No page is needed: node loads this file as the page
// does, a script before the player's.
'use strict';

const TrisPrediction = (() => {
  // Which sort each answer belongs to.
  const answers = {left: 'heads', right: 'heads', moves: 'key', stays: 'key'};

  // The prediction's region for session (or null before any replay), in
  // the texts t, predicting or not: {hidden, question, verdict, score,
  // answers: {answer: {hidden, disabled, value}}} for each answer's name.
  const shown = (session, t, predicting) => {
    const texts = session ? session.texts(t) : {question: '', values: {}, verdict: '', score: t.score(0, 0)};
    const kind = !session || session.replay.sort === 'merge' ? 'heads' : 'key';
    const asked = Boolean(session && session.asked());
    return {
      hidden: !predicting,
      question: texts.question,
      verdict: texts.verdict,
      score: texts.score,
      answers: Object.fromEntries(Object.entries(answers).map(([answer, of]) => [answer,
        {hidden: of !== kind, disabled: !asked, value: texts.values[answer] ?? ''}])),
    };
  };

  return {shown};
})();
