// A class's results: the answer codes a teacher pastes, one a line, read
// (answercode.js) and graded again against the library's runs, as the
// exercises grade (exercises.js), on the page's own source of tables; then
// the table of them, a row a learner and a row a question, and its CSV.
// Nothing here keeps or sends a code. No page is needed: node loads this
// file as a module, and the pages as a script.
'use strict';

const TrisClassResults = (() => {
  const X = typeof TrisExercises === 'object' ? TrisExercises : require('./exercises.js');
  const C = typeof TrisAnswerCode === 'object' ? TrisAnswerCode : require('./answercode.js');

  // The most codes read at once, and the longest text read: past them, the
  // page says what it left.
  const mostCodes = 2000;
  const mostCharacters = 2_000_000;

  // The codes in text: each line that holds anything but spaces, trimmed,
  // with its number (from 1); {codes, cut}, cut the first line left unread
  // (past mostCodes codes, or mostCharacters characters), or 0.
  const linesOf = (text) => {
    const whole = String(text ?? '');
    const kept = whole.slice(0, mostCharacters);
    const lines = kept.split(/\r\n|\n|\r/);
    const codes = [];
    let cut = 0;
    for (let k = 0; k < lines.length; ++k) {
      const line = lines[k].trim();
      if (!line) continue;
      if (codes.length === mostCodes || (k === lines.length - 1 && kept.length < whole.length)) {
        cut = k + 1;
        break;
      }
      codes.push({line: k + 1, text: line});
    }
    return {codes, cut};
  };

  // What a page is, for its codes: {page, kinds}, the hash of the table it
  // holds (null on a page of fresh tables) and the kinds it offers.
  const pageOf = (source) => ({
    page: source.fresh ? null : C.pageHash(source.sorts[0], source.table(() => 0)),
    kinds: X.offered(source),
  });

  // The set of a code that its answers were given on, from a round of
  // exercises (TrisExercises.Round) on source, own when each learner's
  // tables are their own.
  const setOfRound = (round, source, own) => {
    const {page} = pageOf(source);
    return {kind: round.kind, mode: round.mode, seed: round.seed, ...(own && {own: true}), ...(page !== null && {page}),
      ...(round.count !== X.questionsInTest && {questions: round.count}),
      ...(round.sizes && {sizes: [round.sizes.least, round.sizes.most]}),
      // How many times the learner started this Test on their device, where
      // it keeps that.
      ...(Number.isSafeInteger(round.starts) && round.starts > 0 && {started: round.starts})};
  };

  // The code of the answers given so far in round, by name.
  const codeOfRound = (round, source, own, name) => C.write(setOfRound(round, source, own), name,
    round.answers.map(({exercise, verdict}) => C.answerOf(exercise, verdict.given)));

  // The seed the tables of a set's learner named name are made from.
  const tablesSeed = (set, name) => (set.own ? C.ownSeed(set.seed, name) : set.seed);

  // Reads codes (from linesOf) on the page of source: each {line, text,
  // code} or {line, text, refused, ...}, refused: those of read(), or
  // 'otherPage' (made on a page of another table), 'kind' (of a kind this
  // page does not offer).
  const readAll = (codes, source) => {
    const here = pageOf(source);
    return codes.map((entry) => {
      const code = C.read(entry.text);
      if (code.refused) return {...entry, ...code};
      if ((code.set.page ?? null) !== here.page) return {...entry, refused: 'otherPage'};
      if (code.set.kind !== 'mixed' && !code.set.kind.split(',').every((kind) => here.kinds.includes(kind))) {
        return {...entry, refused: 'kind', kind: code.set.kind};
      }
      return {...entry, code};
    });
  };

  // The set most of the codes read are of, the first of them on a tie; null
  // when none was read.
  const commonestSet = (read) => {
    const counts = new Map();
    for (const entry of read) {
      if (!entry.code) continue;
      const key = C.setKey(entry.code.set);
      const seen = counts.get(key);
      counts.set(key, {set: entry.code.set, count: (seen?.count ?? 0) + 1});
    }
    let best = null;
    for (const seen of counts.values()) if (!best || seen.count > best.count) best = seen;
    return best ? best.set : null;
  };

  // The exercises of a set on source, as the learners were asked them, each
  // made once: {exercise(name, k), question k of the learner named name;
  // questions(name), how many a Test asks them, or null in Training, where
  // each answers as many as they like}.
  // Each learner's questions are those of the round the page made them,
  // with the set's count and sizes.
  const exercisesOf = (set, source) => {
    const rounds = new Map();
    const made = new Map();
    const roundOf = (name) => {
      const tables = tablesSeed(set, name);
      if (!rounds.has(tables)) {
        rounds.set(tables, new X.Round(set.kind, set.mode, set.seed, source, {tables,
          ...(set.questions !== undefined && {count: set.questions}),
          ...(set.sizes !== undefined && {sizes: {least: set.sizes[0], most: set.sizes[1]}})}));
      }
      return rounds.get(tables);
    };
    return {
      exercise(name, k) {
        const round = roundOf(name);
        if (round.set) return round.set[k];
        const key = `${round.tables} ${k}`;
        if (!made.has(key)) made.set(key, k === 0 ? round.exercise : X.make(set.kind, round.tables, k, round.source));
        return made.get(key);
      },
      questions: (name) => (set.mode === 'test' ? roundOf(name).length : null),
    };
  };

  // Grades one code read, of the set, with exercises (from exercisesOf):
  // {line, name, answers: [{exercise, given, right}], right}, or {line,
  // refused}: 'otherSet', 'count' (not the Test's number of answers: count,
  // wanted), 'answer' (answer k, from 1, cannot be graded).
  const gradeOne = (entry, set, exercises) => {
    const {line, text} = entry;
    if (!entry.code) return entry;
    const {name, answers} = entry.code;
    if (C.setKey(entry.code.set) !== C.setKey(set)) return {line, text, refused: 'otherSet', set: entry.code.set};
    const wanted = exercises.questions(name);
    if (wanted !== null && answers.length !== wanted) return {line, text, refused: 'count', count: answers.length, wanted};
    const graded = [];
    for (let k = 0; k < answers.length; ++k) {
      const ex = exercises.exercise(name, k);
      const given = C.givenOf(ex, answers[k]);
      const verdict = given === null ? {refused: 'none'} : X.grade(ex, given, {naming: false});
      if (verdict.refused) return {line, text, refused: 'answer', k: k + 1};
      graded.push({exercise: ex, given: verdict.given, right: verdict.right});
    }
    return {line, text, name, key: name.toLowerCase(), same: JSON.stringify(entry.code), answers: graded,
      right: graded.filter((a) => a.right).length, started: entry.code.set.started ?? null};
  };

  // The table of the codes graded (each from gradeOne), for the set, its
  // names sorted in lang's order: {set, questions, learners, byQuestion,
  // refused}. learners: each {line, name, answers, right}; byQuestion: for
  // each question, {answered, right, wrong}, wrong the commonest wrong
  // answer {given, exercise, count} (the first in the learners' order on a
  // tie) or null; refused: each code not counted, by line, {line, refused,
  // ...}, with 'same' (the same code as on line first) and 'twice' (another
  // code under this name, on line other), for which neither is counted.
  const tabulate = (graded, set, lang = 'en') => {
    const refused = graded.filter((g) => g.refused);
    const byName = new Map();
    for (const g of graded) {
      if (g.refused) continue;
      if (!byName.has(g.key)) byName.set(g.key, []);
      byName.get(g.key).push(g);
    }
    const learners = [];
    for (const codes of byName.values()) {
      const distinct = [];
      const seen = new Map();
      for (const g of codes) {
        const same = g.same ?? g.text;
        if (seen.has(same)) refused.push({line: g.line, text: g.text, refused: 'same', first: seen.get(same)});
        else {
          seen.set(same, g.line);
          distinct.push(g);
        }
      }
      if (distinct.length === 1) learners.push(distinct[0]);
      else {
        for (const g of distinct) {
          const other = distinct.find((d) => d !== g).line;
          refused.push({line: g.line, text: g.text, refused: 'twice', name: g.name, other});
        }
      }
    }
    // Names in the order of a class list: accents, case and signs aside.
    const collator = new Intl.Collator(lang, {sensitivity: 'base', numeric: true});
    const sortKey = (name) => name.replace(/[^\p{L}\p{N}\s]/gu, '');
    learners.sort((a, b) => collator.compare(sortKey(a.name), sortKey(b.name)) || collator.compare(a.name, b.name)
      || (a.name < b.name ? -1 : a.name > b.name ? 1 : a.line - b.line));
    refused.sort((a, b) => a.line - b.line);
    const questions = Math.max(0, ...learners.map((l) => l.answers.length));
    const byQuestion = Array.from({length: questions}, (_, k) => {
      const given = learners.map((l) => l.answers[k]).filter(Boolean);
      const wrong = new Map();
      for (const a of given) {
        if (a.right) continue;
        const seen = wrong.get(a.given);
        wrong.set(a.given, {given: a.given, exercise: seen?.exercise ?? a.exercise, count: (seen?.count ?? 0) + 1});
      }
      let commonest = null;
      for (const w of wrong.values()) if (!commonest || w.count > commonest.count) commonest = w;
      return {answered: given.length, right: given.filter((a) => a.right).length, wrong: commonest};
    });
    return {set, questions, learners, byQuestion, refused};
  };

  // Reads and grades the codes of text on source, at once: tabulate's table,
  // with cut (linesOf's) and set null when no code was read.
  const results = (text, source, lang = 'en') => {
    const {codes, cut} = linesOf(text);
    const read = readAll(codes, source);
    const set = commonestSet(read);
    const exercises = set ? exercisesOf(set, source) : null;
    const graded = read.map((entry) => (set ? gradeOne(entry, set, exercises) : entry));
    return {...tabulate(graded, set, lang), cut};
  };

  // An answer as the table shows it, in the texts t: a choice by its label,
  // anything else as read.
  const answerText = (t, exercise, given) => {
    if (!exercise.choices) return given;
    return X.texts(t, exercise).choices.find((c) => c.value === given)?.label ?? given;
  };

  // The set, in words of the texts t: its kind, mode and seed, and whether
  // each learner's tables are their own.
  const setText = (t, set) => {
    return t.resultsSetName(X.setKindName(t, set.kind), set.mode === 'test' ? t.test : t.training, set.seed, Boolean(set.own));
  };

  // Why a code was not counted, in the texts t.
  const refusalText = (t, r) => ({
    character: () => t.codeCharacter(r.character),
    length: () => t.codeLength,
    check: () => t.codeCheck,
    later: () => t.codeLater,
    unreadable: () => t.codeUnreadable,
    empty: () => t.codeUnreadable,
    otherPage: () => t.codeOtherPage,
    kind: () => t.codeKind,
    otherSet: () => t.codeOtherSet(setText(t, r.set)),
    count: () => t.codeCount(r.count, r.wanted),
    answer: () => t.codeAnswer(r.k),
    same: () => t.codeSame(r.first),
    twice: () => t.codeTwice(r.other),
  })[r.refused]();

  // The table as rows of text, in the texts t: its head (the name, each
  // question, the total, and the times each learner started the Test on
  // their device where a code says so), then a row a learner, each
  // question's cell its verdict and the answer given, or empty where none
  // was.
  const rowsOf = (t, table) => {
    const started = table.learners.some((l) => l.started !== null && l.started !== undefined);
    const rows = plainRowsOf(t, table);
    if (!started) return rows;
    return [[...rows[0], t.resultsStarted], ...rows.slice(1).map((row, k) => [...row, String(table.learners[k].started ?? '')])];
  };
  const plainRowsOf = (t, table) => [
    [t.resultsName, ...Array.from({length: table.questions}, (_, k) => t.questionNumber(k + 1)), t.resultsTotal(table.questions)],
    ...table.learners.map((l) => [l.name,
      ...Array.from({length: table.questions}, (_, k) => {
        const a = l.answers[k];
        return a ? t.resultsCell(a.right, answerText(t, a.exercise, a.given)) : '';
      }),
      String(l.right)]),
  ];

  // A cell of CSV (RFC 4180): quoted when it holds a quote, a comma or a
  // line break; and one that a spreadsheet would take for a formula (it
  // starts with =, +, -, @, a tab or a carriage return) starts with an
  // apostrophe, which makes it text.
  const csvCell = (text) => {
    const safe = /^[=+\-@\t\r]/.test(text) ? `'${text}` : text;
    return /[",\r\n]/.test(safe) ? `"${safe.replace(/"/g, '""')}"` : safe;
  };

  // The table as a CSV file's text: UTF-8's byte order mark, for the
  // spreadsheets that need it to read UTF-8, then a line a row, each ended
  // by CR LF.
  const csv = (t, table) => `\ufeff${rowsOf(t, table).map((row) => row.map(csvCell).join(',')).join('\r\n')}\r\n`;

  return {mostCodes, mostCharacters, linesOf, pageOf, setOfRound, codeOfRound, tablesSeed, readAll, commonestSet,
    exercisesOf, gradeOne, tabulate, results, answerText, setText, refusalText, rowsOf, csvCell, csv};
})();

if (typeof module === 'object' && module.exports) module.exports = TrisClassResults;
