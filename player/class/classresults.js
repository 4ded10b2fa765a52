// A class's results: the answer codes a teacher pastes, one a line, read
// (answercode.js) and graded again against the library's runs, as the
// exercises grade (exercises.js), on the page's own source of tables; then
// the table of them, a row a learner and a row a question, and its CSV.
// Nothing here keeps or sends a code. No page is needed: node loads this
// file as the pages do, as a script.
'use strict';

const TrisClassResults = (() => {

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
    page: source.fresh ? null : TrisAnswerCode.pageHash(source.sorts[0], source.table(() => 0)),
    kinds: TrisExercises.offered(source),
  });

  // The set of a code that its answers were given on, from a round of
  // exercises (TrisExercises.Round) on source, own when each learner's
  // tables are their own.
  const setOfRound = (round, source, own) => {
    const {page} = pageOf(source);
    return {kind: round.kind, mode: round.mode, seed: round.seed, ...(own && {own: true}), ...(page !== null && {page}),
      ...(round.count !== TrisExercises.questionsInTest && {questions: round.count}),
      ...(round.sizes && {sizes: [round.sizes.least, round.sizes.most]}),
      // How many times the learner started this Test on their device, where
      // it keeps that.
      ...(Number.isSafeInteger(round.starts) && round.starts > 0 && {started: round.starts})};
  };

  // The code of the answers given so far in round, by name, with the
  // learner's identifier id if any.
  const codeOfRound = (round, source, own, name, id = '') => TrisAnswerCode.write(setOfRound(round, source, own), name,
    round.answers.map(({exercise, verdict}) => TrisAnswerCode.answerOf(exercise, verdict.given)), id);

  // The seed the tables of a set's learner named name are made from.
  const tablesSeed = (set, name) => (set.own ? TrisAnswerCode.ownSeed(set.seed, name) : set.seed);

  // Reads codes (from linesOf) on the page of source: each {line, text,
  // code} or {line, text, refused, ...}, refused: those of read(), or
  // 'otherPage' (made on a page of another table), 'kind' (of a kind this
  // page does not offer).
  const readAll = (codes, source) => {
    const here = pageOf(source);
    return codes.map((entry) => {
      const code = TrisAnswerCode.read(entry.text);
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
      const key = TrisAnswerCode.setKey(entry.code.set);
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
        rounds.set(tables, new TrisExercises.Round(set.kind, set.mode, set.seed, source, {tables,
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
        if (!made.has(key)) {
          made.set(key, k === 0 ? round.exercise : TrisExercises.make(set.kind, round.tables, k, round.source));
        }
        return made.get(key);
      },
      questions: (name) => (set.mode === 'test' ? roundOf(name).length : null),
    };
  };

  // An answer of a code made before the table after a merge was graded
  // with its letters (TrisAnswerCode.unlettered), graded as it was then:
  // right where its values are the table's after the merge, in order. It
  // names no mistake: values alone cannot show which copy of an equal
  // value a merge put first, the one mistake the letters catch.
  const byValues = (exercise) => ({...exercise, answer: {...exercise.answer, copies: {}},
    right: exercise.right.map((v) => String(v).replace(/[a-z]+$/, ''))});

  // Grades one code read, of the set, with exercises (from exercisesOf):
  // {line, name, id, answers: [{exercise, given, right}], right}, or {line,
  // refused}: 'otherSet', 'count' (not the Test's number of answers: count,
  // wanted), 'answer' (answer k, from 1, cannot be graded).
  const gradeOne = (entry, set, exercises) => {
    const {line, text} = entry;
    if (!entry.code) return entry;
    const {name, answers} = entry.code;
    const id = entry.code.id ?? '';
    if (TrisAnswerCode.setKey(entry.code.set) !== TrisAnswerCode.setKey(set)) {
      return {line, text, refused: 'otherSet', set: entry.code.set};
    }
    const wanted = exercises.questions(name);
    if (wanted !== null && answers.length !== wanted) return {line, text, refused: 'count', count: answers.length, wanted};
    const graded = [];
    for (let k = 0; k < answers.length; ++k) {
      const ex = exercises.exercise(name, k);
      const given = TrisAnswerCode.givenOf(ex, answers[k]);
      const old = TrisAnswerCode.unlettered(ex, answers[k]);
      const verdict = given === null ? {refused: 'none'} : TrisExercises.grade(old ? byValues(ex) : ex, given, {naming: false});
      if (verdict.refused) return {line, text, refused: 'answer', k: k + 1};
      graded.push({exercise: ex, given: verdict.given, right: verdict.right, ...(old ? {mistake: null} : {})});
    }
    return {line, text, name, id, same: JSON.stringify(entry.code), answers: graded,
      right: graded.filter((a) => a.right).length, started: entry.code.set.started ?? null};
  };

  // Which of a learner's attempts counts: the latest, or the best (the most
  // right; the latest of those on a tie).
  const rules = ['latest', 'best'];

  // The learners of the codes graded (each from gradeOne), each with their
  // attempts: a learner is their identifier, in any case, where a code
  // gives one; a code without one is its name's, in any case, and joins the
  // one learner with an identifier who sent a code under that name, if
  // there is exactly one. The same code twice is one attempt, the second
  // refused as 'same' (first, the line of the first). Attempts are in the
  // order the learner made them: by the starts their device counted, then
  // as pasted. Returns {learners: [[attempt]], refused}.
  const learnersOf = (graded) => {
    const groups = new Map();
    const namesOf = new Map();
    const counted = graded.filter((g) => !g.refused);
    for (const g of counted) {
      if (!g.id) continue;
      const key = `id ${g.id.toLowerCase()}`;
      if (!groups.has(key)) groups.set(key, []);
      groups.get(key).push(g);
      const name = g.name.toLowerCase();
      if (!namesOf.has(name)) namesOf.set(name, new Set());
      namesOf.get(name).add(key);
    }
    for (const g of counted) {
      if (g.id) continue;
      const ids = namesOf.get(g.name.toLowerCase());
      const key = ids?.size === 1 ? [...ids][0] : `name ${g.name.toLowerCase()}`;
      if (!groups.has(key)) groups.set(key, []);
      groups.get(key).push(g);
    }
    const refused = [];
    const learners = [...groups.values()].map((codes) => {
      const seen = new Map();
      const attempts = [];
      for (const g of codes.sort((a, b) => a.line - b.line)) {
        if (seen.has(g.same)) refused.push({line: g.line, text: g.text, refused: 'same', first: seen.get(g.same)});
        else {
          seen.set(g.same, g.line);
          attempts.push(g);
        }
      }
      return attempts.sort((a, b) => (a.started ?? 0) - (b.started ?? 0) || a.line - b.line);
    });
    return {learners, refused};
  };

  // The table of the codes graded (each from gradeOne), for the set, its
  // names sorted in lang's order, each learner's attempt that counts by rule
  // (one of rules): {set, rule, questions, learners, byQuestion, refused}.
  // learners: each the attempt counted {line, name, id, answers, right,
  // started}, with attempts (all of them, in order) and counted (its place
  // among them); byQuestion: for each question, over the attempts counted,
  // {answered, right, wrong}, wrong the commonest wrong answer {given,
  // exercise, count} (the first in the learners' order on a tie) or null;
  // refused: each code not counted, by line, {line, refused, ...}.
  const tabulate = (graded, set, lang = 'en', rule = 'latest') => {
    const grouped = learnersOf(graded);
    const refused = [...graded.filter((g) => g.refused), ...grouped.refused];
    const learners = grouped.learners.map((attempts) => {
      let counted = attempts.length - 1;
      if (rule === 'best') {
        for (let k = counted - 1; k >= 0; --k) if (attempts[k].right > attempts[counted].right) counted = k;
      }
      return {...attempts[counted], attempts, counted};
    });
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
    return {set, rule, questions, learners, byQuestion, refused};
  };

  // The mistake that gives a wrong answer (one of gradeOne's), by the rule
  // a verdict names one by (TrisExercises.grade: the mistakes' runs on the
  // question as the learner saw it), or null; worked out once an answer,
  // since it runs each mistake of the sort on the learner's table.
  const mistakeOf = (answer) => {
    if (answer.right) return null;
    if (answer.mistake === undefined) answer.mistake = TrisExercises.grade(answer.exercise, answer.given).mistake ?? null;
    return answer.mistake;
  };

  // Each wrong answer of the table's attempts, for the class's mistakes to
  // be named one at a time (mistakeOf), a page answering between them.
  const wrongAnswers = (table) => table.learners.flatMap((l) => l.attempts.flatMap((a) => a.answers.filter((g) => !g.right)));

  // The class's mistakes, over the attempts counted: {byQuestion, ranked}.
  // byQuestion: for each question, its wrong answers, each {given, count,
  // mistake, exercise}, the most given first (in the learners' order on a
  // tie); where each learner's tables are their own, their answers are to
  // tables of their own, so that those of one mistake are counted together
  // (given null), and those that no mistake gives together too. ranked:
  // each mistake that a learner made, {mistake, learners, questions,
  // example}, by how many learners made it (the catalogue's order on a
  // tie), questions the numbers of those it was made in, example {exercise,
  // given}, the first answer that made it.
  const classMistakes = (table, catalogue = []) => {
    const own = Boolean(table.set && table.set.own);
    const byQuestion = Array.from({length: table.questions}, (_, k) => {
      const groups = new Map();
      for (const l of table.learners) {
        const a = l.answers[k];
        if (!a || a.right) continue;
        const mistake = mistakeOf(a);
        const key = own ? mistake ?? '' : a.given;
        const seen = groups.get(key);
        groups.set(key, {given: own ? null : a.given, count: (seen?.count ?? 0) + 1, mistake, exercise: seen?.exercise ?? a.exercise});
      }
      return [...groups.values()].sort((a, b) => b.count - a.count);
    });
    const made = new Map();
    for (const l of table.learners) {
      l.answers.forEach((a, k) => {
        const mistake = a.right ? null : mistakeOf(a);
        if (!mistake) return;
        const seen = made.get(mistake) ?? {mistake, learners: new Set(), questions: new Set(), example: {exercise: a.exercise, given: a.given}};
        seen.learners.add(l);
        seen.questions.add(k + 1);
        made.set(mistake, seen);
      });
    }
    const order = (name) => {
      const k = catalogue.findIndex((m) => m.name === name);
      return k < 0 ? catalogue.length : k;
    };
    const ranked = [...made.values()].map((m) => ({...m, learners: m.learners.size, questions: [...m.questions].sort((a, b) => a - b)}))
      .sort((a, b) => b.learners - a.learners || order(a.mistake) - order(b.mistake) || (a.mistake < b.mistake ? -1 : 1));
    return {byQuestion, ranked};
  };

  // Reads and grades the codes of text on source, at once: tabulate's table,
  // with cut (linesOf's) and set null when no code was read.
  const results = (text, source, lang = 'en', rule = 'latest') => {
    const {codes, cut} = linesOf(text);
    const read = readAll(codes, source);
    const set = commonestSet(read);
    const exercises = set ? exercisesOf(set, source) : null;
    const graded = read.map((entry) => (set ? gradeOne(entry, set, exercises) : entry));
    return {...tabulate(graded, set, lang, rule), cut};
  };

  // An answer as the table shows it, in the texts t: a choice by its label,
  // anything else as read.
  const answerText = (t, exercise, given) => {
    if (!exercise.choices) return given;
    return TrisExercises.texts(t, exercise).choices.find((c) => c.value === given)?.label ?? given;
  };

  // The set, in words of the texts t: its kind, mode and seed, and whether
  // each learner's tables are their own.
  const setText = (t, set) => {
    return t.resultsSetName(TrisExercises.setKindName(t, set.kind), set.mode === 'test' ? t.test : t.training, set.seed,
      Boolean(set.own));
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
  })[r.refused]();

  // Each row of the table, in order: every attempt of each learner, as
  // {learner, attempt, k}, attempt the kth of the learner's.
  const attemptRows = (table) => table.learners.flatMap((learner) =>
    learner.attempts.map((attempt, k) => ({learner, attempt, k})));

  // The table as rows of text, in the texts t: its head, then a row an
  // attempt (attemptRows). Its columns: the name; the identifier, where a
  // code gives one; the total; where a learner sent more than one code,
  // which attempt it is and which counted, by the table's rule; the times
  // the learner started the Test on their device, where a code says so;
  // then each question, its verdict and the answer given, or empty where
  // none was; and, where named (mistakeOf, each worked out here where it
  // is not yet), the mistakes that gave the attempt's wrong answers, where
  // one did in any attempt. The score comes before the questions, whose
  // answers may be long, so that it is in view where they are not.
  const columnsOf = (table) => {
    const has = (what) => table.learners.some(what);
    return {ids: has((l) => l.attempts.some((a) => a.id)), attempts: has((l) => l.attempts.length > 1),
      started: has((l) => l.attempts.some((a) => a.started !== null && a.started !== undefined))};
  };
  const mistakesMade = (t, attempt) => attempt.answers.flatMap((a, k) => {
    const mistake = mistakeOf(a);
    return mistake ? [t.resultsMistakeAt(k + 1, t.mistakeName(mistake))] : [];
  }).join('; ');
  const rowsOf = (t, table, named = true) => {
    const {ids, attempts, started} = columnsOf(table);
    const mistakes = named && wrongAnswers(table).some((a) => mistakeOf(a));
    const head = [t.resultsName, ...(ids ? [t.resultsId] : []), t.resultsTotal(table.questions),
      ...(attempts ? [t.resultsAttempt, t.resultsCountedHead] : []), ...(started ? [t.resultsStarted] : []),
      ...Array.from({length: table.questions}, (_, k) => t.questionNumber(k + 1)), ...(mistakes ? [t.resultsMistakesMade] : [])];
    return [head, ...attemptRows(table).map(({learner, attempt, k}) => [attempt.name, ...(ids ? [attempt.id] : []),
      String(attempt.right),
      ...(attempts ? [t.resultsAttemptOf(k + 1, learner.attempts.length), k === learner.counted ? t.resultsRule(table.rule) : '']
        : []),
      ...(started ? [String(attempt.started ?? '')] : []),
      ...Array.from({length: table.questions}, (_, q) => {
        const a = attempt.answers[q];
        return a ? t.resultsCell(a.right, answerText(t, a.exercise, a.given)) : '';
      }), ...(mistakes ? [mistakesMade(t, attempt)] : [])])];
  };

  // A cell of CSV (RFC 4180), its fields apart by separator: quoted when it
  // holds a quote, the separator or a line break; and one that a
  // spreadsheet would take for a formula (it starts with =, +, -, @, a tab
  // or a carriage return) starts with an apostrophe, which makes it text.
  const csvCell = (text, separator = ',') => {
    const safe = /^[=+\-@\t\r]/.test(text) ? `'${text}` : text;
    return /["\r\n]/.test(safe) || safe.includes(separator) ? `"${safe.replace(/"/g, '""')}"` : safe;
  };

  // Rows as a CSV file's text, a line a row, each ended by CR LF; cells of
  // text made safe (csvCell), numbers as they are; with UTF-8's byte order
  // mark first, for the spreadsheets that need it to read UTF-8, where bom.
  const number = (n) => ({number: n});
  const csvOf = (rows, {separator = ',', bom = true, decimal = '.'} = {}) => `${bom ? '\ufeff' : ''}${rows.map((row) =>
    row.map((cell) => (typeof cell === 'object' ? String(cell.number).replace('.', decimal) : csvCell(cell, separator)))
      .join(separator)).join('\r\n')}\r\n`;

  // The table as a CSV file's text: the table as the page shows it.
  const csv = (t, table) => csvOf(rowsOf(t, table));

  // The learners a gradebook can match, those with an identifier, each by
  // the attempt counted; and how many are left out for want of one.
  const identified = (table) => ({learners: table.learners.filter((l) => l.id),
    without: table.learners.filter((l) => !l.id).length});

  // For Moodle's grade import (Grades, Import, CSV file): the identifier,
  // matched with the users' e-mail, username or ID number as the teacher
  // maps it; the name, for the eye; one grade column, of the attempt
  // counted; the maximum grade. Comma separated, UTF-8.
  const moodleCsv = (t, table) => csvOf([[t.exportId, t.resultsName, t.exportGrade, t.exportMaximum],
    ...identified(table).learners.map((l) => [l.id, l.name, number(l.right), number(table.questions)])], {bom: false});

  // For Canvas's Gradebook import: its columns Student, ID, SIS User ID, SIS
  // Login ID and Section, the identifier as the SIS Login ID where it is an
  // e-mail, else as the SIS User ID, and the Canvas ID left empty; then a
  // column for the assignment, named title, which the import makes where
  // the course has none; its Points Possible on the second line.
  const canvasCsv = (t, table, title) => csvOf([['Student', 'ID', 'SIS User ID', 'SIS Login ID', 'Section', title],
    ['Points Possible', '', '', '', '', number(table.questions)],
    ...identified(table).learners.map((l) => [l.name, '', l.id.includes('@') ? '' : l.id, l.id.includes('@') ? l.id : '', '',
      number(l.right)])], {bom: false});

  // The convention of a spreadsheet that reads lang: its decimal sign, and
  // its separator of a list, ";" where the decimal sign is a comma.
  const conventionOf = (lang) => {
    const decimal = new Intl.NumberFormat(lang).formatToParts(0.5).find((p) => p.type === 'decimal')?.value ?? '.';
    return {decimal, separator: decimal === ',' ? ';' : ','};
  };

  // For a spreadsheet, in the reader's convention (conventionOf t's
  // language: ";" and "," in French): a row a learner, the attempt
  // counted, each question 1 right or 0 wrong (empty where none was given),
  // the right answers, out of how many, their share, the learner's
  // attempts and which counted.
  const sheetCsv = (t, table) => {
    const ids = table.learners.some((l) => l.id);
    const share = (l) => number(table.questions ? Math.round((l.right / table.questions) * 1000) / 1000 : 0);
    return csvOf([[t.resultsName, ...(ids ? [t.resultsId] : []),
      ...Array.from({length: table.questions}, (_, k) => t.questionNumber(k + 1)), t.exportRight, t.exportOutOf,
      t.exportShare, t.exportAttempts, t.resultsCountedHead],
    ...table.learners.map((l) => [l.name, ...(ids ? [l.id] : []),
      ...Array.from({length: table.questions}, (_, q) => (l.answers[q] ? number(l.answers[q].right ? 1 : 0) : '')),
      number(l.right), number(table.questions), share(l), number(l.attempts.length), t.resultsRule(table.rule)])],
    conventionOf(t.lang));
  };

  return {mostCodes, mostCharacters, linesOf, pageOf, setOfRound, codeOfRound, tablesSeed, readAll, commonestSet,
    exercisesOf, gradeOne, rules, learnersOf, tabulate, results, answerText, setText, refusalText, attemptRows, columnsOf, rowsOf, csvCell,
    csv, identified, conventionOf, moodleCsv, canvasCsv, sheetCsv, mistakeOf, wrongAnswers, classMistakes};
})();
