// The page's form and its comparison of the two sorts: hands the text of the
// Values field to the library, compiled to WebAssembly, and the steps it
// returns to the player; keeps the example in the link; makes example
// tables; and shows the work of both sorts, every number counted by the
// library's own runs. A refusal shows in the alert and leaves the player as
// it was.
'use strict';

(async () => {
  const $ = (id) => document.getElementById(id);
  const formElement = $('tris-form');
  const field = $('tris-values');
  const algorithm = $('tris-algorithm');
  const alert = $('tris-alert');
  const kind = $('tris-example');
  const howMany = $('tris-how-many');
  const {player, learn} = TrisPlayer.open(link);
  let t = player.t;
  const library = TrisLibrary.wrap(await createTrisModule());
  const countsOf = (text, sort) => library.counts(text, sort);

  // The table shown, {sort, values}, and the work of both sorts on it; the
  // plot once drawn.
  let shown = null;
  let both = null;
  let plot = null;

  const inputs = {values: field, howMany, kind};
  const form = new TrisPage.Form({
    show(text, sort, step) {
      const result = library.steps(text, sort);
      if (result.refusal) return result.refusal;
      shown = {sort, values: result.values};
      player.load(result.steps, step === null ? {} : {step});
      const values = shown.values.join(' ');
      both = {merge: countsOf(values, 'merge'), insertion: countsOf(values, 'insertion')};
      renderBoth();
      return null;
    },
    set({values, sort, kind: chosenKind}) {
      if (values !== undefined) field.value = values;
      if (sort !== undefined) algorithm.value = sort;
      if (chosenKind !== undefined) kind.value = chosenKind;
    },
    stepping: () => ({
      last: player.lastStep(),
      choices: [...player.by.options].filter((o) => !o.disabled).map((o) => o.value),
      merge: shown.sort === 'merge',
    }),
    refuse(refusal, names) {
      alert.textContent = TrisPage.refusalText(t, refusal);
      for (const name of names) inputs[name].setAttribute('aria-invalid', 'true');
    },
    clear() {
      alert.textContent = '';
      for (const input of Object.values(inputs)) input.removeAttribute('aria-invalid');
    },
    plot: () => drawPlot(),
    freshSeed: () => TrisPage.newSeed(),
  });

  // The link is always the page: what is shown, the step, "Step by" and the
  // plot's table. The player asks for it only once it shows a table.
  function link(step, by, kept) {
    return TrisLink.write({
      sort: shown.sort, values: shown.values.join(','), step, by, example: form.chosen.kind, seed: form.chosen.seed, ...kept,
    });
  }

  // Opens the link's table, step and plot; returns its fields read.
  const openLink = () => {
    const read = TrisLink.read(window.location.hash);
    form.open(read, field.value);
    return read;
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
    const {kind: chosenKind, seed} = form.chosen;
    const table = TrisPage.table(chosenKind, TrisPage.seeded(seed));
    plot = {kind: chosenKind, table, rows: TrisPage.plotRows(table, countsOf)};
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
    const title = $('tris-plot-title');
    $('tris-plot').replaceChildren(title, ...TrisPage.plotDrawing(t, plot.rows)
      .map(({tag, attributes, text}) => svg(tag, attributes, text)));
    $('tris-plot-legend').replaceChildren(...TrisPage.series.map((s, k) => {
      const item = cell('li', '');
      item.append(cell('span', '', {class: `line-swatch s${k}`, 'aria-hidden': 'true'}), TrisPage.seriesName(t, s));
      return item;
    }));
    $('tris-plot-note').textContent = t.plotNote(t[plot.kind], plot.table.length);
    const table = $('tris-plot-table');
    const head = document.createElement('tr');
    // The table's values are in the numbers too, so that a reader can run
    // the sorts on them.
    head.append(...TrisPage.numbersHeads(t).map((name) => cell('th', name, {scope: 'col'})));
    table.tHead.replaceChildren(head);
    table.tBodies[0].replaceChildren(...TrisPage.plotNumbers(plot.table, plot.rows).map(([n, ...numbers]) => {
      const row = document.createElement('tr');
      row.append(cell('th', n, {scope: 'row'}), ...numbers.map((number) => cell('td', number)));
      return row;
    }));
  }

  formElement.addEventListener('submit', (event) => {
    event.preventDefault();
    form.sort(field.value, algorithm.value);
  });
  const make = () => form.make(kind.value, howMany.value, algorithm.value);
  $('tris-make').addEventListener('click', make);
  howMany.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    make();
  });
  kind.addEventListener('change', () => {
    form.choose(kind.value);
    player.keepStep();
  });
  algorithm.addEventListener('change', () => form.sort(field.value, algorithm.value));
  // A link changed by hand, or another one followed, is opened as on
  // arrival, but that the values in the field and the set of questions open
  // stay where it gives none; one of the step and "Step by" alone is the
  // player's.
  window.addEventListener('hashchange', () => {
    if (!shown || !TrisLink.beyondStep(TrisLink.read(window.location.hash))) return;
    form.sayLink(learn.follow(openLink()));
    drawPlot();
  });
  document.addEventListener('tris-language', (event) => {
    t = event.detail;
    document.title = t.pageTitle;
    if (form.refusal) alert.textContent = TrisPage.refusalText(t, form.refusal);
    renderBoth();
    renderPlot();
  });

  document.title = t.pageTitle;
  howMany.max = String(TrisPage.tableSize);
  const opened = openLink();
  // The lesson and the exercises run the library on tables of their own,
  // each run replayed once.
  const runs = new Map();
  form.sayLink(learn.start({
    fresh: true,
    sorts: ['merge', 'insertion'],
    table: TrisExercises.freshTable,
    run(values, sort) {
      const key = `${sort} ${values.join(' ')}`;
      if (!runs.has(key)) {
        const {steps} = library.steps(values.join(' '), sort);
        runs.set(key, new TrisReplay.Replay(TrisReplay.parseLines(steps)));
      }
      return runs.get(key);
    },
    open(values, sort, step) {
      if (!shown || shown.sort !== sort || shown.values.join(' ') !== values.join(' ')) {
        field.value = values.join(' ');
        algorithm.value = sort;
        form.sort(field.value, sort);
      }
      player.go(step);
    },
    lessonTable: TrisPage.lessonTable,
    // The mistakes learners make, run by the library's module; a run the
    // replay cannot follow is none.
    mistakes: TrisMistakes.catalogue(TrisListing),
    mistakeRun(values, name) {
      const key = `${name} ${values.join(' ')}`;
      if (!runs.has(key)) {
        const {steps} = library.mistakeSteps(values.join(' '), name);
        runs.set(key, TrisMistakes.replayOf(TrisReplay.parseLines(steps)));
      }
      return runs.get(key);
    },
  }, opened));
  performance.mark('tris-first-step');
  drawPlot();
  performance.mark('tris-plotted');
})().catch((error) => {
  const t = window.trisPlayer ? window.trisPlayer.t : TrisText.texts.en;
  document.getElementById('tris-alert').textContent = t.cannotStart(error.message);
  console.error(error);
});
