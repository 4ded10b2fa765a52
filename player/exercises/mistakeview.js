// What the pages show of the mistakes learners make (mistakes.js): a
// mistake's run beside the library's at one step, the run that "Find the
// mistake" asks about, stepped through with its own controls beside its
// code, and the heading of a page that shows a mistake's run. Each part is
// drawn from the replays' views (view.js) alone, and keeps nothing between
// calls. Node can load this file, but it draws into a document.
'use strict';

const TrisMistakeView = (() => {
  const {element} = TrisDom;

  // A row of values with their letters, the one the step wrote marked.
  const valueRow = (label, cells) => element('ol', {class: 'mistake-cells', 'aria-label': label},
    ...cells.map(({value, tag, written}) => {
      const li = element('li', written ? {class: 'written'} : {}, String(value));
      if (tag) li.append(element('sub', {text: tag}));
      return li;
    }));

  // The rows of the step k of views (a TrisView.Views), each a value row:
  // A, then ag and ad or the key, where the step has them.
  function rowsAt(views, k) {
    const view = views.view(k);
    const rows = [['A', view.cells.map((c) => ({value: c.value, tag: c.tag, written: c.marks.includes('written')}))]];
    for (const name of ['ag', 'ad']) {
      const row = view.scratch[name];
      if (row) rows.push([name, row.boxes.filter((b) => b.value !== '').map((b) => ({value: b.value, tag: b.tag}))]);
    }
    if (view.keyRow) rows.push(['cle', view.keyRow.boxes.map((b) => ({value: b.value, tag: b.tag}))]);
    return {view, rows};
  }

  // The call under way at a step and its variables, as lines.
  const facts = (view) => [element('p', {class: 'mistake-call'}, element('code', {text: view.calls.at(-1)})),
    ...(view.vars.length ? [element('p', {class: 'mistake-vars', text: view.vars.map(([n, v]) => `${n} = ${v}`).join(', ')})] : [])];

  // The line of code whose keys hold the step's, in code: its index, or -1.
  const lineOf = (code, key) => code.findIndex((line) => line.keys.includes(key));

  // One run at step k: its heading, its rows and the line it ran. code is
  // the run's listing; changed, the lines to mark as changed, if any.
  function side(t, views, code, k, heading, level, changed = [], description = '') {
    const {view, rows} = rowsAt(views, k);
    const m = TrisMistakes.textsOf(t);
    const box = element('div', {class: 'mistake-side', role: 'group', 'aria-label': heading}, element(level, {text: heading}));
    if (description) box.append(element('p', {class: 'mistake-does', text: description}));
    for (const [name, cells] of rows) {
      box.append(element('div', {class: 'mistake-row'}, element('span', {class: 'name', text: name}),
        valueRow(`${name}, ${m.atStep(k).toLowerCase()}`, cells)));
    }
    box.append(...facts(view));
    const at = lineOf(code, view.code);
    if (at >= 0) {
      const line = element('code', {text: code[at].text.trim()});
      const said = element('p', {class: `mistake-line${changed.includes(at) ? ' changed' : ''}`}, `${m.lineRun('')}`, line);
      if (changed.includes(at)) said.append(' ', element('strong', {text: `(${m.changedLine})`}));
      box.append(said);
    }
    return box;
  }

  // The library's run and mistake's (an entry of mistakes.js's catalogue)
  // side by side at step k, both replays given, each under a heading of
  // level (h3, h4...); id, the id of its heading, one of the page's own.
  function compare(id, t, library, mistaken, mistake, k, level = 'h3') {
    const m = TrisMistakes.textsOf(t);
    return element('div', {class: 'mistake-compare', role: 'group', 'aria-labelledby': id},
      element('p', {class: 'mistake-at', id, text: m.atStep(k)}),
      element('div', {class: 'mistake-sides'},
        side(t, new TrisView.Views(library, t), TrisListing[mistake.sort], k, m.librarySide, level),
        side(t, new TrisView.Views(mistaken, t), mistake.code, k, m.mistakeSide(mistake.name), level, mistake.changed,
          t.lang === 'fr' ? mistake.fr : mistake.en)));
  }

  // The run "Find the mistake" asks about: its rows at the step chosen on
  // its own slider and buttons, its code, each line of which can be chosen
  // as the wrong one, the line of the step lit. Returns {element, answer(),
  // reveal(lines)}: answer, "STEP LINE" as chosen ("STEP" alone before a
  // line is); reveal marks the lines changed. given, an answer of that form,
  // sets the step and the line it names. id, one of the page's own, begins
  // the ids of its parts.
  function runView(id, t, replay, code, given = null) {
    const m = TrisMistakes.textsOf(t);
    const views = new TrisView.Views(replay, t);
    const last = replay.states.length - 1;
    const slider = element('input', {type: 'range', id: `${id}-step`, min: '0', max: String(last), value: '0', step: '1'});
    const count = element('span', {class: 'count'});
    const previous = element('button', {type: 'button', class: 'run-previous', text: m.previousRunStep});
    const next = element('button', {type: 'button', class: 'run-next', text: m.nextRunStep});
    const rows = element('div', {class: 'mistake-rows', 'aria-live': 'polite'});
    const lines = element('fieldset', {class: 'mistake-code'}, element('legend', {text: m.wrongLine}));
    const items = code.map((line, k) => {
      const number = String(k + 1);
      const row = element('div', {class: 'code-line'});
      const shown = [element('span', {class: 'number', text: number}), ' ', element('code', {text: line.text})];
      // A blank line is no choice.
      if (line.text.trim() === '') {
        row.append(element('span', {class: 'no-choice'}), ...shown);
        return {row, input: null};
      }
      const input = element('input', {type: 'radio', name: `${id}-line`, id: `${id}-line-${number}`, value: number});
      row.append(input, element('label', {for: input.id}, ...shown));
      return {row, input};
    });
    lines.append(...items.map((i) => i.row));
    const draw = () => {
      const k = Number(slider.value);
      const {view, rows: shown} = rowsAt(views, k);
      rows.replaceChildren(...shown.map(([name, cells]) => element('div', {class: 'mistake-row'},
        element('span', {class: 'name', text: name}), valueRow(name, cells))));
      rows.append(...facts(view));
      count.textContent = m.runStepOf(k, last);
      slider.setAttribute('aria-valuetext', count.textContent);
      previous.setAttribute('aria-disabled', String(k === 0));
      next.setAttribute('aria-disabled', String(k === last));
      const lit = lineOf(code, view.code);
      items.forEach(({row}, index) => {
        row.classList.toggle('lit', index === lit);
        for (const e of [row, items[index].input].filter(Boolean)) {
          if (index === lit) e.setAttribute('aria-current', 'step');
          else e.removeAttribute('aria-current');
        }
      });
    };
    const go = (k) => {
      slider.value = String(Math.max(0, Math.min(last, k)));
      draw();
    };
    slider.addEventListener('input', draw);
    previous.addEventListener('click', () => go(Number(slider.value) - 1));
    next.addEventListener('click', () => go(Number(slider.value) + 1));
    const box = element('div', {class: 'mistake-run', role: 'group', 'aria-labelledby': `${id}-heading`},
      element('div', {class: 'run-steps'}, element('h3', {id: `${id}-heading`, text: m.mistakeRun}),
        element('div', {class: 'field run-position'}, element('label', {for: slider.id, text: m.runStep}), slider, count),
        element('div', {class: 'run-buttons'}, previous, next), rows),
      lines);
    // The keys of this run are its own, not the player's.
    box.addEventListener('keydown', (event) => event.stopPropagation());
    const [step, line] = String(given ?? '').split(' ');
    if (/^\d+$/.test(step ?? '')) slider.value = String(Math.min(Number(step), last));
    for (const {input} of items) if (input) input.checked = input.value === line;
    draw();
    return {
      element: box,
      answer: () => {
        const line = lines.querySelector('input:checked');
        return line ? `${slider.value} ${line.value}` : slider.value;
      },
      reveal(changed) {
        for (const k of changed) {
          items[k].row.classList.add('changed');
          items[k].row.append(element('strong', {class: 'changed-mark', text: m.changedLine}));
        }
      },
    };
  }

  // The regions that teach the library's sort, graded by its run: a page
  // of a mistake's run has none of them, and says so under its heading.
  const teaching = ['tris-lesson', 'tris-exercises', 'tris-check', 'tris-results', 'tris-set'];

  // The heading the player shows over a mistake's run, and what the
  // mistake does, after its title, in the texts t; none over the library's.
  // The player's to call when it shows a run or changes its language.
  function heading(t, replay) {
    const header = document.querySelector('#tris-player > header');
    let shown = header.querySelector('.mistake-heading');
    for (const id of teaching) {
      const region = document.getElementById(id);
      if (region) region.hidden = Boolean(replay.mistake);
    }
    if (!replay.mistake) {
      if (shown) header.querySelector('.lead').textContent = t.lead;
      shown?.remove();
      header.querySelector('.mistake-does')?.remove();
      header.querySelector('.mistake-no-lesson')?.remove();
      return;
    }
    const mistake = TrisMistakes.catalogue(TrisListing).find((m) => m.name === replay.mistake);
    if (!shown) {
      shown = element('h2', {class: 'mistake-heading', id: 'tris-mistake-heading'});
      header.querySelector('h1').after(shown, element('p', {class: 'mistake-does'}), element('p', {class: 'mistake-no-lesson'}));
    }
    shown.textContent = TrisMistakes.textsOf(t).mistakeHeading(replay.mistake);
    header.querySelector('.mistake-no-lesson').textContent = TrisMistakes.textsOf(t).mistakeNoLesson;
    header.querySelector('.mistake-does').textContent = mistake ? (t.lang === 'fr' ? mistake.fr : mistake.en) : '';
    header.querySelector('.lead').textContent = TrisMistakes.textsOf(t).mistakeLead;
  }

  return {compare, runView, heading};
})();
