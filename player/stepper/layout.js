// Where the player scrolls its boxes, worked out from what the page
// measured: the rows of the table, the code and the trace. Pure arithmetic
// on whole cells and lines, so that nothing is cut in half. Node loads this
// file as the page does, a script before the player's.
'use strict';

const TrisLayout = (() => {
  // How many cells a row of width rowWidth shows whole, cells of width
  // cellWidth every pitch pixels: at least one.
  const cellsShown = (rowWidth, cellWidth, pitch) => Math.max(1, Math.floor((rowWidth - cellWidth) / pitch) + 1);

  // The scroll of each row (in pixels, a whole number of pitches) that puts
  // the columns the step names in sight, centred where there is room: all
  // rows alike when the columns of every row fit together in shown cells,
  // else each row to its own (a row that names none follows the others).
  // When every row shows its columns already, at now (each row's scroll in
  // pixels, by name), none moves; else a row whose columns are in sight
  // keeps its scroll, so that a row does not move when what it shows need
  // not.
  // focus: {row name: [columns]}; null when no row names a column.
  const rowScrolls = (focus, shown, pitch, now = {}) => {
    const all = Object.values(focus).flat();
    if (!all.length) return null;
    // A scroll read back from the page is in whole pixels, a pitch may not
    // be: a row stands on a cell when it is less than a pixel off.
    const inSight = (columns, left) => {
      const first = Math.round(left / pitch);
      return Math.abs(left - first * pitch) < 1 && columns.every((c) => c >= first && c < first + shown);
    };
    const leftOf = (columns, left) => {
      if (left !== undefined && inSight(columns, left)) return left;
      const lo = Math.min(...columns);
      const hi = Math.max(...columns);
      const spare = shown - (hi - lo + 1);
      return Math.max(0, lo - Math.max(0, Math.floor(spare / 2))) * pitch;
    };
    // Every row that names columns shows them already: no row moves.
    const names = Object.keys(focus);
    if (names.every((name) => now[name] !== undefined && (!focus[name].length || inSight(focus[name], now[name])))) {
      return Object.fromEntries(names.map((name) => [name, now[name]]));
    }
    const together = Math.max(...all) - Math.min(...all) + 1 <= shown;
    // Together, the rows keep A's scroll if it shows every column named.
    const common = leftOf(all, now.A);
    return Object.fromEntries(Object.entries(focus).map(([name, columns]) =>
      [name, together || !columns.length ? common : leftOf(columns, now[name])]));
  };

  // The first line a box of shown lines, now from line top, shows so that
  // line is in sight: as it is if it already is, else with line a third of
  // the way down.
  const codeTop = (line, top, shown) => codeRowTop(line, line + 1, top, shown);

  // The same for lines that may wrap, in rows of one height: the first row
  // a box of shown rows, now from row top, shows so that the line on rows
  // [from, to) is in sight whole; starts, the first row of each line (every
  // row when not given), so that the box starts on a line and cuts none.
  const codeRowTop = (from, to, top, shown, starts = null) => {
    if (from >= top && Math.min(to, from + shown) <= top + shown) return top;
    const wanted = Math.max(0, from - Math.floor(shown / 3));
    return starts ? starts.reduce((best, s) => (s <= wanted ? Math.max(best, s) : best), 0) : wanted;
  };

  // The first line a box of shown lines shows so that the last of count
  // lines is at its bottom.
  const traceTop = (count, shown) => Math.max(0, count - shown);

  // How many whole lines of height lineHeight a box of height boxHeight
  // shows: at least one.
  const linesShown = (boxHeight, lineHeight) => Math.max(1, Math.floor(boxHeight / lineHeight));

  // The table's cells for values (as text): one column a value, at least
  // one; each as wide as the widest value, in ch (the letter that tells
  // equal values apart stands in the corner); and a smaller font for
  // many values or long ones, so that what a step names fits a narrow
  // window too.
  // tags, the letters of the values (null where none): a cell of a table
  // with letters keeps the room of the longest, tagRoom, on its right, so
  // that the letter never stands over a digit.
  const cells = (values, tags = []) => {
    const n = values.length;
    const widest = values.reduce((w, v) => Math.max(w, v.length), 1);
    const letters = tags.reduce((w, tag) => Math.max(w, tag ? tag.length : 0), 0);
    // A letter is .65 of a digit wide, .2em (a third of a digit) in from
    // the right, with a little room before it.
    const tagRoom = letters ? Math.round((0.65 * letters + 0.5) * 100) / 100 : 0;
    return {
      columns: Math.max(n, 1),
      width: `${Math.max(Math.round((widest + 1.2 + tagRoom) * 100) / 100, 2.6)}ch`,
      tagRoom: `${tagRoom}ch`,
      font: widest >= 16 ? '.62rem' : widest >= 12 ? '.7rem' : n > 32 ? '.85rem' : n > 16 ? '1rem' : '1.15rem',
    };
  };

  // The overview's scale for values (as text): how far above the zero line
  // the greatest goes, and the span from the least to the greatest, zero
  // included; and where that puts the zero line, in percent from the top.
  const barScale = (values) => {
    const numbers = values.map(Number);
    const above = Math.max(0, ...numbers);
    const span = above + Math.max(0, ...numbers.map((v) => -v)) || 1;
    return {above, span, zero: (100 * above) / span};
  };

  // A value's bar on that scale, in percent of the overview's height: its
  // top and its height, up from the zero line, or down for a negative value.
  const bar = (value, {above, span}) => {
    const v = Number(value);
    return {top: (100 * (above - Math.max(v, 0))) / span, height: (100 * Math.abs(v)) / span};
  };

  // The line of the listing that each step's key lights: listing is a
  // sort's lines, each {text, keys}.
  const lineOfKey = (listing) => new Map(listing.flatMap(({keys}, line) => keys.map((key) => [key, line])));

  return {cellsShown, rowScrolls, codeTop, codeRowTop, traceTop, linesShown, cells, barScale, bar, lineOfKey};
})();
