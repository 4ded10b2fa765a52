// The mistakes learners make in the sorts, each the listing with a line or
// a few changed (listing.js holds them, from mistakes/mistakes.txt), and
// their runs, observed step by step as the library's are: where a run
// first departs from the library's, what a mistake's run answers to an
// exercise or to a question of the lesson, the exercise "Find the
// mistake", and their texts in English and in French. Where the runs come
// from is the page's: the web page runs the mistakes compiled to
// WebAssembly; a page of tris-explain's holds no run of them. No page is
// needed: node loads this file as the pages do, as a script.
'use strict';

const TrisMistakes = (() => {
  const {shuffled} = TrisNumbers;
  const {Replay} = TrisReplay;

  // The name of the function of code whose body or head holds line k: the
  // last line at or before it that starts a function (at the line's start,
  // a type, then the name and its parameters), or null.
  const functionAt = (code, k) => {
    for (let j = k; j >= 0; --j) {
      const head = /^[A-Za-z_][\w\s*&]*?\b([A-Za-z_]\w*)\(/.exec(code[j].text);
      if (head) return head[1];
    }
    return null;
  };

  // The mistakes of listing (TrisListing, or the same read in node), each
  // {name, sort, en, fr, code, changed, functions}: code, the sort's
  // listing with the mistake's lines in place, each {text, keys}, a changed
  // line keeping the keys of the line it replaces; changed, the indexes in
  // code of the lines that differ from the listing's; functions, the names
  // of the functions those lines are in (null for a line before any).
  const catalogue = (listing) => (listing.mistakes ?? []).map((m) => {
    const lines = listing[m.sort];
    const at = lines.findIndex((_, k) => m.old.every((old, d) => lines[k + d] && lines[k + d].text === old.text));
    if (at < 0) throw new Error(`the mistake ${m.name} replaces lines that are not in the listing`);
    const kept = m.new.length === m.old.length;
    const added = m.new.map((line, d) => ({text: line.text,
      keys: kept ? [...new Set([...lines[at + d].keys, ...line.keys])] : line.keys}));
    const changed = added.flatMap((line, d) => (m.old[d] && m.old[d].text === line.text ? [] : [at + d]));
    const code = [...lines.slice(0, at), ...added, ...lines.slice(at + m.old.length)];
    return {name: m.name, sort: m.sort, en: m.en, fr: m.fr, code, changed,
      functions: [...new Set(changed.map((k) => functionAt(code, k)))]};
  });

  // A step as the library reports it, without what only a mistake's run
  // adds: its name, the table after the step and its work so far.
  const labels = new Set(['mistake', 'values', 'work']);
  const sameStep = (a, b) => {
    const keys = (e) => Object.keys(e).filter((k) => !labels.has(k));
    const ka = keys(a);
    const kb = keys(b);
    return ka.length === kb.length && ka.every((k) => JSON.stringify(a[k]) === JSON.stringify(b[k]));
  };
  // The table after step k of a replay: the one a mistake's run gave,
  // where it gives it (a merge in place gives its range's alone).
  const tableAt = (r, k) => {
    const e = k > 0 ? r.steps[k - 1] : null;
    return r.mistake && e && e.values && e.event !== 'mergedInPlace' ? e.values : r.states[k].table;
  };

  // The first step, from 1, where the run of mistaken departs from the
  // library's, library: the step (its event or indexes) or the table after
  // it differs, or one run has ended; null if they never do.
  const departure = (library, mistaken) => {
    const a = library.steps;
    const b = mistaken.steps;
    for (let k = 1; k <= Math.max(a.length, b.length); ++k) {
      if (k > a.length || k > b.length) return k;
      if (!sameStep(a[k - 1], b[k - 1]) || tableAt(library, k).join(' ') !== tableAt(mistaken, k).join(' ')) return k;
    }
    return null;
  };

  // The replay of a mistake's run, events its steps parsed, or null where
  // it cannot be followed: a merge whose table after a step is not the one
  // worked out from the steps, its ag and ad taken from the values it
  // writes, so that no page shows scratch tables the run never had. An
  // insertion sort's state is A and the key, which the steps do give.
  const replayOf = (events) => {
    let replay;
    try {
      replay = new Replay(events);
    } catch {
      return null;
    }
    return replay.sort === 'merge' && replay.unfollowed > 0 ? null : replay;
  };

  // The runs of the mistakes of sort on values, where source runs them, of
  // those that which keeps: [{name, replay}], in the order of the
  // catalogue.
  const runsOf = (source, values, sort, which = () => true) => (source.mistakes ?? []).flatMap((m) => {
    if (m.sort !== sort || !source.mistakeRun || !which(m)) return [];
    const replay = source.mistakeRun(values, m.name);
    return replay ? [{name: m.name, replay}] : [];
  });

  const eventsOf = (r, event) => r.states.flatMap((s, k) => (s.event === event ? [k] : []));
  const callText = (c) => `sousTriFusion(A, ${c.first}, ${c.size})`;
  const callsOf = (r) => eventsOf(r, 'rangeStarted').map((k) => callText(r.states[k].calls.at(-1)));

  // Whether the letters of run r's state k are the copies' own: not once a
  // mistake's run has written a value other than the one its runs held.
  const lettersKnown = (r, k) => r.unfollowedFrom === null || r.unfollowedFrom === undefined || k < r.unfollowedFrom;

  // Table k of run r as an answer names it: each value with its copy's
  // letter where it has copies in the table given (a letter lost, as a
  // merge in place loses them, or guessed, makes it no answer: null).
  const lettered = (ex, r, k) => {
    const table = tableAt(r, k);
    const tags = r.states[k].tags;
    const copies = new Set(ex.values.filter((v, j) => ex.tags[j]));
    if (copies.size && !lettersKnown(r, k)) return null;
    if (table.some((v, j) => copies.has(v) && !tags[j])) return null;
    return table.map((v, j) => (copies.has(v) ? `${v}${tags[j]}` : v)).join(' ');
  };

  // What the mistakes of the exercise's sort answer on its table, where
  // that is not the right answer: [{name, answer}], the first mistake kept
  // for an answer two give. answerOf(ex, replay, runOf), the kind's rule
  // (its mistakeAnswer in exercises.js), and which(m), the mistakes that
  // can answer it otherwise than right, are the exercise's kind's; a kind
  // without the rule names none.
  const mistakenAnswers = (ex, source, answerOf, which = () => true) => {
    if (!answerOf) return [];
    const right = Array.isArray(ex.right) ? ex.right.join(' ') : ex.right;
    const seen = new Set([right]);
    return runsOf(source, ex.values, ex.sort, which).flatMap(({name, replay}) => {
      const answer = answerOf(ex, replay, (values) => source.mistakeRun(values, name));
      if (answer === null || seen.has(answer) || (ex.answer.also ?? []).includes(answer)) return [];
      seen.add(answer);
      return [{name, answer}];
    });
  };

  // The choices of an exercise of choices, its wrong ones those that its
  // mistakes answer first, then those it drew: as many as it had, in an
  // order drawn by random. Unchanged where no mistake answers.
  const withMistakes = (ex, random) => {
    const fromMistakes = ex.mistaken.map((m) => m.answer);
    if (!fromMistakes.length) return ex.choices;
    const drawn = ex.choices.filter((c) => c !== ex.right && !fromMistakes.includes(c));
    const wrong = [...fromMistakes, ...drawn].slice(0, ex.choices.length - 1);
    return shuffled([ex.right, ...wrong], random);
  };

  // The mistake, of those given, whose answer the learner gave: its name,
  // or null.
  const named = (mistaken, given) => (mistaken ?? []).find((m) => m.answer === given)?.name ?? null;

  // "Find the mistake": a fresh table, and a mistake whose run departs from
  // the library's on it at a step the run has (a run that only ends early
  // is not asked), drawn again a few times, with equal values the second
  // time, before another mistake is tried. source as exercises.js's, with
  // mistakes (the catalogue) and mistakeRun(values, name), a replay or
  // null. The answer is "STEP LINE": the step of the run, from 0, and the
  // line of its code, from 1.
  const makeFind = (random, source) => {
    for (const mistake of shuffled(source.mistakes ?? [], random)) {
      for (let attempt = 0; attempt < 4; ++attempt) {
        const values = source.table(random, attempt % 2 === 1);
        const replay = source.mistakeRun(values, mistake.name);
        if (!replay) continue;
        const step = departure(source.run(values, mistake.sort), replay);
        if (step === null || step >= replay.states.length) continue;
        const lines = mistake.changed.map((k) => String(k + 1));
        return {sort: mistake.sort, values, mistake: mistake.name, step, departs: step, lines, code: mistake.code,
          does: {en: mistake.en, fr: mistake.fr}, run: replay,
          answer: {type: 'step and line', last: replay.states.length - 1, count: mistake.code.length,
            also: lines.slice(1).map((l) => `${step} ${l}`)},
          right: `${step} ${lines[0]}`};
      }
    }
    throw new Error('no mistake departs from the sort on the tables drawn');
  };

  // The answer to "Find the mistake" as typed, "STEP LINE": {given} or
  // {refused}, as exercises.js's read().
  const readFind = (ex, text) => {
    const words = String(text ?? '').trim().split(/[\s,]+/).filter(Boolean);
    if (words.length !== 2 || !words.every((w) => /^\d{1,6}$/.test(w))) return {refused: 'stepAndLine'};
    const [step, line] = words.map(Number);
    if (step > ex.answer.last || line < 1 || line > ex.answer.count) return {refused: 'stepAndLine'};
    return {given: `${step} ${line}`};
  };

  // Which parts of a given "STEP LINE" are right: {step, line}.
  const findParts = (ex, given) => {
    const [step, line] = given.split(' ');
    return {step: Number(step) === ex.departs, line: ex.lines.includes(line)};
  };

  // The texts of "Find the mistake" and of a mistake's run, in English and
  // in French; what a verdict says of a mistake is the page's texts'.
  const en = {
    kindFindMistake: 'find the mistake',
    askFindMistake: (merge) => `This run of the ${merge ? 'merge' : 'insertion'} sort on the table is not the library’s: a line of its code is changed. Step through it, and choose the first step where it departs from the sort you know, and the line that is wrong.`,
    mistakeRun: 'The run to check',
    runStep: 'Step of the run',
    runStepOf: (k, of) => `${k} of ${of}`,
    previousRunStep: 'Previous step of the run',
    nextRunStep: 'Next step of the run',
    wrongLine: 'The wrong line',
    answerStepAndLine: 'Choose a step and a line of the code first.',
    findRight: (step, line) => `step ${step}, line ${line}`,
    findParts: (step, line) => `The step: ${step ? 'right' : 'wrong'}. The line: ${line ? 'right' : 'wrong'}.`,
    whyFindMistake: (step, line, text, does) => `The run first departs from the sort at step ${step}. Line ${line}, “${text}”, is the one changed. ${does}`,
    changedLine: 'changed line',
    librarySide: 'The library’s sort',
    mistakeSide: (name) => `The mistake ${name}`,
    atStep: (k) => `At step ${k}`,
    lineRun: (text) => `Line run: ${text}`,
    seeMistake: 'See the mistake',
    mistakeShown: (name, k) => `Shown below: the run of the mistake ${name} beside the library’s sort, at step ${k}, where it first departs from it.`,
    hideMistake: 'Hide the mistake',
    mistakeHeading: (name) => `Not the library’s sort: the mistake ${name}`,
    mistakeLead: 'Each step below is one that this code took, the library’s with a line changed, replayed; the trace is what it wrote.',
    mistakeNoLesson: 'The lesson and the exercises are graded by the library’s run, not this one: they are on a page of the library’s sort, not here.',
  };
  const fr = {
    kindFindMistake: 'trouver l’erreur',
    askFindMistake: (merge) => `Ce déroulement du tri ${merge ? 'fusion' : 'par insertion'} sur le tableau n’est pas celui de la bibliothèque\u202f: une ligne de son code est changée. Parcourez-le, puis choisissez la première étape où il s’écarte du tri que vous connaissez, et la ligne fautive.`,
    mistakeRun: 'Le déroulement à vérifier',
    runStep: 'Étape du déroulement',
    runStepOf: (k, of) => `${k} sur ${of}`,
    previousRunStep: 'Étape précédente du déroulement',
    nextRunStep: 'Étape suivante du déroulement',
    wrongLine: 'La ligne fautive',
    answerStepAndLine: 'Choisissez d’abord une étape et une ligne du code.',
    findRight: (step, line) => `étape ${step}, ligne ${line}`,
    findParts: (step, line) => `L’étape\u202f: ${step ? 'juste' : 'fausse'}. La ligne\u202f: ${line ? 'juste' : 'fausse'}.`,
    whyFindMistake: (step, line, text, does) => `Le déroulement s’écarte du tri pour la première fois à l’étape ${step}. C’est la ligne ${line}, «\u202f${text}\u202f», qui est changée. ${does}`,
    changedLine: 'ligne changée',
    librarySide: 'Le tri de la bibliothèque',
    mistakeSide: (name) => `L’erreur ${name}`,
    atStep: (k) => `À l’étape ${k}`,
    lineRun: (text) => `Ligne exécutée\u202f: ${text}`,
    seeMistake: 'Voir l’erreur',
    mistakeShown: (name, k) => `Ci-dessous\u202f: le déroulement de l’erreur ${name} à côté du tri de la bibliothèque, à l’étape ${k}, où il s’en écarte pour la première fois.`,
    hideMistake: 'Masquer l’erreur',
    mistakeHeading: (name) => `Pas le tri de la bibliothèque\u202f: l’erreur ${name}`,
    mistakeLead: 'Chaque étape ci-dessous est un pas de ce code, celui de la bibliothèque avec une ligne changée, rejoué\u202f; la trace est ce qu’il a écrit.',
    mistakeNoLesson: 'La leçon et les exercices sont corrigés par le déroulement de la bibliothèque, pas par celui-ci\u202f: ils sont sur une page du tri de la bibliothèque, pas ici.',
  };
  // The mistakes' texts of the page's texts t.
  const textsOf = (t) => (t.lang === 'fr' ? fr : en);

  // What a verdict says of an answer that is mistake's, in the texts t.
  const namedText = (t, mistake) => t.namedMistake(mistake);

  return {catalogue, replayOf, departure, tableAt, runsOf, eventsOf, callsOf, lettersKnown, lettered, mistakenAnswers, withMistakes, named, makeFind, readFind, findParts,
    texts: {en, fr}, textsOf, namedText};
})();
