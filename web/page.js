// The page's form and its comparison of the two sorts: hands the text of the
// Values field to the library, compiled to WebAssembly, and the steps it
// returns to the player; keeps the example in the link; makes example
// tables; and shows the work of both sorts, every number counted by the
// library's own runs. A refusal shows in the alert and leaves the player as
// it was.
'use strict';

(async () => {
  const $ = (id) => document.getElementById(id);
  const form = $('tris-form');
  const field = $('tris-values');
  const algorithm = $('tris-algorithm');
  const alert = $('tris-alert');
  const kind = $('tris-example');
  const howMany = $('tris-how-many');
  const player = window.trisPlayer;
  const sample = '3 2 5 1 4';
  let t = player.t;
  const library = await createTrisModule();

  // What the library's function returns for text and sort, as a string.
  const call = (fn, text, sort) => {
    const size = library.lengthBytesUTF8(text) + 1;
    const input = library._malloc(size);
    if (!input) throw new Error('out of memory');
    library.stringToUTF8(text, input, size);
    const output = fn(input, sort === 'insertion' ? 1 : 0);
    library._free(input);
    if (!output) throw new Error('out of memory');
    const result = library.UTF8ToString(output);
    library._free(output);
    return result;
  };
  // The work the library counted sorting the values of text.
  const countsOf = (text, sort) => JSON.parse(call(library._trisCounts, text, sort)).counts;

  // The table shown, {sort, values}; the kind and seed of the plot's table,
  // and the plot once drawn; and the refusal in the alert, kept to be worded
  // again in another language.
  let shown = null;
  let chosen = {kind: 'random', seed: TrisPage.newSeed()};
  let refusal = null;
  let both = null;
  let plot = null;

  // The link is always the page: what is shown, the step, "Step by" and the
  // plot's table.
  player.link = (step, by) => TrisLink.write({
    sort: shown.sort, values: shown.values.join(','), step, by, example: chosen.kind, seed: chosen.seed,
  });

  const wordRefusal = (r) => ('sort' in r ? t.badSort(r.sort) : 'howMany' in r ? t.badHowMany(r.howMany)
    : 'example' in r ? t.badExample(r.example) : 'seed' in r ? t.badSeed(r.seed) : t.refused(r));
  const refuse = (r, input = field) => {
    refusal = r;
    alert.textContent = wordRefusal(r);
    input.setAttribute('aria-invalid', 'true');
  };
  const clearAlert = () => {
    refusal = null;
    alert.textContent = '';
    for (const input of [field, howMany, kind]) input.removeAttribute('aria-invalid');
  };

  // Shows the values of text sorted by sort, from step (null: the step the
  // link names); returns the library's refusal instead, the player left as
  // it was.
  const show = (text, sort, step) => {
    const result = call(library._trisSteps, text, sort);
    const end = result.indexOf('\n');
    const first = JSON.parse(end < 0 ? result : result.slice(0, end));
    if ('refused' in first) return first;
    shown = {sort, values: first.values.map(String)};
    player.load(result, step === null ? {} : {step});
    const values = shown.values.join(' ');
    both = {merge: countsOf(values, 'merge'), insertion: countsOf(values, 'insertion')};
    renderBoth();
    return null;
  };

  // The example the link names, with its alert if it is refused; the sample
  // when it names none. A plot's kind or seed refused is said too, and a
  // fresh one drawn.
  const openLink = () => {
    const read = TrisLink.read(window.location.hash);
    const open = TrisPage.opening(TrisLink.namesTable(read) ? read : null, TrisPage.newSeed());
    clearAlert();
    if (open.values !== null) field.value = open.values;
    chosen = open.chosen;
    kind.value = chosen.kind;
    if (open.refusal && 'sort' in open.refusal) {
      refuse(open.refusal);
      show(sample, 'merge', 0);
      return;
    }
    algorithm.value = open.sort;
    const refused = show(field.value, open.sort, null);
    if (refused) {
      refuse(refused);
      show(sample, open.sort, 0);
    } else if (open.refusal) {
      refuse(open.refusal, kind);
    }
  };

  const sortField = () => {
    const refused = show(field.value, algorithm.value, 0);
    if (refused) refuse(refused);
    else clearAlert();
    return !refused;
  };

  // "Make": an example of the kind and size asked, sorted: the start of a
  // new table of that kind, which the plot then runs the sorts on.
  const makeExample = () => {
    const n = TrisPage.howMany(howMany.value);
    if (n === null) {
      refuse({howMany: howMany.value.trim()}, howMany);
      return;
    }
    chosen = {kind: kind.value, seed: TrisPage.newSeed()};
    field.value = TrisPage.example(chosen.kind, n, TrisPage.seeded(chosen.seed)).join(' ');
    if (sortField()) drawPlot();
  };

  const cell = (tag, text, attributes = {}) => {
    const e = document.createElement(tag);
    e.textContent = text;
    for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, value);
    return e;
  };

  function renderBoth() {
    if (!both) return;
    $('tris-both-counts').tBodies[0].replaceChildren(...TrisPage.bothRows(t, both).map(([name, merge, insertion]) => {
      const row = document.createElement('tr');
      row.append(cell('th', name, {scope: 'row'}), cell('td', merge), cell('td', insertion));
      return row;
    }));
  }

  // Runs both sorts on the first n values of the table of the kind and seed
  // chosen, for n from 1 to 64, and draws their work.
  function drawPlot() {
    const table = TrisPage.table(chosen.kind, TrisPage.seeded(chosen.seed));
    plot = {kind: chosen.kind, table, rows: TrisPage.plotRows(table, countsOf)};
    renderPlot();
  }

  const svgNS = 'http://www.w3.org/2000/svg';
  const svg = (tag, attributes, text) => {
    const e = document.createElementNS(svgNS, tag);
    for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, String(value));
    if (text !== undefined) e.textContent = text;
    return e;
  };

  function renderPlot() {
    if (!plot) return;
    const [width, height] = [640, 360];
    const box = {left: 56, right: width - 16, top: 16, bottom: height - 40};
    const {step, ticks, x, y, points} = TrisPage.plotScale(plot.rows, box);
    const plotSvg = $('tris-plot');
    const title = $('tris-plot-title');
    const parts = [title];
    for (let k = 0; k <= ticks; ++k) {
      const v = step * k;
      parts.push(svg('line', {class: 'grid', x1: box.left, x2: box.right, y1: y(v), y2: y(v)}));
      parts.push(svg('text', {class: 'tick', x: box.left - 6, y: y(v) + 4, 'text-anchor': 'end'}, String(v)));
    }
    for (const n of [1, 16, 32, 48, 64]) {
      parts.push(svg('text', {class: 'tick', x: x(n), y: box.bottom + 16, 'text-anchor': 'middle'}, String(n)));
    }
    parts.push(svg('line', {class: 'axis', x1: box.left, x2: box.right, y1: box.bottom, y2: box.bottom}));
    parts.push(svg('line', {class: 'axis', x1: box.left, x2: box.left, y1: box.top, y2: box.bottom}));
    parts.push(svg('text', {class: 'axis-name', x: box.right, y: box.bottom + 32, 'text-anchor': 'end'}, 'n'));
    parts.push(svg('text', {class: 'axis-name', x: box.left, y: box.top - 4}, t.axisWork));
    TrisPage.series.forEach((s, k) => {
      parts.push(svg('polyline', {class: `series s${k}`, points: points[k], 'data-series': s.key}));
    });
    plotSvg.replaceChildren(...parts);
    $('tris-plot-legend').replaceChildren(...TrisPage.series.map((s, k) => {
      const item = cell('li', '');
      item.append(cell('span', '', {class: `line-swatch s${k}`, 'aria-hidden': 'true'}), TrisPage.seriesName(t, s));
      return item;
    }));
    $('tris-plot-note').textContent = t.plotNote(t[plot.kind]);
    const table = $('tris-plot-table');
    const head = document.createElement('tr');
    // The table's values are in the numbers too, so that a reader can run
    // the sorts on them.
    head.append(cell('th', 'n', {scope: 'col'}), cell('th', 'A[n − 1]', {scope: 'col'}),
      ...TrisPage.series.map((s) => cell('th', TrisPage.seriesName(t, s), {scope: 'col'})));
    table.tHead.replaceChildren(head);
    table.tBodies[0].replaceChildren(...TrisPage.plotNumbers(plot.table, plot.rows).map(([n, ...numbers]) => {
      const row = document.createElement('tr');
      row.append(cell('th', n, {scope: 'row'}), ...numbers.map((number) => cell('td', number)));
      return row;
    }));
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    sortField();
  });
  $('tris-make').addEventListener('click', makeExample);
  howMany.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    makeExample();
  });
  // A new kind of example: a new table of that kind for the plot.
  kind.addEventListener('change', () => {
    chosen = {kind: kind.value, seed: TrisPage.newSeed()};
    drawPlot();
    player.keepStep();
  });
  algorithm.addEventListener('change', sortField);
  // A link changed by hand, or another one followed, to a new example.
  window.addEventListener('hashchange', () => {
    const link = TrisLink.read(window.location.hash);
    if (!TrisLink.namesTable(link) || !shown) return;
    const same = link.sort === shown.sort && link.values === shown.values.join(',')
      && link.example === chosen.kind && TrisLink.seed(link.seed) === chosen.seed;
    if (same) return;
    openLink();
    drawPlot();
  });
  document.addEventListener('tris-language', (event) => {
    t = event.detail;
    document.title = t.pageTitle;
    if (refusal) alert.textContent = wordRefusal(refusal);
    renderBoth();
    renderPlot();
  });

  document.title = t.pageTitle;
  openLink();
  performance.mark('tris-first-step');
  drawPlot();
  performance.mark('tris-plotted');
})().catch((error) => {
  const t = window.trisPlayer ? window.trisPlayer.t : TrisText.texts.en;
  document.getElementById('tris-alert').textContent = t.cannotStart(error.message);
  console.error(error);
});
