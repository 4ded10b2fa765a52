// "Check your trace": a learner's own program, run on the table shown,
// printed its trace (and perhaps the tables, with affichertab); this
// compares that output with the library's, line by line. The library's
// lines are read from the replay of its steps (replay.js): the trace lines
// it reported, each with the step that wrote it and the call it belongs to,
// and the tables as affichertab prints them; nothing of the sort is worked
// out here. No page is needed: node loads this file as the pages do, as a
// script.
'use strict';

const TrisTraceCheck = (() => {
  // The most characters of a paste that are read: far more than the output
  // of any table a page holds (64 values print about 400 short lines), few
  // enough that a paste of megabytes is cut at once rather than split.
  const mostCharacters = 65536;

  // What affichertab prints for a value: a whole number, alone on its line.
  const isValue = (text) => /^-?\d+$/.test(text);

  // The lines of the library's output for the sort replay holds, in order:
  // the table as printed before the sort, the trace, and the table after,
  // each {part: 'before', 'trace' or 'after', text, step, call}: step is the
  // step the player shows the line at (the table before at step 0, after at
  // the last step), call the function that writes a trace line, or null.
  function libraryLines(replay) {
    const n = replay.values.length;
    const last = replay.states.length - 1;
    const lines = replay.values.map((text) => ({part: 'before', text, step: 0, call: null}));
    let written = 0;
    replay.states.forEach((s, k) => {
      if (s.event !== 'traceLine') return;
      const text = replay.traceLines[written++];
      const before = replay.states[k - 1];
      let call = `triFusion(A, ${n})`;
      if (text === 'Sous Tri fusion' && before.done) call = `sousTriFusion(A, ${before.done.first}, ${before.done.size})`;
      const m = before.merge;
      if ((text === 'Malloc' || text === 'CopySousTable') && m) call = `fusion(A, ${m.first}, ${m.middle}, ${m.size})`;
      lines.push({part: 'trace', text, step: k, call});
    });
    for (const text of replay.states[last].table) lines.push({part: 'after', text, step: last, call: null});
    return lines;
  }

  // The lines of paste, at most mostCharacters of it, each {number, text}:
  // its number in the paste from 1, its text with runs of spaces made one
  // and the spaces at its ends dropped, so that a CR before the line feed, a
  // tab or a stray space make no difference; cut says whether the paste was
  // longer.
  function readPaste(paste) {
    const text = String(paste);
    const cut = text.length > mostCharacters;
    const lines = (cut ? text.slice(0, mostCharacters) : text).split(/\r\n|\r|\n/)
      .map((line, k) => ({number: k + 1, text: line.replace(/\s+/g, ' ').trim()}));
    return {lines, cut};
  }

  // The runs of consecutive value lines of lines, a blank line or any
  // other ending a run.
  function valueRuns(lines) {
    const runs = [];
    let run = null;
    for (const line of lines) {
      if (isValue(line.text)) {
        if (!run) runs.push(run = []);
        run.push(line);
      } else {
        run = null;
      }
    }
    return runs;
  }

  // How many values the merge sort whose trace lines are given sorted, if
  // they are the whole trace of some table's sort: a "Malloc" and a
  // "CopySousTable" a merge, one merge fewer than the values, two calls a
  // merge and one more, and "Tri fusion" once; else null.
  function traceLength(given) {
    const count = (text) => given.filter((l) => l.text === text).length;
    const merges = count('Malloc');
    const whole = count('Tri fusion') === 1 && count('CopySousTable') === merges
      && count('Sous Tri fusion') === 2 * merges + 1 && 4 * merges + 2 === given.length;
    return whole ? merges + 1 : null;
  }

  // The verdict on paste, the output of a learner's program for the table
  // and sort replay holds:
  //   {kind: 'empty'}: nothing but blank lines;
  //   {kind: 'anotherTable', printed, shown}: the values printed first are
  //     not the table shown (both as lists of the values' text);
  //   {kind: 'anotherLength', length, n}: it sorted a table of length values,
  //     not n;
  //   {kind: 'traceForInsertion', line}: trace lines, from that line, where
  //     the sort (the insertion sort) writes none;
  //   {kind: 'same', lines, merge}: every line is the library's; lines
  //     counts the paste from its first line that is not blank to its last;
  //   {kind: 'differs', line, ended, expected, given, part, call, step}: line
  //     is the first line of the paste that is not the library's (ended: the
  //     paste ended there, its last line's number given, where the library's
  //     goes on); expected, the library's line there, or null past its end;
  //     given, the paste's, or null past its end; part and call, the
  //     library's line's (part 'extra' past its end); step, the step that
  //     shows it;
  // each with cut, whether the paste was cut at mostCharacters.
  function compare(paste, replay) {
    const {lines, cut} = readPaste(paste);
    const given = lines.filter((l) => l.text !== '');
    if (!given.length) return {kind: 'empty', cut};
    const merge = replay.sort === 'merge';
    const library = libraryLines(replay);
    const shown = replay.values;
    const n = shown.length;
    const last = replay.states.length - 1;

    if (!merge) {
      const traced = given.find((l) => ['Sous Tri fusion', 'Malloc', 'CopySousTable', 'Tri fusion'].includes(l.text));
      if (traced) return {kind: 'traceForInsertion', line: traced.number, cut};
    }
    // The table printed first, if the paste starts with one: the values up
    // to the first line that is not one. The insertion sort's tables
    // printed without a blank line between them are one run: the first n
    // values are the table before.
    const runs = valueRuns(lines);
    const first = runs.length && runs[0][0] === given[0] ? runs[0] : null;
    if (first) {
      const whole = !merge && first.length === given.length;
      const texts = (whole ? first.slice(0, n) : first).map((l) => l.text);
      if (n === 0 || !texts.slice(0, n).every((text, k) => text === shown[k])) {
        return {kind: 'anotherTable', printed: texts, shown, cut};
      }
      if (texts.length !== n) return {kind: 'anotherLength', length: texts.length, n, cut};
    } else if (merge) {
      // No table before it: a whole trace of some other table's sort.
      const length = traceLength(given.filter((l) => !isValue(l.text)));
      if (length !== null && length !== Math.max(n, 1)) return {kind: 'anotherLength', length, n, cut};
    }

    // The library's lines that the paste has: the trace, the table before
    // if it printed it, the table after if it printed any value after the
    // table before; the insertion sort's tables always, as they are all it
    // prints.
    const after = given.some((l) => isValue(l.text) && !(first && first.includes(l)));
    const expected = library.filter((l) => !merge || l.part === 'trace' || (l.part === 'before' ? first : after));
    for (let k = 0; k < Math.max(expected.length, given.length); ++k) {
      const e = expected[k];
      const g = given[k];
      if (e && g && e.text === g.text) continue;
      if (!g) {
        return {kind: 'differs', line: given.at(-1).number, ended: true, expected: e.text, given: null,
          part: e.part, call: e.call, step: e.step, cut};
      }
      return {kind: 'differs', line: g.number, ended: false, expected: e ? e.text : null, given: g.text,
        part: e ? e.part : 'extra', call: e ? e.call : null, step: e ? e.step : last, cut};
    }
    return {kind: 'same', lines: given.at(-1).number - given[0].number + 1, merge, cut};
  }

  // A line as a verdict quotes it: at most 120 characters of it.
  const clipped = (text) => (text.length > 120 ? `${text.slice(0, 119)}…` : text);

  // What the page says of verdict v in the language t: alert, the reason a
  // paste is not compared, or '' when it is; said, the verdict's sentences;
  // step, the step "Show it in the player" goes to, or null for none.
  function said(t, v) {
    const cut = v.cut ? [t.checkCut(mostCharacters)] : [];
    const refused = (alert) => ({alert: [alert, ...cut].join(' '), said: [], step: null});
    switch (v.kind) {
      case 'empty':
        return refused(t.checkEmpty);
      case 'anotherTable':
        return refused(t.checkAnotherTable(clipped(v.printed.join(' ')), v.shown.length ? v.shown.join(' ') : t.checkNoValues));
      case 'anotherLength':
        return refused(t.checkAnotherLength(v.length, v.n));
      case 'traceForInsertion':
        return refused(t.checkTraceForInsertion(v.line));
      case 'same':
        return {alert: '', said: [v.merge ? t.checkSame(v.lines) : t.checkSameTables(v.lines), ...cut], step: null};
      default: {
        const where = v.part === 'trace' ? t.checkInCall(v.call) : v.part === 'before' ? t.checkInBefore
          : v.part === 'after' ? t.checkInAfter : t.checkPastEnd;
        return {
          alert: '',
          said: [v.ended ? t.checkEndsAt(v.line, where) : t.checkDiffersAt(v.line, where),
            v.expected === null ? t.checkLibraryNothing : t.checkLibraryWrote(clipped(v.expected)),
            v.given === null ? t.checkYoursNothing : t.checkYoursWrote(clipped(v.given)), ...cut],
          step: v.step,
        };
      }
    }
  }

  return {mostCharacters, libraryLines, readPaste, compare, said};
})();
