// The steps of a run as the library writes them, JSON Lines, one object a
// step, parsed with every number kept as the text it was written as, so
// that 64-bit values stay exact. The replay (replay.js) reduces them into
// states; node loads this file as the page does.
'use strict';

const TrisSteps = (() => {
  // Parses one JSON line, every number kept as the text it was written as.
  // A class's codes graded again replay thousands of runs, so this is
  // quick: where each number is an integer of at most 15 digits (no digit
  // stands before a point, an exponent or a 16th digit), as the library's
  // are but for the largest values, the line is parsed as it is and each
  // number written back as text, which is exact for them (-0 kept as
  // written); any other line has each number outside a string quoted
  // before it is parsed, exact for any number, and twice as slow.
  const token = /"(?:[^"\\]|\\.)*"|-?(?:0|[1-9]\d*)(?:\.\d+)?(?:[eE][+-]?\d+)?/g;
  const inexact = /\d{16}|\d[.eE]/;
  // v, parsed from JSON, each number in it made its text, in place.
  const asText = (v) => {
    if (typeof v === 'number') return Object.is(v, -0) ? '-0' : String(v);
    if (v === null || typeof v !== 'object') return v;
    if (Array.isArray(v)) {
      for (let k = 0; k < v.length; ++k) v[k] = asText(v[k]);
    } else {
      for (const key in v) if (Object.hasOwn(v, key)) v[key] = asText(v[key]);
    }
    return v;
  };
  const parseLine = (line) => (inexact.test(line) ? JSON.parse(line.replace(token, (m) => (m[0] === '"' ? m : `"${m}"`)))
    : asText(JSON.parse(line)));

  // The steps of a run as the library writes them, a JSON line each (blank
  // lines aside), each parsed as parseLine parses it, a third quicker: the
  // flat lines, as the library's are but for the last, are parsed at once,
  // as the elements of one array, the others one by one. A line is flat
  // when it is an object with no brace but its own two and quotes that pair
  // up, in a text without a backslash: each of its quotes then opens or
  // closes a string of the line's own, so that its braces are outside
  // strings, and each flat line is one element of the array, parsed as if
  // alone. A line that is not JSON is refused as parseLine refuses it.
  const flat = (line) => {
    if (line[0] !== '{' || line.indexOf('{', 1) !== -1 || line.indexOf('}') !== line.length - 1) return false;
    let quotes = 0;
    for (let at = line.indexOf('"'); at !== -1; at = line.indexOf('"', at + 1)) ++quotes;
    return quotes % 2 === 0;
  };
  const parseLines = (text) => {
    const lines = text.split('\n').filter((line) => line.trim() !== '');
    if (inexact.test(text) || text.includes('\\')) return lines.map(parseLine);
    const flats = lines.map(flat);
    let together;
    try {
      together = asText(JSON.parse(`[${lines.filter((_, k) => flats[k]).join(',')}]`));
    } catch {
      return lines.map(parseLine);
    }
    let next = 0;
    return lines.map((line, k) => (flats[k] ? together[next++] : parseLine(line)));
  };

  return {parseLine, parseLines};
})();
