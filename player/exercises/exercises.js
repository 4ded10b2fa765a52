// Exercises on a sort, each made from a seed and graded against the steps
// the library reported when it ran the sort: the right answer is always
// read from a replay (replay.js), never worked out here. Where the tables
// come from, and how a sort is run on one, is the page's: the web page
// draws fresh tables and runs the library compiled to WebAssembly; a page
// of tris-explain's asks about the one table it holds. No page is needed:
// node loads this file as the pages do, as a script.
'use strict';

const TrisExercises = (() => {
  const {seeded, newSeed, below, shuffled} = TrisNumbers;
  const {problemText, sizesText} = TrisLink;

  const questionsInTest = 10;

  // The sizes of fresh tables, unless a set asks for others within them.
  const tableSizes = {least: 4, most: 12};

  // A fresh table for an exercise: 4 to 12 values (or the sizes given) of
  // 1 to 30, drawn from fewer values one time in three so that some are
  // equal; with equal values for sure when repeats is set.
  const freshTable = (random, repeats = false, sizes = tableSizes) => {
    const n = sizes.least + below(sizes.most - sizes.least + 1, random);
    const pool = repeats || below(3, random) === 0 ? 2 + below(Math.ceil(n / 2), random) : 30;
    const values = Array.from({length: n}, () => 1 + below(pool, random) * Math.floor(30 / pool));
    if (repeats && new Set(values).size === n) values[below(n - 1, random) + 1] = values[0];
    return values.map(String);
  };

  // The question's own draws: question k of the set made from seed.
  const drawsOf = (seed, k) => seeded((seed + Math.imul(k + 1, 0x9e3779b9)) >>> 0);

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

  // The kinds that source, the page's, can make: those whose sorts it runs,
  // and whose table it holds for one (equal values, merges, calls).
  const offered = (source) => Object.keys(kinds).filter((kind) => {
    const {sorts, held} = kinds[kind];
    if (sorts.includes('mistakes')) return source.fresh && (source.mistakes ?? []).length > 0 && Boolean(source.mistakeRun);
    if (!sorts.every((sort) => sort === 'any' || source.sorts.includes(sort))) return false;
    return source.fresh || held(source.table(() => 0));
  });

  // What the mistakes answer to exercise, by the rule of its kind.
  const mistakenAnswers = (exercise, source) => TrisMistakes.mistakenAnswers(exercise, source,
    kinds[exercise.kind].mistakeAnswer, kinds[exercise.kind].answeredBy);

  // Question k of the set made from seed, of kind ('mixed' goes through
  // the kinds source offers, one question each; kinds joined by commas go
  // through those), from source.
  const make = (kind, seed, k, source) => {
    const kindsHere = offered(source);
    const list = kind === 'mixed' ? kindsHere : kind.split(',');
    const chosen = list[k % list.length];
    if (!kindsHere.includes(chosen)) throw new Error(`no exercise of kind ${chosen} here`);
    const random = drawsOf(seed, k);
    const exercise = {kind: chosen, ...kinds[chosen].make(random, source)};
    // What the mistakes learners make answer on this table, which the
    // verdict names, and which are the wrong choices where they differ:
    // worked out at once where they make the choices, else the first time a
    // verdict names one, since it takes a run of each mistake, and a class's
    // codes graded again need none.
    if (kinds[chosen].mistakenChoices) {
      exercise.mistaken = mistakenAnswers(exercise, source);
      exercise.choices = TrisMistakes.withMistakes(exercise, random);
    } else {
      Object.defineProperty(exercise, 'mistaken', {
        configurable: true,
        enumerable: true,
        get() {
          const mistaken = mistakenAnswers(exercise, source);
          Object.defineProperty(exercise, 'mistaken', {value: mistaken, enumerable: true, writable: true});
          return mistaken;
        },
      });
    }
    // Each value's letter, where equal values are told apart.
    exercise.tags = source.run(exercise.values, exercise.sort).states[0].tags;
    return exercise;
  };

  // What makes two questions the same: what they ask about and the answer.
  const sameness = (ex) => JSON.stringify([ex.kind, ex.sort, ex.values, ex.tables, ex.step, ex.right]);

  // The questions of a Test of kind from seed: count (questionsInTest
  // unless a set asks for another) that differ, or as many as source has
  // when it holds one table (a page of tris-explain's asks few questions of
  // its insertion sort): question k of the set, made as make makes it, is
  // kept unless one before it is the same.
  const testSet = (kind, seed, source, count = questionsInTest) => {
    const set = [];
    const seen = new Set();
    for (let k = 0; set.length < count && k < count * 8; ++k) {
      const ex = make(kind, seed, k, source);
      if (seen.has(sameness(ex))) continue;
      seen.add(sameness(ex));
      set.push(ex);
    }
    return set;
  };

  // An answer as typed or chosen, read for the exercise's type: {given},
  // the answer in the form the right one has, or {refused, ...}, why it
  // cannot be graded, which is not counted. One grammar for every kind:
  // words apart by spaces or commas; a whole number with or without its
  // sign (+, - or the minus sign), and a count with none but +; a copy of
  // an equal value as its letter, with or without the value before it, as
  // the page writes it (5a); letters may be typed together (cba).
  const integer = /^[+\-\u2212]?\d{1,20}$/;
  const read = (exercise, text) => {
    const trimmed = String(text ?? '').trim();
    const type = exercise.answer.type;
    if (type === 'step and line') return TrisMistakes.readFind(exercise, trimmed);
    if (type === 'choice') {
      return exercise.choices.includes(trimmed) ? {given: trimmed} : {refused: 'noChoice'};
    }
    if (trimmed === '') return {refused: 'empty'};
    const words = trimmed.split(/[\s,]+/).filter(Boolean);
    if (type === 'number') {
      return words.length === 1 && /^\+?\d{1,9}$/.test(words[0]) ? {given: String(Number(words[0]))}
        : {refused: 'notNumber', word: trimmed};
    }
    if (type === 'values') {
      // A value with copies in the table carries its copy's letter, as the
      // table shows it (5a); one without, none.
      const bad = words.find((w) => !integer.test(w.replace(/[a-z]+$/i, '')));
      if (bad !== undefined) return {refused: 'notInteger', word: bad};
      if (words.length !== exercise.answer.count) return {refused: 'count', count: words.length, wanted: exercise.answer.count};
      const copies = exercise.answer.copies ?? {};
      const given = [];
      for (const w of words) {
        const value = BigInt(w.replace(/[a-z]+$/i, '').replace('\u2212', '-')).toString();
        const letter = /[a-z]+$/i.exec(w)?.[0].toLowerCase() ?? '';
        const letters = Object.hasOwn(copies, value) ? copies[value] : null;
        if (letters && !letters.includes(letter)) return {refused: 'copyLetter', word: w, copies: letters.map((l) => `${value}${l}`)};
        if (!letters && letter) return {refused: 'noCopies', word: w, value};
        given.push(`${value}${letter}`);
      }
      return {given};
    }
    // Letters: each copy's once, alone or after the value ("5a"), or
    // together ("cba") when each is one letter.
    const wanted = exercise.answer.letters;
    const value = String(exercise.value ?? '');
    const letterOf = (w) => {
      const m = /^([+\-\u2212]?\d+)?([a-z]+)$/i.exec(w);
      if (!m || (m[1] !== undefined && m[1].replace(/^\+/, '').replace('\u2212', '-') !== value)) return null;
      return m[2].toLowerCase();
    };
    const letters = words.length === 1 && /^[a-z]+$/i.test(words[0]) && wanted.every((l) => l.length === 1)
      ? [...words[0].toLowerCase()] : words.map(letterOf);
    if (letters.includes(null) || [...letters].sort().join(' ') !== [...wanted].sort().join(' ')) {
      return {refused: 'letters', letters: wanted};
    }
    return {given: letters.join(' ')};
  };

  // The verdict on text, the answer given: {right, given}, with mistake,
  // the name of the mistake whose run gives that answer where one does
  // (unless naming is false), and parts, which of a step and a line are
  // right, for "Find the mistake"; or {refused, ...}.
  const grade = (exercise, text, {naming = true} = {}) => {
    const answer = read(exercise, text);
    if (answer.refused) return answer;
    const given = Array.isArray(answer.given) ? answer.given.join(' ') : answer.given;
    const right = Array.isArray(exercise.right) ? exercise.right.join(' ') : exercise.right;
    const verdict = {right: given === right || (exercise.answer.also ?? []).includes(given), given};
    const mistake = verdict.right || !naming ? null : TrisMistakes.named(exercise.mistaken, given);
    if (mistake) verdict.mistake = mistake;
    if (exercise.answer.type === 'step and line') verdict.parts = TrisMistakes.findParts(exercise, given);
    return verdict;
  };

  // What an exercise shows, in the texts t: {question, choices, right, why},
  // choices each {value, label} for an exercise of choices, right the
  // answer as the verdict words it.
  const texts = (t, ex) => {
    const kind = kinds[ex.kind];
    const label = (value) => kind.choice(t, ex, value);
    const right = kind.rightText ? kind.rightText(t, ex)
      : Array.isArray(ex.right) ? ex.right.join(' ')
        : ex.answer.type === 'choice' ? label(ex.right) : ex.right;
    return {...kind.texts(t, ex), choices: (ex.choices ?? []).map((value) => ({value, label: label(value)})), right};
  };

  // Why an answer was refused, in the texts t.
  const refusalText = (t, r) => ({
    empty: () => t.answerEmpty,
    noChoice: () => t.answerNoChoice,
    notNumber: () => t.answerNotNumber(r.word),
    notInteger: () => t.answerNotInteger(r.word),
    count: () => t.answerCount(r.count, r.wanted),
    letters: () => t.answerLetters(r.letters.join(' ')),
    copyLetter: () => t.answerCopyLetter(r.word, r.copies.join(' ')),
    noCopies: () => t.answerNoCopies(r.word, r.value),
    stepAndLine: () => TrisMistakes.textsOf(t).answerStepAndLine,
  })[r.refused]();

  // A set of questions: Training grades each answer at once; Test keeps
  // them, questionsInTest of them or the count given, and grades them all
  // at the end. A set may ask for tables of other sizes (sizes, {least,
  // most} within tableSizes) where the page draws fresh ones. Its tables
  // are made from tables, the set's seed unless each learner's tables are
  // their own.
  class Round {
    constructor(kind, mode, seed, source, {count = questionsInTest, sizes = null, tables = seed} = {}) {
      Object.assign(this, {kind, mode, seed, count, sizes, tables});
      this.source = sizes && source.fresh
        ? {...source, sizes, table: (random, repeats) => source.table(random, repeats, sizes)} : source;
      this.k = 0;
      this.answers = [];
      // A Test's questions, made at once: as many as differ, up to its count.
      this.set = mode === 'test' ? testSet(kind, tables, this.source, count) : null;
      this.length = this.set ? this.set.length : Infinity;
      this.exercise = this.set ? this.set[0] : make(kind, tables, 0, this.source);
      this.verdict = null;
    }

    get over() {
      return this.mode === 'test' && this.answers.length === this.length;
    }

    get score() {
      const graded = this.mode === 'test' && !this.over ? [] : this.answers;
      return {right: graded.filter((a) => a.verdict.right).length, of: graded.length};
    }

    // Grades text for the question shown: the verdict, or the refusal,
    // which is not counted. In Test, the next question follows at once.
    // text is kept with the verdict, as the learner typed or chose it.
    check(text) {
      if (this.over || this.verdict) return null;
      const verdict = grade(this.exercise, text);
      if (verdict.refused) return verdict;
      this.answers.push({exercise: this.exercise, verdict, text: String(text ?? '')});
      if (this.mode === 'training') this.verdict = verdict;
      else if (!this.over) this.next();
      return verdict;
    }

    // Where the set stands, in the texts t: the question's place ("Question
    // 3", or "Question 3 of 10" in a Test) and the score ("k right of m";
    // in a Test none until its end, then its verdict); and, for a Test of
    // fewer than ten questions, why (note, else '').
    texts(t) {
      const {right, of} = this.score;
      const test = this.mode === 'test';
      const shown = Math.min(this.answers.length + 1, this.length);
      return {
        position: test ? t.questionOf(shown, this.length) : t.questionNumber(this.k + 1),
        score: !test ? t.score(right, of) : this.over ? t.testOver(right, of) : '',
        note: test && this.length < this.count ? t.testShorter(this.length) : '',
      };
    }

    // The next question of the set.
    next() {
      if (this.over) return;
      this.k += 1;
      this.exercise = this.set ? this.set[this.k] : make(this.kind, this.tables, this.k, this.source);
      this.verdict = null;
    }
  }

  // The set of questions open, and whether the page's link keeps it (once
  // the learner used the exercises, or when a link named them): the link
  // writes it as {exercise, mode, set}, with own when each learner's tables
  // are their own and id when it asks each learner's identifier, or not at
  // all. Made before the player, which writes the
  // link, and given to the script that draws the exercises.
  class Linked {
    constructor() {
      this.round = null;
      this.linked = false;
      this.own = false;
      this.askId = false;
    }

    fields() {
      const r = this.round;
      if (!this.linked || !r) return {};
      return {exercise: r.kind, mode: r.mode, set: r.seed, ...((r.count ?? questionsInTest) !== questionsInTest && {count: r.count}),
        ...(r.sizes && {sizes: sizesText(r.sizes)}), ...(this.own && {own: '1'}), ...(this.askId && {id: '1'})};
    }
  }

  // A kind's name in t; 'mixed', every kind in turn, is one too.
  const kindName = (t, kind) => (kind === 'mixed' ? t.kindMixed : kinds[kind]?.name(t));
  // The name of a set's kind in t: one kind's, or, for several asked in
  // turn ("afterMerge,nextCall"), theirs, joined by commas.
  const setKindName = (t, kind) => kind.split(',').map((k) => kindName(t, k) ?? k).join(', ');

  // The Kind list of a page that offers kinds, named in t: "every kind, in
  // turn" first when there are several.
  const kindChoices = (t, offeredKinds) => (offeredKinds.length > 1 ? ['mixed', ...offeredKinds] : offeredKinds)
    .map((kind) => ({value: kind, name: kindName(t, kind)}));

  // What the Exercises region says when no set is open: each field of the
  // link that kept one from opening, then what to do, which is to choose a
  // kind when the page offers one.
  const unopenedTexts = (t, problems, canChoose) => [
    ...problems.map((p) => problemText(t, p)),
    problems.length && canChoose ? t.exerciseNotOpened : t.exerciseNone,
  ];

  // What a kind shows, by its name.
  const shows = (kind) => kinds[kind].shows;
  // The kinds by their ids in answer codes, 'mixed' 0.
  const kindIds = Object.entries(kinds).reduce((ids, [name, {code}]) => Object.assign(ids, {[code]: name}), ['mixed']);

  return {seeded, newSeed, kinds: Object.keys(kinds), kindIds, shows, questionsInTest, tableSizes, freshTable, offered, make, testSet, read, grade, texts, refusalText,
    Round, Linked, kindChoices, setKindName, unopenedTexts};
})();
