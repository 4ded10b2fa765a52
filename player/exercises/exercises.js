// Exercises on a sort, each made from a seed and graded against the steps
// the library reported when it ran the sort: the right answer is always
// read from a replay (replay.js), never worked out here. Where the tables
// come from, and how a sort is run on one, is the page's: the web page
// draws fresh tables and runs the library compiled to WebAssembly; a page
// of tris-explain's asks about the one table it holds. No page is needed:
// node loads this file as the pages do, as a script.
'use strict';

const TrisExercises = (() => {
  const {seeded, newSeed, below} = TrisNumbers;
  const {problemText, sizesText} = TrisLink;

  const {kinds, tableSizes} = TrisKinds;

  const questionsInTest = 10;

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
