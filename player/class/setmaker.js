// The region "A set for a class", for teachers: the kinds, the count of
// questions and the tables' sizes of a Test chosen, and whether each
// learner's tables are their own; its link made; and its question sheet
// and, apart, its answer key printed, each question with its table, the
// key with the right answer and why (none for tables of each learner's
// own, which differ from one learner to the next). The set and its sheet are
// classset.js's; a printed sheet shows that alone, the page's own printout
// (the handout) left as it is otherwise. Attached by the player's script;
// node can load it too, but it draws into a document.
'use strict';

const TrisSetMaker = (() => {
  const $ = (id) => document.getElementById(id);
  const {element} = TrisDom;

  // Draws the region for player and learn (TrisLearn.attach's).
  function attach(player, learn) {
    const form = $('tris-set-form');
    const kindsBox = $('tris-set-kinds');
    const count = $('tris-set-count');
    const least = $('tris-set-least');
    const most = $('tris-set-most');
    const message = $('tris-set-message');
    const out = $('tris-set-out');
    const linkField = $('tris-set-link');
    // What a printout shows when a sheet is printed: a part of the body of
    // its own, so that the page's print style can show it alone.
    const printed = $('tris-set-print');
    document.body.append(printed);
    let t = player.t;
    // The set made, {fields, seed}, whose link is shown.
    let made = null;

    const numbers = (select, from, to, chosen) => {
      select.replaceChildren(...Array.from({length: to - from + 1}, (_, k) => element('option', {value: String(from + k),
        text: String(from + k)})));
      select.value = String(chosen);
    };
    numbers(count, TrisLink.counts.least, TrisLink.counts.most, TrisExercises.questionsInTest);
    numbers(least, TrisLink.sizeRange.least, TrisLink.sizeRange.most, TrisExercises.tableSizes.least);
    numbers(most, TrisLink.sizeRange.least, TrisLink.sizeRange.most, TrisExercises.tableSizes.most);

    // A checkbox a kind the page offers, all checked at first: every kind,
    // in turn.
    function fillKinds() {
      const checked = new Set([...kindsBox.querySelectorAll('input:checked')].map((i) => i.value));
      const first = !kindsBox.children.length;
      const names = new Map(TrisExercises.kindChoices(t, TrisExercises.kinds).map((c) => [c.value, c.name]));
      kindsBox.replaceChildren(...learn.offered().map((kind) => {
        const id = `tris-set-kind-${kind}`;
        const input = element('input', {type: 'checkbox', id, value: kind});
        input.checked = first || checked.has(kind);
        return element('div', {class: 'choice'}, input, element('label', {for: id, text: names.get(kind)}));
      }));
      // Sizes are of the fresh tables a page draws; a page that holds one
      // table asks on that one.
      for (const select of [least, most]) select.closest('.field').hidden = !learn.fresh();
      $('tris-set-own').closest('.choice').hidden = !learn.fresh();
    }

    const own = $('tris-set-own');
    const askId = $('tris-set-id');
    const chosen = () => ({
      own: learn.fresh() && own.checked,
      askId: askId.checked,
      kinds: [...kindsBox.querySelectorAll('input:checked')].map((i) => i.value),
      count: Number(count.value),
      sizes: learn.fresh() ? {least: Number(least.value), most: Number(most.value)} : {...TrisExercises.tableSizes},
    });

    function showLink() {
      const fragment = TrisLink.write({step: 0, by: 'every', ...made.fields}).replace(/^#step=0&/, '#');
      linkField.value = `${window.location.href.split('#')[0]}${fragment}`;
    }

    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const set = chosen();
      const problems = TrisClassSet.problemsOf(set);
      for (const e of [kindsBox.closest('fieldset'), count, least, most]) e.removeAttribute('aria-invalid');
      if (problems.length) {
        message.textContent = problems.map((p) => ({exercise: t.setNoKind, count: t.setBadCount,
          sizes: t.setBadSizes})[p.field]).join(' ');
        for (const p of problems) {
          const fields = {exercise: [kindsBox.closest('fieldset')], count: [count], sizes: [least, most]}[p.field];
          for (const e of fields) e.setAttribute('aria-invalid', 'true');
        }
        out.hidden = true;
        made = null;
        return;
      }
      message.textContent = '';
      made = {set, fields: TrisClassSet.fieldsOf({...set, seed: TrisExercises.newSeed()}, learn.offered())};
      showLink();
      // Each learner's own tables make no one sheet.
      $('tris-set-own-note').hidden = !set.own;
      $('tris-set-print-buttons').hidden = set.own;
      out.hidden = false;
      linkField.focus();
      linkField.select();
    });

    // The sheet (or, with answers, the key) of the set made, in the texts t.
    function renderSheet(key) {
      const {fields} = made;
      const round = learn.round(fields.exercise, 'test', fields.set, {count: fields.count, sizes: made.set.sizes});
      const sheet = TrisClassSet.sheetOf(t, round);
      const table = (q) => q.values.map((v, k) => (q.tags[k] ? `${v}${q.tags[k]}` : v)).join(' ');
      // The code numbered as a listing is, the numbers apart from the text
      // so that the lines keep their indentation.
      const width = String(sheet.reduce((most, q) => Math.max(most, q.code.length), 0)).length;
      printed.replaceChildren(
        element('h1', {text: key ? t.keyTitle(round.length) : t.sheetTitle(round.length)}),
        ...(key ? [] : [element('p', {text: t.sheetName})]),
        element('ol', {class: 'sheet'}, ...sheet.map((q) => element('li', {},
          element('p', {class: 'ask', text: q.question}),
          ...(q.values.length ? [element('p', {class: 'sheet-table', text: t.sheetTable(table(q))})] : []),
          ...(q.head ? [element('p', {class: 'sheet-head', text: q.head})] : []),
          ...(q.lines.length ? [element('ul', {class: 'sheet-lines'}, ...q.lines.map((line) => element('li', {text: line})))] : []),
          ...(q.code.length ? [element('pre', {class: 'sheet-code', text: q.code.map((line, n) =>
            `${String(n + 1).padStart(width)}  ${line}`).join('\n')})] : []),
          ...(q.choices.length ? [element('ol', {class: 'sheet-choices', type: 'A'},
            ...q.choices.map((c) => element('li', {text: c})))] : []),
          ...(key ? [element('p', {class: 'sheet-right', text: t.rightAnswer(q.right)}), element('p', {text: q.why})]
            : [element('p', {class: 'sheet-answer', text: t.sheetAnswer})]),
        ))));
    }

    function print(key) {
      if (!made || made.set.own) return;
      renderSheet(key);
      printed.hidden = false;
      document.documentElement.dataset.print = key ? 'key' : 'sheet';
      window.print();
    }
    window.addEventListener('afterprint', () => {
      delete document.documentElement.dataset.print;
      printed.hidden = true;
    });
    $('tris-set-sheet').addEventListener('click', () => print(false));
    $('tris-set-key').addEventListener('click', () => print(true));

    document.addEventListener('tris-exercises', fillKinds);
    document.addEventListener('tris-language', (event) => {
      t = event.detail;
      fillKinds();
      if (made && document.documentElement.dataset.print) renderSheet(document.documentElement.dataset.print === 'key');
    });
    fillKinds();
  }

  return {attach};
})();
