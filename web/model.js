// What the web page works out beside the library: example tables, made
// from a seed, and the curves theory draws beside the work the library
// counts. Nothing here sorts or compares
// values: an ascending example is built ascending. The page loads this file
// as a script; node the same way.
'use strict';

const TrisPage = (() => {
  const kinds = ['random', 'ascending', 'descending', 'few', 'nearly'];
  // Examples' values fit a box: 0 to 99.
  const spread = 100;

  // The plot runs the sorts on the first n values of one table of this
  // size, the most a page holds (limits.js, made from the C++ constant).
  const tableSize = TrisLimits.values;

  // The lesson's table: equal values, so that the merge sort is seen to
  // reverse them and the insertion sort to keep them.
  const lessonTable = ['5', '3', '5', '1', '3', '8', '5'];

  // Draws in [0, 1) from a 32-bit seed, the same in every browser, as the
  // exercises draw their tables.
  const {seeded, newSeed, below, ceilLog2} = TrisNumbers;

  // count distinct values of [0, spread) in ascending order, by selection
  // sampling: each value in turn is kept with the chance that leaves every
  // subset as likely.
  const ascending = (count, random) => {
    const kept = [];
    for (let v = 0; v < spread && kept.length < count; ++v) {
      if (below(spread - v, random) < count - kept.length) kept.push(v);
    }
    return kept;
  };

  // A table of 64 values of the kind given, every start of which, of any
  // length n, is an example of that kind too: random; ascending, descending
  // (distinct values); few distinct (2 to 4 values); nearly sorted
  // (ascending, then about one pair in ten of neighbours swapped: the first
  // pair, and one of each five pairs after it, so that every start of two
  // values or more has a swap).
  const table = (kind, random = Math.random) => {
    const n = tableSize;
    switch (kind) {
      case 'random':
        return Array.from({length: n}, () => below(spread, random));
      case 'ascending':
        return ascending(n, random);
      case 'descending':
        return ascending(n, random).reverse();
      case 'few': {
        const pool = ascending(2 + below(3, random), random);
        return Array.from({length: n}, () => pool[below(pool.length, random)]);
      }
      case 'nearly': {
        const t = ascending(n, random);
        const pairs = n / 2;
        for (let block = 0; block * 5 < pairs; ++block) {
          const p = block === 0 ? 0 : block * 5 + below(5, random);
          if (p < pairs) [t[2 * p], t[2 * p + 1]] = [t[2 * p + 1], t[2 * p]];
        }
        return t;
      }
      default:
        throw new Error(`no example of kind ${kind}`);
    }
  };

  // An example of n values (1 to 64): the start of the table above.
  const example = (kind, n, random = Math.random) => table(kind, random).slice(0, n);

  // What theory says of the work for n values: n⌈log₂ n⌉, which the merge
  // sort's comparisons and writes grow like, and n(n − 1)/4, the inversions
  // of a random table, which the insertion sort's grow like.
  const nLogN = (n) => n * ceilLog2(n);
  const quarterSquare = (n) => (n * (n - 1)) / 4;

  // "How many" as typed: a whole number of 1 to 64, else null.
  const howMany = (text) => {
    const trimmed = String(text).trim();
    const n = /^\d{1,2}$/.test(trimmed) ? Number(trimmed) : 0;
    return n >= 1 && n <= tableSize ? n : null;
  };

  // The seed of the plot's table when the link gives none, or none of use.
  // Fixed rather than drawn, so that everyone who opens one link sees the
  // same plot; fixed rather than made from the link's values, since the
  // plot's table owes nothing to them and a link need not give any (the
  // same holds of an absent sort, step or kind: merge, 0, random).
  const linkSeed = 0;

  // What a link opens, from its fields read (player/shared/link.js), each field on
  // its own: the sort ('merge' when absent or refused), the values' text
  // (null: the field's own), the kind and seed of the plot's table (random
  // and linkSeed when absent or refused), and the fields given that the
  // page cannot use, each {field, text, ...} as TrisLink.problemText words
  // them. The values are the library's to refuse, the step and "Step by"
  // the table's (stepping, below).
  const opening = (fields) => {
    const open = {sort: 'merge', values: fields.values, chosen: {kind: 'random', seed: linkSeed}, problems: []};
    if (fields.sort !== null) {
      if (fields.sort === 'merge' || fields.sort === 'insertion') open.sort = fields.sort;
      else open.problems.push({field: 'sort', text: fields.sort});
    }
    if (fields.example !== null) {
      if (kinds.includes(fields.example)) open.chosen.kind = fields.example;
      else open.problems.push({field: 'example', text: fields.example});
    }
    if (fields.seed !== null) {
      const seed = TrisLink.seed(fields.seed);
      if (seed !== null) open.chosen.seed = seed;
      else open.problems.push({field: 'seed', text: fields.seed, used: linkSeed});
    }
    return open;
  };

  // The step and "Step by" a link gives that the table shown cannot take,
  // as opening's problems, given its last step, the choices of "Step by"
  // for its sort, and whether that is the merge sort. The player then shows
  // the first step for a step that is not a whole number of nine digits at
  // most (TrisLink.step), the last for one past it, and steps by every step.
  const stepping = (fields, {last, choices, merge}) => {
    const problems = [];
    if (fields.step !== null) {
      const step = TrisLink.step(fields.step);
      if (step === null || step > last) problems.push({field: 'step', text: fields.step, last, past: step !== null});
    }
    if (fields.by !== null && !choices.includes(fields.by)) problems.push({field: 'by', text: fields.by, merge});
    return problems;
  };

  // The alert's text, in the texts t, for a refusal: of a link's fields
  // ({link: problems}, a line each), of "How many", or the library's, of
  // the values typed.
  const refusalText = (t, r) => ('link' in r ? TrisLink.problemsText(t, r.link)
    : 'howMany' in r ? t.badHowMany(r.howMany, tableSize) : t.refused(r));

  // The counts "Both sorts" shows, a row each: its name in the texts t, the
  // merge sort's count, the insertion sort's.
  const countNames = ['comparisons', 'writes', 'copies', 'allocations', 'moves', 'traceLines'];
  const bothRows = (t, both) => countNames.map((name) =>
    [t.countNames[name], String(both.merge[name]), String(both.insertion[name])]);

  // The plot's lines: the library's counts, then theory's curves, each with
  // its name in the texts t.
  const series = [
    {key: 'mergeComparisons', get: (r) => r.merge.comparisons},
    {key: 'mergeWrites', get: (r) => r.merge.writes},
    {key: 'insertionComparisons', get: (r) => r.insertion.comparisons},
    {key: 'insertionWrites', get: (r) => r.insertion.writes},
    {key: 'nLogN', label: 'n⌈log₂ n⌉', get: (r) => nLogN(r.n)},
    {key: 'quarterSquare', label: 'n(n − 1)/4', get: (r) => quarterSquare(r.n)},
  ];
  const seriesName = (t, s) => s.label ?? t[s.key];

  // The plot's rows for table: for n from 1 to its length, both sorts' work
  // on its first n values, as countsOf(text, sort) counts it.
  const plotRows = (table, countsOf) => table.map((_, k) => {
    const text = table.slice(0, k + 1).join(' ');
    return {n: k + 1, merge: countsOf(text, 'merge'), insertion: countsOf(text, 'insertion')};
  });

  // The numbers under the plot, a row for each n: n, the table's value
  // A[n - 1], then each line's number.
  const plotNumbers = (table, rows) => rows.map((r) => [String(r.n), String(table[r.n - 1]),
    ...series.map((s) => String(s.get(r)))]);

  // The plot's scale in the box {left, right, top, bottom}: round ticks, 1,
  // 2, 2.5 or 5 times a power of ten apart, five at most above 0, the
  // highest at or over the most work; x(n) and y(work) in the box; and each
  // line's points, as the polyline's attribute.
  const plotScale = (rows, box) => {
    const most = Math.max(...rows.flatMap((r) => series.map((s) => s.get(r))));
    const step = [1, 10, 100, 1000].flatMap((p) => [1, 2, 2.5, 5].map((m) => m * p))
      .find((d) => most / d <= 5) ?? 5000;
    const ticks = Math.max(1, Math.ceil(most / step));
    const top = step * ticks;
    const x = (n) => box.left + ((box.right - box.left) * n) / tableSize;
    const y = (v) => box.bottom - ((box.bottom - box.top) * v) / top;
    const points = series.map((s) => rows.map((r) => `${x(r.n).toFixed(1)},${y(s.get(r)).toFixed(1)}`).join(' '));
    return {step, ticks, top, x, y, points};
  };

  // What the form does, given the page's hands (all functions):
  //   show(text, sort, step): shows text's values sorted by sort from step
  //     (null: the step the link names), or returns the library's refusal,
  //     the player left as it was;
  //   stepping(): of the table shown, {last, choices, merge}, as stepping
  //     takes them;
  //   set({values, sort, kind}): puts those of them given in the form;
  //   refuse(refusal, fields): the alert, the fields named ('values',
  //     'howMany' or 'kind') marked invalid; clear(): no alert, no field
  //     marked;
  //   plot(): draws the plot of chosen's table; freshSeed(): a new seed.
  // chosen is the kind and seed of the plot's table; refusal, the one the
  // alert shows, to be worded again in another language.
  class Form {
    constructor(hands) {
      this.hands = hands;
      this.chosen = {kind: 'random', seed: hands.freshSeed()};
      this.refusal = null;
    }

    refuse(refusal, fields) {
      this.refusal = refusal;
      this.hands.refuse(refusal, fields);
    }

    clear() {
      this.refusal = null;
      this.hands.clear();
    }

    // Opens what a link's fields read name, each field on its own: its
    // values, or the sample when they are refused, by its sort, at its
    // step, with its kind and seed for the plot; every field the page
    // cannot use is said in the alert, the others applied all the same.
    open(fields, fieldText) {
      const open = opening(fields);
      this.clear();
      const text = open.values ?? fieldText;
      this.chosen = open.chosen;
      this.hands.set({values: text, sort: open.sort, kind: open.chosen.kind});
      const problems = open.problems;
      const refused = this.hands.show(text, open.sort, null);
      if (refused) {
        problems.push({field: 'values', refusal: refused});
        this.hands.show(sample, open.sort, null);
      }
      problems.push(...stepping(fields, this.hands.stepping()));
      this.sayLink(problems);
    }

    // Says, beside what the alert says of the link already, these fields of
    // it that the page cannot use (those of its exercises, found by their
    // region); the values marked when refused, the kind of example when it
    // or the seed is.
    sayLink(problems) {
      if (!problems.length) return;
      const all = [...(this.refusal && 'link' in this.refusal ? this.refusal.link : []), ...problems];
      const marked = [['values', ['values']], ['kind', ['example', 'seed']]]
        .filter(([, names]) => all.some((p) => names.includes(p.field))).map(([input]) => input);
      this.refuse({link: all}, marked);
    }

    // "Sort": the values typed, by the sort chosen, from the first step;
    // whether they were taken.
    sort(text, sort) {
      const refused = this.hands.show(text, sort, 0);
      if (refused) this.refuse(refused, ['values']);
      else this.clear();
      return !refused;
    }

    // "Make": an example of the kind and size asked, sorted: the start of a
    // new table of that kind, which the plot then runs the sorts on.
    make(kind, howManyText, sort) {
      const n = howMany(howManyText);
      if (n === null) {
        this.refuse({howMany: String(howManyText).trim()}, ['howMany']);
        return;
      }
      this.chosen = {kind, seed: this.hands.freshSeed()};
      const text = example(kind, n, seeded(this.chosen.seed)).join(' ');
      this.hands.set({values: text});
      if (this.sort(text, sort)) this.hands.plot();
    }

    // A new kind of example: a new table of that kind for the plot.
    choose(kind) {
      this.chosen = {kind, seed: this.hands.freshSeed()};
      this.hands.plot();
    }
  }
  const sample = '3 2 5 1 4';

  // The heads of the numbers' columns, in the texts t.
  const numbersHeads = (t) => ['n', 'A[n − 1]', ...series.map((s) => seriesName(t, s))];

  // The plot drawn in its 640 by 360 picture, as the SVG elements to make,
  // each {tag, attributes, text}: a grid line and its number at each tick,
  // n's ticks, the axes and their names, then each line of the plot.
  const plotBox = {left: 56, right: 640 - 16, top: 16, bottom: 360 - 40};
  const plotDrawing = (t, rows, box = plotBox) => {
    const {step, ticks, x, y, points} = plotScale(rows, box);
    const parts = [];
    const add = (tag, attributes, text) => parts.push({tag, attributes, text});
    for (let k = 0; k <= ticks; ++k) {
      const v = step * k;
      add('line', {class: 'grid', x1: box.left, x2: box.right, y1: y(v), y2: y(v)});
      add('text', {class: 'tick', x: box.left - 6, y: y(v) + 4, 'text-anchor': 'end'}, String(v));
    }
    for (const n of [1, ...[1, 2, 3, 4].map((q) => (tableSize * q) / 4)]) {
      add('text', {class: 'tick', x: x(n), y: box.bottom + 16, 'text-anchor': 'middle'}, String(n));
    }
    add('line', {class: 'axis', x1: box.left, x2: box.right, y1: box.bottom, y2: box.bottom});
    add('line', {class: 'axis', x1: box.left, x2: box.left, y1: box.top, y2: box.bottom});
    add('text', {class: 'axis-name', x: box.right, y: box.bottom + 32, 'text-anchor': 'end'}, 'n');
    add('text', {class: 'axis-name', x: box.left, y: box.top - 4}, t.axisWork);
    series.forEach((s, k) => add('polyline', {class: `series s${k}`, points: points[k], 'data-series': s.key}));
    return parts;
  };

  return {kinds, tableSize, lessonTable, seeded, newSeed, table, example, nLogN, quarterSquare, howMany, linkSeed, opening,
    stepping, refusalText, Form, sample, countNames, bothRows, series, seriesName, plotRows, plotNumbers, plotScale, numbersHeads,
    plotDrawing};
})();
