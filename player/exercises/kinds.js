// The kinds of exercise that exercises.js makes, grades and prints: one
// descriptor a kind, read from the steps the library reported (replay.js),
// never worked out here.
'use strict';

const TrisKinds = (() => {
  const {below, shuffled} = TrisNumbers;

  // The sizes of fresh tables, unless a set asks for others within them.
  const tableSizes = {least: 4, most: 12};

  const statesOf = (replay, event) => replay.states.flatMap((s, k) => (s.event === event ? [k] : []));
  const callText = (c) => `sousTriFusion(A, ${c.first}, ${c.size})`;
  // The letters of each value that has copies in the table: {value: [a, b...]}.
  const copiesOf = (values, tags) => Object.fromEntries([...new Set(values.filter((v, k) => tags[k]))]
    .map((v) => [v, values.flatMap((x, k) => (x === v ? [tags[k]] : []))]));
  const lettersOf = (replay, value, stateIndex) => {
    const s = replay.states[stateIndex];
    return s.table.flatMap((v, k) => (v === value ? [s.tags[k]] : []));
  };

  // Each kind of exercise, in the order the page offers them. Whatever
  // offers, draws, codes, grades or prints a kind reads it here, so that a
  // new kind is one entry, its texts in both languages, and its tests:
  //   code: its id in answer codes (answercode.js), from 1, 0 being every
  //     kind in turn: a kind's id never changes, so that the codes of
  //     today stay readable;
  //   sorts: the sorts it needs a run of ('any', either one the page runs;
  //     'mistakes', the mistakes' runs, which only a page that runs them
  //     has);
  //   held(values): whether a page that holds one table, values, can ask
  //     it;
  //   shows: what its question shows besides its words: table, the table
  //     asked about (else its choices are tables); code, its choices set
  //     as code is (calls, tables of values); extra, 'calls' (the calls
  //     so far), 'bars' (the table after each write) or 'run' (a
  //     mistake's run to step through), or null;
  //   mistakeAnswer(ex, r, runOf): what run r of a mistake answers to ex,
  //     as the learner sees the question (the same table, and the same
  //     merges, calls or letters shown before the one asked), in the form
  //     grade() compares, or null where it answers nothing the question
  //     takes; runOf(values), the same mistake's run on another table: the
  //     one rule by which a verdict, and a class's results, name a mistake
  //     (none for a kind of which no mistake is named);
  //   answeredBy(m): the mistakes (of mistakes.js's catalogue) that can
  //     answer otherwise than right, where not all can;
  //   mistakenChoices: its wrong choices made from the mistakes' answers;
  //   name(t): its name in the Kind list, in the texts t;
  //   texts(t, ex): what exercise ex asks, and why its answer is right;
  //   choice(t, ex, value): a choice's label, for a kind of choices;
  //   rightText(t, ex): the right answer as a verdict words it, where it
  //     is not the answer itself nor its choice's label;
  //   make(random, source): from draws (random) and source, the exercise,
  //     whose fields the texts and the grader read: kind, sort, values:
  //     what is asked about; answer: {type, ...}, how an answer is read
  //     (read below), and right, the answer read from the run; step: the
  //     step of the run that shows it; and what the kind needs besides.
  // source: {fresh, sorts, table(random, repeats), run(values, sort)}, run
  // giving the replay of the library's steps; and, where the page runs the
  // mistakes learners make, mistakes (mistakes.js's catalogue) and
  // mistakeRun(values, name), the replay of a mistake's run or null.
  const kinds = {
    afterMerge: {
      code: 1, sorts: ['merge'], held: (values) => values.length >= 2, shows: {table: true, code: false, extra: null},
      name: (t) => t.kindAfterMerge,
      // "The sort sorts this table in N merges": a run of another count of
      // merges is not the one the question describes.
      mistakeAnswer: (ex, r) => {
        const merges = TrisMistakes.eventsOf(r, 'mergeDone');
        return merges.length === ex.merges ? TrisMistakes.lettered(ex, r, merges[ex.k - 1]) : null;
      },
      texts: (t, ex) => ({question: t.askAfterMerge(ex.k, ex.merges),
        why: t.whyAfterMerge(ex.range.first, ex.range.middle, ex.range.size)}),
      make(random, source) {
        const values = source.table(random);
        const replay = source.run(values, 'merge');
        const merges = statesOf(replay, 'mergeDone');
        const k = below(merges.length, random);
        const step = merges[k];
        const {first, middle, size} = replay.states[step - 1].merge;
        // Where the table has equal values, their order is asked too: each
        // copy carries its letter, in the answer as in the table.
        const {tags} = replay.states[0];
        const after = replay.states[step];
        return {sort: 'merge', values, tags, k: k + 1, merges: merges.length, step, range: {first, middle, size},
          answer: {type: 'values', count: values.length, copies: copiesOf(values, tags)},
          right: after.table.map((v, j) => (after.tags[j] ? `${v}${after.tags[j]}` : v))};
      },
    },
    comparisons: {
      code: 2, sorts: ['any'], held: () => true, shows: {table: true, code: false, extra: null},
      name: (t) => t.kindComparisons,
      mistakeAnswer: (ex, r) => (r.totals ? String(r.totals.comparisons) : null),
      texts: (t, ex) => ({question: t.askComparisons(ex.sort === 'merge'),
        why: t.whyComparisons(ex.sort === 'merge', Number(ex.right), ex.moves)}),
      make(random, source) {
        const sort = source.sorts[below(source.sorts.length, random)];
        const values = source.table(random);
        const replay = source.run(values, sort);
        const {comparisons, moves} = replay.totals;
        return {sort, values, step: replay.states.length - 1, moves,
          answer: {type: 'number'}, right: String(comparisons)};
      },
    },
    nextCall: {
      code: 3, sorts: ['merge'], held: (values) => values.length >= 2, shows: {table: true, code: true, extra: 'calls'},
      mistakenChoices: true,
      name: (t) => t.kindNextCall,
      // After the calls listed, in their order, and none of them again.
      mistakeAnswer: (ex, r) => {
        const calls = TrisMistakes.callsOf(r);
        const next = calls[ex.calls.length];
        const same = ex.calls.every((c, k) => calls[k] === c);
        return same && next !== undefined && !ex.calls.includes(next) ? next : null;
      },
      // The question asks about the calls of sousTriFusion, which triFusion
      // and sousTriFusion make: a mistake that changes neither makes the
      // library's calls (the merge, fusion, makes none), so that its answer
      // is the right one, or none where its run ends early. Those are not
      // run for it: a class's codes graded again make hundreds of these
      // questions.
      answeredBy: (m) => m.functions.some((f) => ['triFusion', 'sousTriFusion', null].includes(f)),
      texts: (t, ex) => ({question: t.askNextCall,
        why: ex.leftHalf ? t.whyNextCallLeft(ex.right, ex.calls.at(-1)) : t.whyNextCallRight(ex.right)}),
      choice: (t, ex, value) => value,
      make(random, source) {
        const values = source.table(random);
        const replay = source.run(values, 'merge');
        const starts = statesOf(replay, 'rangeStarted');
        const calls = starts.map((k) => replay.states[k].calls.at(-1));
        const m = 1 + below(calls.length - 1, random);
        const right = callText(calls[m]);
        const parent = calls[m - 1];
        const made = calls.slice(0, m).map(callText);
        // The wrong choices: none a call shown, each a half, by the right
        // split or the one off, of a call shown or of such a half, nearest
        // the calls shown first, so that every choice looks like a call the
        // sort could make and none can be told by its form.
        const others = [];
        let ranges = calls.slice(0, m);
        while (others.length < 3 && ranges.length) {
          const halves = ranges.flatMap(({first, size}) => (size - first < 2 ? []
            : [first + Math.floor((size - first) / 2), first + Math.ceil((size - first) / 2)]
              .flatMap((middle) => [{first, size: middle}, {first: middle, size}])));
          const fresh = [...new Set(halves.map(callText))].filter((c) => c !== right && !made.includes(c) && !others.includes(c));
          others.push(...shuffled(fresh, random).slice(0, 3 - others.length));
          ranges = halves;
        }
        // Late in a small table's run, too few such halves are left: other
        // ranges of the table, those of the right one's size first.
        const width = calls[m].size - calls[m].first;
        const rest = shuffled(Array.from({length: values.length}, (_, first) => Array.from({length: values.length - first},
          (__, d) => ({first, size: first + d + 1}))).flat(), random)
          .map((c) => ({text: callText(c), off: Math.abs(c.size - c.first - width)}))
          .filter((c) => c.off < values.length - 1 && c.text !== right && !made.includes(c.text) && !others.includes(c.text))
          .sort((a, b) => a.off - b.off);
        others.push(...rest.slice(0, 3 - others.length).map((c) => c.text));
        const choices = shuffled([right, ...others], random);
        return {sort: 'merge', values, step: starts[m], calls: made, choices,
          leftHalf: calls[m].first === parent.first && calls[m].size < parent.size, call: calls[m],
          answer: {type: 'choice'}, right};
      },
    },
    whichSort: {
      code: 4, sorts: ['merge', 'insertion'], held: () => true, shows: {table: true, code: false, extra: 'bars'},
      name: (t) => t.kindWhichSort,
      texts: (t, ex) => ({question: t.askWhichSort, why: t.whyWhichSort(ex.sort === 'merge')}),
      choice: (t, ex, value) => (value === 'merge' ? t.mergeOption : t.insertionOption),
      make(random, source) {
        const sort = below(2, random) === 0 ? 'merge' : 'insertion';
        // What the bars show of a run: the table after each step that writes
        // to it, and the element it wrote (-1 for the table given).
        const framesOf = (replay) => [{table: replay.states[0].table, written: -1},
          ...replay.states.filter((s) => s.written >= 0).map((s) => ({table: s.table, written: s.written}))];
        // The tables the bars pass through, a write that changes nothing left
        // out: what tells the sorts apart even to one who misses the marks.
        const seen = (frames) => frames.map((f) => f.table.join(' ')).filter((t, k, all) => k === 0 || t !== all[k - 1]).join('|');
        // A table on which both sorts pass through the same tables (a sorted
        // one, values all equal) cannot be told from the bars: drawn again.
        let values;
        let frames;
        for (let attempt = 0; attempt < 16; ++attempt) {
          values = source.table(random);
          frames = framesOf(source.run(values, sort));
          const other = framesOf(source.run(values, sort === 'merge' ? 'insertion' : 'merge'));
          if (seen(frames) !== seen(other)) break;
        }
        return {sort, values, step: 0, frames, choices: ['merge', 'insertion'], answer: {type: 'choice'}, right: sort};
      },
    },
    equalEnd: {
      code: 5, sorts: ['any'], held: (values) => new Set(values).size < values.length,
      shows: {table: true, code: false, extra: null},
      name: (t) => t.kindEqualEnd,
      // The copies' letters at the end, each copy once: a run that loses or
      // doubles one gives an order no learner can type.
      mistakeAnswer: (ex, r) => {
        if (!TrisMistakes.lettersKnown(r, r.states.length - 1)) return null;
        const s = r.states.at(-1);
        const letters = s.table.flatMap((v, k) => (v === ex.value ? [s.tags[k]] : []));
        if (letters.includes(null) || [...letters].sort().join(' ') !== [...ex.letters].sort().join(' ')) return null;
        return letters.join(' ');
      },
      texts: (t, ex) => ({question: t.askEqualEnd(ex.sort === 'merge', ex.value, ex.letters.map((l) => `${ex.value}${l}`).join(' ')),
        why: t.whyEqualEnd(ex.sort === 'merge', ex.stable)}),
      rightText: (t, ex) => ex.right.split(' ').map((l) => `${ex.value}${l}`).join(' '),
      make(random, source) {
        const sort = source.sorts[below(source.sorts.length, random)];
        const values = source.table(random, true);
        const replay = source.run(values, sort);
        // The value with the most copies, the first of them on a tie.
        const copies = new Map();
        for (const v of values) copies.set(v, (copies.get(v) ?? 0) + 1);
        const value = values.find((v) => copies.get(v) === Math.max(...copies.values()));
        const last = replay.states.length - 1;
        const letters = lettersOf(replay, value, 0);
        return {sort, values, step: last, value, letters, stable: replay.stable,
          answer: {type: 'letters', letters}, right: lettersOf(replay, value, last).join(' ')};
      },
    },
    leastMoves: {
      code: 6, sorts: ['insertion'], held: () => false, shows: {table: false, code: true, extra: null},
      name: (t) => t.kindLeastMoves,
      mistakeAnswer: (ex, r, runOf) => {
        const moves = ex.tables.map((table) => runOf(table)?.totals?.moves);
        if (moves.some((m) => m === undefined)) return null;
        const least = Math.min(...moves);
        return moves.filter((m) => m === least).length === 1 ? String(moves.indexOf(least) + 1) : null;
      },
      texts: (t, ex) => ({question: t.askLeastMoves,
        why: t.whyLeastMoves(ex.right, ex.moves.map((m, k) => t.tableMoves(k + 1, m)).join('; '))}),
      choice: (t, ex, value) => t.tableChoice(value, ex.tables[Number(value) - 1].join(' ')),
      make(random, source) {
        // Four tables of one size, drawn again until one takes fewer moves
        // than the others, or kept as they are after a few tries, when any of
        // the least is right.
        // Of 4 to 8 values, or the set's sizes where they are fewer.
        const sizes = source.sizes ?? tableSizes;
        const n = sizes.least + below(Math.max(Math.min(sizes.most, 8) - sizes.least, 0) + 1, random);
        let tables;
        let moves;
        for (let attempt = 0; attempt < 8; ++attempt) {
          tables = Array.from({length: 4}, () => {
            const t = source.table(random);
            while (t.length < n) t.push(String(1 + below(30, random)));
            return t.slice(0, n);
          });
          moves = tables.map((t) => source.run(t, 'insertion').totals.moves);
          if (moves.filter((m) => m === Math.min(...moves)).length === 1) break;
        }
        const least = Math.min(...moves);
        const best = moves.indexOf(least);
        const replay = source.run(tables[best], 'insertion');
        return {sort: 'insertion', values: tables[best], tables, moves, step: replay.states.length - 1,
          choices: tables.map((_, k) => String(k + 1)),
          answer: {type: 'choice', also: moves.flatMap((m, k) => (m === least && k !== best ? [String(k + 1)] : []))},
          right: String(best + 1)};
      },
    },
    findMistake: {
      code: 7, sorts: ['mistakes'], held: () => false, shows: {table: true, code: false, extra: 'run'},
      name: (t) => TrisMistakes.textsOf(t).kindFindMistake,
      make: (random, source) => TrisMistakes.makeFind(random, source),
      texts: (t, ex) => {
        const line = Number(ex.lines[0]);
        const does = t.lang === 'fr' ? ex.does.fr : ex.does.en;
        return {question: TrisMistakes.textsOf(t).askFindMistake(ex.sort === 'merge'),
          why: TrisMistakes.textsOf(t).whyFindMistake(ex.departs, line, ex.code[line - 1].text.trim(), does)};
      },
      rightText: (t, ex) => TrisMistakes.textsOf(t).findRight(ex.departs, Number(ex.lines[0])),
    },
  };

  return {kinds, tableSizes};
})();
