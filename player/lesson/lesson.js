// A guided lesson over one table: stops, each at a step of the replay
// (replay.js) that shows one idea of the sort, found in the library's own
// steps, and some ending in a question whose answer is read from the run,
// graded as an exercise is (exercises.js). The stops come in the order the
// lesson tells them, each at a step after the one before, so that no two
// share a step; one this table never reaches (equal heads, on a table
// without equal values) is left out. The best and the worst case of the
// insertion sort stand on tables of their own, run by the page. No page is
// needed: node loads this file as the pages do, as a script.
'use strict';

const TrisLesson = (() => {
  const {ceilLog2} = TrisNumbers;
  const {equalOrder} = TrisView;
  const last = (replay) => replay.states.length - 1;
  const width = (range) => range.size - range.first;
  // The first step after after that passes test, or -1.
  const firstAfter = (replay, after, test) => replay.states.findIndex((s, k) => k > after && test(s, k));
  // A value as the steps name it, with its letter.
  const withLetter = (value, tag) => (tag ? `${value}${tag}` : value);
  const count = (replay, test) => replay.states.filter(test).length;

  // Where a stop that asks about the choice of a step stands: the step
  // before it, the question's view shown (the player's asked step), at the
  // first such choice after after, the ones picked by prefer first.
  const asking = (replay, after, test, prefer = () => true) => {
    const ks = replay.states.flatMap((s, k) => (k > after + 1 && s.choice && test(s.choice, k) ? [k] : []));
    const k = ks.find((x) => prefer(x)) ?? ks[0];
    return k === undefined ? null : {step: k - 1, asked: k};
  };
  const at = (step) => (step < 0 ? null : {step, asked: null});

  // Each stop: find(replay, after, run), where it stands, {step, asked} (or
  // {values, replay, step, asked} on a table of its own), or null where
  // this table has none; question(replay, stop), its question, if it asks
  // one: {answer, choices?, right, show}, show the step that answers it.
  // run(values, sort) runs the library on another table, or is null where
  // the page cannot.
  const merge = [
    {id: 'split', find: (r, after) => at(firstAfter(r, after, (s) => s.event === 'rangeStarted' && width(s.calls.at(-1)) >= 2)),
      question: (r) => ({answer: {type: 'number'}, right: String(count(r, (s) => s.event === 'rangeStarted')),
        show: r.states.findLastIndex((s) => s.event === 'traceLine' && r.traceLines[s.trace - 1] === 'Sous Tri fusion')})},
    {id: 'base', find: (r, after) => at(firstAfter(r, after, (s) => s.event === 'rangeStarted' && width(s.calls.at(-1)) === 1))},
    {id: 'copy', find: (r, after) => at(firstAfter(r, after, (s) => s.event === 'traceLine' && s.merge && s.merge.ag.length > 0
      && r.traceLines[s.trace - 1] === 'CopySousTable'))},
    // Asked best just after a copy, where nothing was compared yet.
    {id: 'rule', find: (r, after) => asking(r, after, (c) => c.kind === 'heads' && c.left !== c.right,
      (k) => r.states[k - 1].event === 'traceLine'),
    question: (r, stop) => {
      const c = r.states[stop.asked].choice;
      return {answer: {type: 'choice'}, choices: ['left', 'right'], right: c.answer, show: stop.asked, heads: c};
    }},
    {id: 'equal', find: (r, after) => asking(r, after, (c) => c.kind === 'heads' && c.left === c.right),
      question: (r, stop) => {
        const before = r.states[stop.step].merge;
        const c = r.states[stop.asked].choice;
        const tags = [before.agTags[before.indg], before.adTags[before.indd]];
        return {answer: {type: 'choice'}, choices: tags, right: r.states[stop.asked].tags[c.i], show: stop.asked,
          value: c.left, tags};
      }},
    {id: 'usedUp', find: (r, after) => at(firstAfter(r, after, (s) => s.code === 'leftUsedUp' || s.code === 'rightUsedUp'))},
    {id: 'postOrder', find: (r, after) => at(firstAfter(r, after, (s) => s.event === 'traceLine'
      && r.traceLines[s.trace - 1] === 'Sous Tri fusion' && s.done && width(s.done) >= 2)),
    question: (r) => ({answer: {type: 'number'}, right: String(r.totals.traceLines), show: last(r)})},
    {id: 'stable', find: (r, after) => {
      const k = r.states.findLastIndex((s) => s.event === 'mergeDone');
      return k > after ? at(k) : null;
    }},
    {id: 'cost', find: (r, after) => (last(r) > after ? at(last(r)) : null)},
  ];
  // Whether A[j] moves up or stays, as the run's next step answers it: a
  // mistake's run may answer otherwise.
  const keyQuestion = (r, stop) => {
    const key = r.states[stop.asked].choice;
    return {answer: {type: 'choice'}, choices: ['moves', 'stays'], right: key.answer, show: stop.asked, key};
  };
  const insertion = [
    {id: 'key', find: (r, after) => at(firstAfter(r, after, (s) => s.event === 'keyTaken'))},
    {id: 'shift', find: (r, after) => asking(r, after, (c) => c.answer === 'moves'), question: keyQuestion},
    // Asked best on a value less than the key: equal ones have a stop of
    // their own.
    {id: 'stop', find: (r, after) => asking(r, after, (c) => c.answer === 'stays', (k) => r.states[k].choice.value !== r.states[k].choice.cle),
      question: keyQuestion},
    {id: 'pass', find: (r, after) => at(firstAfter(r, after, (s) => s.event === 'keyInserted')),
      question: (r) => ({answer: {type: 'number'}, right: String(r.totals.moves), show: last(r)})},
    {id: 'equal', find: (r, after) => asking(r, after, (c) => c.kind === 'key' && c.value === c.cle), question: keyQuestion},
    {id: 'inversions', find: (r, after) => (last(r) > after ? at(last(r)) : null)},
    // On the table sorted: at its first comparison, the Counts not yet
    // telling the answer.
    {id: 'best', find: (r, after, run) => {
      if (!run) return null;
      const values = r.states[last(r)].table;
      const replay = run(values, 'insertion');
      return {values, replay, step: Math.max(0, replay.states.findIndex((s) => s.event === 'keyCompared')), asked: null};
    },
    question: (r, stop) => ({answer: {type: 'number'}, right: String(stop.replay.totals.comparisons), show: last(stop.replay),
      sorted: stop.values})},
    // On n, n - 1, ... 1, where every pair is an inversion: at its end.
    {id: 'worst', find: (r, after, run) => {
      if (!run) return null;
      const values = r.values.map((v, k) => String(r.values.length - k));
      const replay = run(values, 'insertion');
      return {values, replay, step: last(replay), asked: null};
    }},
  ];

  // The stops that show a mistake's run beside the sort's, and the mistake
  // that breaks the idea each stop says, by sort.
  const showsMistake = {
    merge: {rule: 'concatenated', equal: 'stable-merge'},
    insertion: {equal: 'past-equal-values'},
  };

  // The stops of replay's sort, those this table has, each {id, values,
  // replay, step, asked, question, mistake}: the table and the run the
  // player is set to, its step, the choice whose question the player shows
  // at it (its step is the next one), or null; run as above. mistakes, the
  // runs of the mistakes learners make on this table ([{name, replay}],
  // mistakes.js), give each question's mistaken answers, those of the runs
  // that agree with the sort up to its step, which the verdict names; and
  // mistake, where the stop shows one and it departs from the sort, its run
  // and the step where it first departs, {name, step, replay}, or null.
  const stops = (replay, run = null, mistakes = []) => {
    let after = 0;
    // Where each mistake's run first departs from the sort's, worked out once.
    const departs = new Map(mistakes.map((m) => [m.name, TrisMistakes.departure(replay, m.replay)]));
    return (replay.sort === 'merge' ? merge : insertion).flatMap((stop) => {
      const found = stop.find(replay, after, run);
      if (!found) return [];
      const placed = {id: stop.id, values: replay.values, replay, asked: null, ...found};
      const own = placed.replay === replay;
      if (own) after = placed.step;
      const {step} = placed;
      const question = stop.question ? stop.question(placed.replay, placed) : null;
      if (question) {
        const seen = new Set([question.right]);
        // A question about a step a mistake's run answers only where the
        // run made every step before it, and that one; a question about the
        // whole run on this table (how many calls, moves, trace lines), as
        // an exercise's count of comparisons does, by its whole run.
        question.mistaken = !own ? [] : mistakes.flatMap(({name, replay: theirs}) => {
          const d = departs.get(name);
          if (d === null || (placed.asked !== null && (d <= step || placed.asked >= theirs.states.length))) return [];
          // A run that departs at the step asked about may make no choice
          // there at all: then it gives no answer.
          let answer;
          try {
            answer = stop.question(theirs, {...placed, replay: theirs})?.right;
          } catch {
            return [];
          }
          if (answer === undefined || seen.has(answer)) return [];
          seen.add(answer);
          return [{name, answer}];
        });
      }
      const shown = own ? mistakes.find((m) => m.name === showsMistake[replay.sort][stop.id]) : null;
      const d = shown ? departs.get(shown.name) : null;
      const mistake = d !== null && d < shown.replay.states.length ? {name: shown.name, step: d, replay: shown.replay} : null;
      return [{...placed, question, mistake}];
    });
  };

  // The ids of the stops that one lesson has and another lacks: what the
  // other's table lacks for the lesson.
  const lacking = (wanted, found) => wanted.filter(({id}) => !found.some((stop) => stop.id === id)).map(({id}) => id);

  // What the stop says, in the texts t: {title, body, ask, why}, ask the
  // question's words and why the line that explains its answer, or ''.
  // Every number is read from the steps of the run the stop stands on.
  const text = (t, stop) => {
    const r = stop.replay;
    const s = r.states[stop.step];
    const n = r.values.length;
    const q = stop.question;
    const call = s.calls.at(-1);
    const end = r.states[last(r)].counts;
    const bodies = {
      split: () => t.lessonSplit(call.first, call.size, r.states[stop.step + 1].calls.at(-1).size),
      base: () => t.lessonBase(call.first, call.size),
      copy: () => t.lessonCopy(s.merge.first, s.merge.middle, s.merge.size),
      rule: () => t.lessonRule(q.heads.i, ...q.heads.named),
      equal: () => (r.sort === 'merge' ? t.lessonEqualHeads(q.value, ...r.states[stop.asked].choice.named)
        : t.lessonEqualKey(q.key.named[1], q.key.j, q.key.named[0])),
      usedUp: () => {
        const {left, from, i} = s.merge.taken;
        return t.lessonUsedUp(left ? 'ad' : 'ag', left ? 'ag' : 'ad', `A[${i}] = ${left ? 'ag' : 'ad'}[${from}] = ${withLetter(s.table[i], s.tags[i])}`,
          s.counts.comparisons);
      },
      postOrder: () => {
        const m = r.states.findLast((st, k) => k < stop.step && st.merge && st.merge.first === s.done.first
          && st.merge.size === s.done.size).merge;
        return t.lessonPostOrder(s.done.first, s.done.size, m.middle);
      },
      stable: () => t.lessonStable(equalOrder(r)),
      cost: () => t.lessonCost(n, s.counts.comparisons, ceilLog2(n), r.theory().mostComparisons, n * Math.log2(Math.max(n, 1)),
        (n * (n - 1)) / 2),
      key: () => t.lessonKey(s.insertion.i, withLetter(s.insertion.cle, s.insertion.tag)),
      shift: () => t.lessonShift,
      stop: () => t.lessonStop,
      pass: () => t.lessonPass(s.insertion.i, withLetter(s.insertion.cle, s.insertion.tag)),
      inversions: () => t.lessonInversions(s.counts.moves, s.counts.comparisons, s.counts.comparisons - s.counts.moves,
        count(r, (st) => st.event === 'keyTaken')),
      best: () => t.lessonBest(stop.values.join(' ')),
      worst: () => t.lessonWorst(stop.values.join(' '), n, s.counts.moves, s.counts.comparisons),
    };
    const asks = {
      split: () => t.askCalls(n),
      rule: () => t.askHeads(q.heads.i),
      equal: () => (r.sort === 'merge' ? t.askEqualHeads(q.value) : t.askKey(q.key.j, ...q.key.named)),
      postOrder: () => t.askTraceLines,
      shift: () => t.askKey(q.key.j, ...q.key.named),
      stop: () => t.askKey(q.key.j, ...q.key.named),
      pass: () => t.askMoves,
      best: () => t.askBest(q.sorted.join(' ')),
    };
    const events = (event) => count(r, (st) => st.event === event);
    const whys = {
      split: () => t.whyCalls(count(r, (st) => st.event === 'rangeStarted' && width(st.calls.at(-1)) < 2),
        count(r, (st) => st.event === 'rangeStarted' && width(st.calls.at(-1)) >= 2), q.right),
      rule: () => (q.right === 'left' ? t.ruleLeft : t.ruleRight),
      equal: () => (r.sort === 'merge' ? t.ruleRight : t.whyEqualKey),
      postOrder: () => t.whyTraceLines(events('rangeStarted'), events('mergeStarted'), q.right),
      shift: () => t.ruleMoves,
      stop: () => t.ruleStays,
      pass: () => t.whyMoves(q.right),
      best: () => t.whyBest(events('keyTaken'), end.comparisons),
    };
    return {title: t[`lessonTitle${stop.id[0].toUpperCase()}${stop.id.slice(1)}`], body: bodies[stop.id](),
      ask: q ? asks[stop.id]() : '', why: q ? whys[stop.id]() : ''};
  };

  // The label of each of a question's choices, in the texts t.
  const choiceLabel = (t, stop, choice) => {
    const q = stop.question;
    if (stop.id === 'rule') return `${choice === 'left' ? t.leftHead : t.rightHead} ${q.heads.named[choice === 'left' ? 0 : 1]}`;
    if (stop.id === 'equal' && !q.key) return `${q.value}${choice}`;
    return choice === 'moves' ? t.movesUp : t.stays;
  };

  // A stop as the link keeps it, "merge.equal", and the index of the one
  // that a link's text names among stops of sort, or -1.
  const linkOf = (sort, stop) => `${sort}.${stop.id}`;
  const fromLink = (text, sort, all) => {
    const [given, id] = String(text ?? '').split('.');
    return given === sort ? all.findIndex((stop) => stop.id === id) : -1;
  };

  return {stops, lacking, text, choiceLabel, linkOf, fromLink};
})();
