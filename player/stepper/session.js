// A learner's predictions over one replay: which choice is asked and when,
// the verdict on an answer, the score, and every text they show. The
// answers are the library's, from the replay's choice(k); nothing here
// compares values. No page is needed: node loads this file as
// the page does, a script after the replay's.
'use strict';

const TrisSession = (() => {
  class Session {
    // Predictions over replay, whose choice(k) tells what step k decided.
    constructor(replay) {
      this.replay = replay;
      this.reset();
    }

    reset() {
      this.asking = -1;
      this.verdict = null;
      this.answered = new Set();
      this.score = {right: 0, of: 0};
    }

    // The step, after from and up to target, whose choice is to be asked
    // before it is shown: the first one not yet answered; -1 if none.
    questionBefore(from, target) {
      for (let k = from + 1; k <= target; ++k) {
        if (this.replay.choice(k) && !this.answered.has(k)) return k;
      }
      return -1;
    }

    // Whether step is the one shown while a choice is asked: the step just
    // before the choice's own.
    askedAt(step) {
      return this.asking >= 0 && this.asking - 1 === step;
    }

    // What "Next step" does from step, toward target (the step "Step by"
    // names), when predicting or not: {ask: k} to show step k - 1 and ask
    // the choice of step k, {go: target} to show it, or {again: true} when
    // a question is open, to ask it again.
    forward(step, target, predicting) {
      if (this.asking >= 0) return {again: true};
      const k = predicting ? this.questionBefore(step, target) : -1;
      return k < 0 ? {go: target} : {ask: k};
    }

    ask(k) {
      this.asking = k;
      this.verdict = null;
    }

    // Drops the question asked, and the verdict unless keepVerdict.
    drop(keepVerdict = false) {
      this.asking = -1;
      if (!keepVerdict) this.verdict = null;
    }

    // The choice being asked, or null.
    asked() {
      return this.asking >= 0 ? this.replay.choice(this.asking) : null;
    }

    // Scores given ('left' or 'right', 'moves' or 'stays') against what the
    // library did at the step asked, which is returned; -1 if none was.
    answer(given) {
      const k = this.asking;
      if (k < 0) return -1;
      const choice = this.replay.choice(k);
      const right = given === choice.answer;
      this.answered.add(k);
      this.score.of += 1;
      if (right) this.score.right += 1;
      this.asking = -1;
      this.verdict = {right, choice};
      return k;
    }

    // What the box shows, in the texts t: the question, the value on each
    // answer, the verdict, the score.
    texts(t) {
      const asked = this.asked();
      return {
        // The question stays beside its verdict.
        question: asked ? question(t, asked) : this.verdict ? question(t, this.verdict.choice) : '',
        values: asked ? (asked.kind === 'heads' ? {left: asked.named[0], right: asked.named[1]} : {}) : {},
        verdict: this.verdict ? verdict(t, this.verdict.choice, this.verdict.right) : '',
        // Nothing said of a score before the first answer.
        score: this.score.of ? t.score(this.score.right, this.score.of) : '',
      };
    }
  }

  // The values are named with their letters, where equal values are told
  // apart.
  const question = (t, c) => (c.kind === 'heads' ? t.askHeads(c.i) : t.askKey(c.j, c.named[0], c.named[1]));

  // "Right." or "Not this time.", what the library did, and the rule when
  // the answer was wrong.
  const verdict = (t, c, right) => {
    const took = c.kind === 'heads'
      ? t.tookHeads(c.answer === 'left', c.named[c.answer === 'left' ? 0 : 1])
      : t.tookKey(c.answer === 'moves', c.j);
    const rule = c.kind === 'heads' ? (c.answer === 'left' ? t.ruleLeft : t.ruleRight)
      : c.answer === 'moves' ? t.ruleMoves : t.ruleStays;
    return `${right ? t.predictRight : t.predictWrong} ${took}${right ? '' : ` ${rule}`}`;
  };

  // The longest questions and verdicts that the choices of replay can show,
  // for the box to keep room for: a few of each, longest first.
  const longestTexts = (t, replay) => {
    const choices = replay.states.map((s) => s.choice).filter(Boolean);
    const longest = (texts) => texts.sort((a, b) => b.length - a.length).slice(0, 4);
    return {
      questions: longest(choices.map((c) => question(t, c))),
      verdicts: longest(choices.map((c) => verdict(t, c, false))
        .concat(choices.map((c) => verdict(t, {...c, answer: c.kind === 'heads'
          ? (c.answer === 'left' ? 'right' : 'left') : (c.answer === 'moves' ? 'stays' : 'moves')}, false)))),
    };
  };

  return {Session, question, verdict, longestTexts};
})();
