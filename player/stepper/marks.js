// The marks a cell of A or a box of a scratch row can carry, each defined
// once: the class the views give it (and player.css styles), the text of
// text.js that names it, in the legend and to a screen reader, which sorts'
// legend shows it, whether it is put away while a question is asked, and
// whether the Overview's bars show it. The legend is made from this table,
// and tests/player/marks.test.mjs checks that each mark has its style and
// its words in both languages. No page is needed: node loads this file as
// the page does, as a script before the replay's.
'use strict';

const TrisMarks = (() => {
  // Each row: mark, its class; words, the key of its text, or a key by sort
  // where the sorts name it differently; legend, 'both', 'merge' or
  // 'insertion' for the sorts whose legend shows it, '' for none; asked,
  // true for a mark of the step shown that the question's own marks replace;
  // bar, true for a mark the Overview's bars show. The legend lists the rows
  // in this order.
  const marks = [
    {mark: 'in-range', words: 'legendRange', legend: 'both', asked: false, bar: true},
    {mark: 'run-left', words: 'legendLeft', legend: 'merge', asked: false, bar: false},
    {mark: 'run-right', words: 'legendRight', legend: 'merge', asked: false, bar: false},
    {mark: 'head', words: 'legendHeads', legend: 'merge', asked: true, bar: false},
    {mark: 'head-asked', words: 'legendHeadsAsked', legend: 'merge', asked: false, bar: false},
    {mark: 'compared', words: {merge: 'legendHeads', insertion: 'legendCompared'}, legend: 'insertion', asked: true, bar: true},
    {mark: 'stale', words: 'legendStale', legend: 'merge', asked: false, bar: false},
    {mark: 'hole', words: 'legendHole', legend: 'insertion', asked: false, bar: false},
    {mark: 'next', words: 'legendNext', legend: 'merge', asked: false, bar: false},
    {mark: 'written', words: 'legendWritten', legend: 'both', asked: true, bar: true},
    {mark: 'sorted', words: 'legendSorted', legend: 'both', asked: false, bar: false},
    {mark: 'sorted-start', words: 'legendSortedStart', legend: 'merge', asked: false, bar: false},
    {mark: 'merged', words: 'legendMerged', legend: '', asked: false, bar: false},
    {mark: 'moved', words: 'legendMoved', legend: '', asked: true, bar: false},
    {mark: 'taken', words: 'legendTaken', legend: '', asked: true, bar: false},
    {mark: 'used', words: 'legendUsed', legend: '', asked: false, bar: false},
    {mark: 'empty', words: 'legendEmpty', legend: '', asked: false, bar: false},
    {mark: 'key', words: 'keyRow', legend: '', asked: false, bar: false},
  ];
  const byMark = new Map(marks.map((row) => [row.mark, row]));

  // The key of the text that names mark in sort ('merge' or 'insertion');
  // undefined for a class that is no mark.
  const wordsKey = (mark, sort) => {
    const row = byMark.get(mark);
    if (!row) return undefined;
    return typeof row.words === 'string' ? row.words : row.words[sort];
  };

  // The marks, in the words of the texts t, as a screen reader says them:
  // one after the other, separated by commas.
  const words = (marks, sort, t) => marks.map((m) => t[wordsKey(m, sort)]).filter(Boolean).join(', ');

  // The marks the question's own replace, and those the bars show.
  const asked = new Set(marks.filter((row) => row.asked).map((row) => row.mark));
  const onBars = new Set(marks.filter((row) => row.bar).map((row) => row.mark));

  // The marks of a cell that its bar in the Overview shows, in order.
  const ofBar = (marks) => marks.filter((m) => onBars.has(m));

  // The legend's entries, in order: {mark, words, only}, only the sort
  // whose legend alone shows it ('merge' or 'insertion'), or '' for both.
  const legend = () => marks.filter((row) => row.legend).map((row) => ({
    mark: row.mark,
    words: wordsKey(row.mark, row.legend === 'both' ? 'merge' : row.legend),
    only: row.legend === 'both' ? '' : row.legend,
  }));

  return {marks, wordsKey, words, asked, onBars, ofBar, legend};
})();
