// A guided lesson over one table: stops, each at the step of the replay
// (replay.js) that shows one idea of the sort, found in the library's own
// steps, and some ending in a question whose answer is read from the run,
// graded as an exercise is (exercises.js). A stop whose step this table
// never reaches (equal heads, on a table without equal values) is left
// out. No page is needed: node loads this file as a module, and the pages
// as a script.
'use strict';

const TrisLesson = (() => {
  const M = typeof TrisMistakes === 'object' ? TrisMistakes : require('./mistakes.js');
  const firstStep = (replay, test) => replay.states.findIndex((s, k) => test(s, k));
  const last = (replay) => replay.states.length - 1;

  // Each stop: where it is (a step, or -1 when this table has none), and
  // its question, if it asks one: {answer, choices?, right, show}, show the
  // step that answers it. run(values, sort) runs the library on another
  // table, or is null where the page cannot.
  const merge = [
    {id: 'split', at: (r) => firstStep(r, (s) => s.event === 'rangeStarted' && s.calls.at(-1).size - s.calls.at(-1).first >= 2),
      question: (r) => ({answer: {type: 'number'}, right: String(r.states.filter((s) => s.event === 'rangeStarted').length),
        show: last(r)})},
    {id: 'base', at: (r) => firstStep(r, (s) => s.event === 'rangeStarted' && s.calls.at(-1).size - s.calls.at(-1).first === 1)},
    {id: 'copy', at: (r) => firstStep(r, (s) => s.event === 'traceLine' && s.merge && s.merge.ag && s.merge.ag.length > 0)},
    {id: 'rule', at: (r) => firstStep(r, (s, k) => k > 0 && s.choice && s.choice.left !== s.choice.right) - 1,
      question: (r, at) => {
        const c = r.states[at + 1].choice;
        return {answer: {type: 'choice'}, choices: ['left', 'right'], right: c.answer, show: at + 1, heads: c};
      }},
    {id: 'equal', at: (r) => firstStep(r, (s, k) => k > 0 && s.choice && s.choice.kind === 'heads' &&
        s.choice.left === s.choice.right) - 1,
      question: (r, at) => {
        const before = r.states[at].merge;
        const c = r.states[at + 1].choice;
        const tags = [before.agTags[before.indg], before.adTags[before.indd]];
        return {answer: {type: 'choice'}, choices: tags, right: r.states[at + 1].tags[c.i], show: at + 1, value: c.left, tags};
      }},
    {id: 'postOrder', at: (r) => firstStep(r, (s) => s.event === 'traceLine' && r.traceLines[s.trace - 1] === 'Sous Tri fusion'),
      question: (r) => ({answer: {type: 'number'}, right: String(r.totals.traceLines), show: last(r)})},
    {id: 'cost', at: (r) => r.states.findLastIndex((s) => s.event === 'mergeDone')},
    {id: 'stable', at: (r) => last(r)},
  ];
  const insertion = [
    {id: 'key', at: (r) => firstStep(r, (s) => s.event === 'keyTaken')},
    {id: 'shift', at: (r) => firstStep(r, (s) => s.choice && s.choice.answer === 'moves') - 1,
      question: (r, at) => ({answer: {type: 'choice'}, choices: ['moves', 'stays'], right: 'moves', show: at + 1,
        key: r.states[at + 1].choice})},
    {id: 'stop', at: (r) => firstStep(r, (s) => s.choice && s.choice.answer === 'stays') - 1,
      question: (r, at) => ({answer: {type: 'choice'}, choices: ['moves', 'stays'], right: 'stays', show: at + 1,
        key: r.states[at + 1].choice})},
    {id: 'equal', at: (r) => firstStep(r, (s) => s.choice && s.choice.kind === 'key' && s.choice.value === s.choice.cle)},
    {id: 'pass', at: (r) => firstStep(r, (s) => s.event === 'keyInserted'),
      question: (r) => ({answer: {type: 'number'}, right: String(r.totals.moves), show: last(r)})},
    {id: 'inversions', at: (r) => last(r)},
    {id: 'best', at: (r) => last(r),
      question: (r, at, run) => {
        if (!run) return null;
        const sorted = r.states[at].table;
        return {answer: {type: 'number'}, right: String(run(sorted, 'insertion').totals.comparisons), show: at, sorted};
      }},
    {id: 'worst', at: (r) => last(r)},
  ];

  // The stops that show a mistake's run beside the sort's, and the mistake
  // that breaks the idea each stop says, by sort.
  const showsMistake = {
    merge: {rule: 'concatenated', equal: 'stable-merge'},
    insertion: {equal: 'past-equal-values'},
  };

  // The stops of replay's sort, those this table has, each {id, step,
  // question, mistake}, in the order of their steps; run as above. mistakes,
  // the runs of the mistakes learners make on this table ([{name, replay}],
  // mistakes.js), give each question's mistaken answers, those of the runs
  // that agree with the sort up to its step, which the verdict names; and
  // mistake, where the stop shows one and it departs from the sort, its run
  // and the step where it first departs, {name, step, replay}, or null.
  const stops = (replay, run = null, mistakes = []) => (replay.sort === 'merge' ? merge : insertion).flatMap((stop) => {
    const step = stop.at(replay);
    if (step < 0) return [];
    const question = stop.question ? stop.question(replay, step, run) : null;
    if (question) {
      const seen = new Set([question.right]);
      question.mistaken = mistakes.flatMap(({name, replay: theirs}) => {
        const d = M.departure(replay, theirs);
        if (d === null || d <= step || step + 1 >= theirs.states.length) return [];
        // A run that departs at the step asked about may make no choice
        // there at all: then it gives no answer.
        let answer;
        try {
          answer = stop.question(theirs, step, run)?.right;
        } catch {
          return [];
        }
        if (answer === undefined || seen.has(answer)) return [];
        seen.add(answer);
        return [{name, answer}];
      });
    }
    const shown = mistakes.find((m) => m.name === showsMistake[replay.sort][stop.id]);
    const d = shown ? M.departure(replay, shown.replay) : null;
    const mistake = d !== null && d < shown.replay.states.length ? {name: shown.name, step: d, replay: shown.replay} : null;
    return [{id: stop.id, step, question, mistake}];
  }).sort((a, b) => a.step - b.step);

  // What the stop says, in the texts t, over replay: {title, body, ask,
  // why}, ask the question's words and why the line that explains its
  // answer, or ''.
  const text = (t, stop, replay) => {
    const s = replay.states[stop.step];
    const n = replay.values.length;
    const q = stop.question;
    const merging = s.merge ?? replay.states[stop.step + 1]?.merge;
    const call = s.calls.at(-1);
    const bodies = {
      split: () => t.lessonSplit(call.first, call.size, replay.states[stop.step + 1].calls.at(-1).size),
      base: () => t.lessonBase(call.first, call.size),
      copy: () => t.lessonCopy(merging.first, merging.middle, merging.size),
      rule: () => t.lessonRule(q.heads.i),
      equal: () => (replay.sort === 'merge' ? t.lessonEqualHeads(q.value) : t.lessonEqualKey(s.choice.cle, s.choice.j)),
      postOrder: () => t.lessonPostOrder(s.done.first, s.done.size),
      cost: () => t.lessonCost(n, s.counts.comparisons, replay.theory().mostComparisons, (n * (n - 1)) / 2),
      stable: () => t.lessonStable(replay.stable),
      key: () => t.lessonKey(s.insertion.i, s.insertion.cle),
      shift: () => t.lessonShift,
      stop: () => t.lessonStop,
      pass: () => t.lessonPass(s.insertion.i),
      inversions: () => t.lessonInversions(s.counts.moves, s.counts.comparisons, n),
      best: () => t.lessonBest(n),
      worst: () => t.lessonWorst(n, (n * (n - 1)) / 2),
    };
    const asks = {
      split: () => t.askCalls(n),
      rule: () => t.askHeads(q.heads.i),
      equal: () => t.askEqualHeads(q.value),
      postOrder: () => t.askTraceLines,
      shift: () => t.askKey(q.key.j, ...q.key.named),
      stop: () => t.askKey(q.key.j, ...q.key.named),
      pass: () => t.askMoves,
      best: () => t.askBest(q.sorted.join(' ')),
    };
    const count = (event) => replay.states.filter((st) => st.event === event).length;
    const whys = {
      split: () => t.whyCalls(n, q.right),
      rule: () => (q.right === 'left' ? t.ruleLeft : t.ruleRight),
      equal: () => t.ruleRight,
      postOrder: () => t.whyTraceLines(count('rangeStarted'), count('mergeStarted'), q.right),
      shift: () => t.ruleMoves,
      stop: () => t.ruleStays,
      pass: () => t.whyMoves(q.right),
      best: () => t.whyBest(n, q.right),
    };
    return {title: t[`lessonTitle${stop.id[0].toUpperCase()}${stop.id.slice(1)}`], body: bodies[stop.id](),
      ask: q ? asks[stop.id]() : '', why: q ? whys[stop.id]() : ''};
  };

  // The label of each of a question's choices, in the texts t.
  const choiceLabel = (t, stop, choice) => {
    const q = stop.question;
    if (stop.id === 'rule') return `${choice === 'left' ? t.leftHead : t.rightHead} ${q.heads.named[choice === 'left' ? 0 : 1]}`;
    if (stop.id === 'equal') return `${q.value}${choice}`;
    return choice === 'moves' ? t.movesUp : t.stays;
  };

  return {stops, text, choiceLabel};
})();

if (typeof module === 'object' && module.exports) module.exports = TrisLesson;
