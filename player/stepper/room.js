// The room the player's parts take and their places: measured once for a
// sort and again when the window changes, so that the parts that change
// from step to step (the sentence, the variables, the theory's line, the
// question and the verdict) keep the room of their longest and nothing
// below them moves, and each step's columns are scrolled into sight.
// Loaded by the page after the rows' script (rows.js) and before the
// player's; node can load it too, but it measures a document.
'use strict';

const TrisRoom = (() => {
  const $ = (id) => document.getElementById(id);

  // The height, in whole pixels, of the tallest of texts in element e,
  // whose text is put back as it was.
  const tallest = (e, texts) => {
    const was = e.textContent;
    let height = 0;
    for (const text of texts) {
      e.textContent = text;
      height = Math.max(height, e.getBoundingClientRect().height);
    }
    e.textContent = was;
    return Math.ceil(height);
  };

  // The measures of the rows drawn by rows (a TrisRows.Rows), the heights
  // the code and the trace scroll by among them.
  class Room {
    constructor(rows) {
      this.rows = rows;
      this.pitch = 1;
      this.cellWidth = 0;
      this.rowWidth = 0;
    }

    // What the layout is for the views shown of replay, in the texts t: the
    // room the longest sentence takes, the pitch of a column, the width a
    // row shows, the height of a line of code and of trace; and, unless
    // prediction is hidden, the room of the question and the verdict.
    measure(replay, shown, t, prediction) {
      const rows = this.rows;
      const sentence = $('tris-sentence');
      sentence.style.height = '';
      sentence.style.height = `${tallest(sentence, shown.longestSentences(8))}px`;
      const cells = rows.cells;
      const first = cells.length ? cells[0].getBoundingClientRect() : null;
      this.pitch = cells.length > 1 ? cells[1].getBoundingClientRect().left - first.left : 1;
      this.cellWidth = first ? first.width : 0;
      this.rowWidth = cells.length ? cells[0].closest('.row-scroll').getBoundingClientRect().width : 0;
      // A line of code that does not fit the box's width wraps: the rows
      // each line starts on, in rows of the height of one that does not.
      const lines = rows.codeLines;
      rows.codeLineHeight = lines.length ? Math.min(...lines.map((li) => li.offsetHeight)) : 0;
      if (lines.length) {
        const h = rows.codeLineHeight;
        rows.codeStarts = lines.map((li) => Math.round((li.offsetTop - lines[0].offsetTop) / h));
        rows.codeRows = Math.round((lines.at(-1).offsetTop + lines.at(-1).offsetHeight - lines[0].offsetTop) / h);
      }
      rows.codeHeight = $('tris-code-scroller').clientHeight;
      rows.traceHeight = $('tris-trace-scroller').clientHeight;
      this.measureRoom(replay, shown);
      const probe = document.createElement('li');
      probe.textContent = ' ';
      $('tris-trace').append(probe);
      rows.traceLineHeight = probe.offsetHeight;
      probe.remove();
      this.measurePrediction(replay, t, prediction);
    }

    // The room the variables take at most, and the theory's line at the
    // last step, kept at every step so that the regions below them never
    // move: measured on the longest of this table's.
    measureRoom(replay, shown) {
      const varsBox = $('tris-vars');
      varsBox.style.minHeight = '';
      let height = 0;
      for (const vars of shown.longestVars(6)) {
        this.rows.renderCalls([], vars);
        height = Math.max(height, varsBox.getBoundingClientRect().height);
      }
      varsBox.style.minHeight = `${Math.ceil(height)}px`;
      const theory = $('tris-theory');
      theory.style.minHeight = '';
      theory.style.minHeight = `${tallest(theory, [shown.theoryText(replay.states.length - 1)])}px`;
      theory.textContent = '';
    }

    // The room the question and the verdict take at most, kept whether
    // asked or not, so that nothing below them moves: measured on the
    // longest texts of this table's choices, while prediction is shown.
    measurePrediction(replay, t, prediction) {
      if (!replay || prediction.hidden) return;
      const {questions, verdicts} = TrisSession.longestTexts(t, replay);
      for (const [id, texts] of [['tris-question', questions], ['tris-verdict', verdicts]]) {
        const e = $(id);
        e.style.minHeight = '';
        const height = tallest(e, texts);
        if (height) e.style.minHeight = `${height}px`;
      }
    }

    // Scrolls the rows of the table so that the columns the step names are
    // in sight: all rows alike when they fit together, else each row to its
    // own.
    scrollTable(focus) {
      const scratch = this.rows.rows;
      const rows = [['A', $('tris-cells').parentElement], ['ag', scratch[0].lastElementChild],
        ['ad', scratch[1].lastElementChild], ['key', scratch[2].lastElementChild]];
      const shown = TrisLayout.cellsShown(this.rowWidth, this.cellWidth, this.pitch);
      const now = Object.fromEntries(rows.map(([name, scroller]) => [name, scroller.scrollLeft]));
      const lefts = TrisLayout.rowScrolls(focus, shown, this.pitch, now);
      if (!lefts) return;
      for (const [name, scroller] of rows) {
        if (scroller.scrollLeft !== lefts[name]) scroller.scrollLeft = lefts[name];
      }
    }
  }

  return {Room};
})();
