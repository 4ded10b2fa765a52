// A set for a class on the web page, in headless Chromium: a teacher
// chooses kinds, a count and sizes by the keyboard alone and makes the
// link; its question sheet and answer key, printed (print media), list
// each question with its table, the key the right answer as worked out
// here from the native tris-explain's JSON steps; the link opened gives
// that Test, question by question, and a reload in the middle comes back
// to the question the learner was on, the answers before it kept. Refusals
// of the form named; French; axe-core.
//   node classset.test.mjs PAGE NATIVE_TRIS_EXPLAIN
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { checkAccessibility, checker, launch, missing, openPage } from './browser.mjs';
import { departureOf, workingOf } from '../player/working.mjs';
import { described, stepsFor } from './mistaken.mjs';
import { load } from '../scripts.mjs';

const { texts } = load('player/shared/text.js');
const TrisAnswerCode = load('player/class/answercode.js');

const [pagePath, explain] = process.argv.slice(2);
if (!existsSync(explain)) missing(`the native tris-explain (${explain}) is needed: build the web preset, which makes it`);
const url = pathToFileURL(pagePath).href;

const working = (values, sort) => workingOf(values, execFileSync(explain, ['-f', 'json', '-s', sort, '--', ...values],
  { encoding: 'utf8' }).trim().split('\n').map((line) => JSON.parse(line)));

// The print dialog, which a test cannot answer, stood in for: the page
// calls it, and the test looks at what print media shows.
function quietPrint() {
  window.printed = 0;
  window.print = () => {
    window.printed += 1;
  };
}

async function open(context, hash = '', target = url) {
  const opened = await openPage(context, target + hash, { media: { reducedMotion: 'reduce' }, init: [quietPrint] });
  await opened.page.waitForFunction((web) => performance.getEntriesByName(web ? 'tris-plotted' : 'tris-first-step').length > 0,
    target === url);
  return opened;
}

// What a label focused says.
const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e.labels?.[0]?.textContent ?? e.textContent;
});

// The answer to a question, worked out here from its words, its table
// (values without their letters) and the calls it lists.
function answerOf(ask, values, calls) {
  const merge = /merge sort/.test(ask);
  const after = /just after merge (\d+)\./.exec(ask);
  if (after) return working(values, 'merge').afterMergesNamed[Number(after[1]) - 1].join(' ');
  if (/How many comparisons/.test(ask)) return String(working(values, merge ? 'merge' : 'insertion').counts.comparisons);
  if (/Which call comes next/.test(ask)) return working(values, 'merge').calls[calls.length];
  const copies = /copies of (\S+) stand/.exec(ask);
  if (copies) {
    return working(values, merge ? 'merge' : 'insertion').final.filter(([v]) => v === copies[1]).map(([v, tag]) => `${v}${tag}`).join(' ');
  }
  throw new Error(`no answer worked out for: ${ask}`);
}
const plain = (cell) => cell.replace(/[a-z]+$/, '');

const { context, close } = await launch();
const { check, failed } = checker();
const opened = [];
const kinds = ['the table after a merge', 'how many comparisons', 'the next call'];
let link = null;
let sheet = null;

await check('the set maker, by the keyboard alone: kinds, count, sizes, then its link', async () => {
  const maker = await open(context);
  opened.push(maker);
  const { page } = maker;
  const region = page.getByRole('region', { name: 'A set for a class' });
  const boxes = region.getByRole('group', { name: 'Kinds of question, in turn' }).getByRole('checkbox');
  assert.ok(await boxes.count() >= 6);
  await boxes.first().focus();
  for (let k = 0, n = await boxes.count(); k < n; ++k) {
    const name = await focused(page);
    const wanted = kinds.includes(name);
    if (await page.evaluate(() => document.activeElement.checked) !== wanted) await page.keyboard.press('Space');
    await page.keyboard.press('Tab');
  }
  // Past the kinds: the count and the sizes, by the keys that pick an
  // option of a list.
  const pick = async (label, keys) => {
    assert.equal(await focused(page), label);
    for (const key of keys) await page.keyboard.press(key);
    await page.keyboard.press('Tab');
  };
  await pick('Number of questions', ['Home', 'ArrowDown', 'ArrowDown']);
  await pick('Fewest values in a table', ['ArrowDown']);
  await pick('Most values in a table', ['Home', 'ArrowDown', 'ArrowDown', 'ArrowDown']);
  await pick('Each learner’s own tables, made from their name', []);
  await pick('Ask each learner’s student number or e-mail, for the gradebook', []);
  assert.equal(await focused(page), 'Create the link');
  await page.keyboard.press('Enter');
  assert.equal(await focused(page), 'The set’s link');
  link = await region.getByRole('textbox', { name: 'The set’s link' }).inputValue();
  const fields = new URLSearchParams(new URL(link).hash.slice(1));
  assert.deepEqual([...fields.keys()], ['exercise', 'mode', 'set', 'count', 'sizes']);
  assert.deepEqual([fields.get('exercise'), fields.get('mode'), fields.get('count'), fields.get('sizes')],
    ['afterMerge,comparisons,nextCall', 'test', '7', '5-7']);
  assert.deepEqual(await checkAccessibility(page), []);

  // The sheet, printed: the questions alone, each with its table.
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'Print the question sheet');
  await page.keyboard.press('Enter');
  await page.emulateMedia({ media: 'print' });
  assert.equal(await page.evaluate(() => window.printed), 1);
  assert.equal(await page.locator('main').isVisible(), false, 'the page itself is not printed');
  const read = () => page.locator('#tris-set-print').evaluate((box) => ({
    title: box.querySelector('h1').textContent,
    visible: box.getClientRects().length > 0,
    questions: [...box.querySelectorAll('.sheet > li')].map((li) => ({
      ask: li.querySelector('.ask').textContent,
      table: li.querySelector('.sheet-table')?.textContent ?? '',
      head: li.querySelector('.sheet-head')?.textContent ?? null,
      lines: [...li.querySelectorAll('.sheet-lines li')].map((l) => l.textContent),
      choices: [...li.querySelectorAll('.sheet-choices li')].map((l) => l.textContent),
      right: li.querySelector('.sheet-right')?.textContent ?? null,
      blank: li.querySelector('.sheet-answer') !== null,
    })),
  }));
  const questions = await read();
  assert.equal(questions.visible, true);
  assert.equal(questions.title, 'Test: 7 questions');
  assert.equal(questions.questions.length, 7);
  for (const q of questions.questions) assert.deepEqual([q.right, q.blank], [null, true], 'no answer on the sheet');

  // The key, apart: each question again with its right answer, worked out
  // here.
  await page.emulateMedia({ media: 'screen' });
  await region.getByRole('button', { name: 'Print the answer key' }).focus();
  await page.keyboard.press('Enter');
  await page.emulateMedia({ media: 'print' });
  const key = await read();
  assert.equal(key.title, 'Answer key: 7 questions');
  sheet = key.questions.map((q, k) => {
    assert.deepEqual([q.ask, q.table, q.head, q.lines, q.choices], ['ask', 'table', 'head', 'lines', 'choices'].map((f) => questions.questions[k][f]),
      `question ${k + 1}: the key asks what the sheet asks`);
    const values = q.table.replace(/^Table: /, '').split(' ');
    assert.ok(values.length >= 5 && values.length <= 7, `question ${k + 1}: ${values.length} values`);
    const right = answerOf(q.ask, values.map(plain), q.lines);
    assert.equal(q.right, `The right answer: ${right}.`, `question ${k + 1}`);
    if (q.choices.length) assert.ok(q.choices.includes(right));
    return { ...q, values, answer: right };
  });
  // The kinds in turn.
  assert.deepEqual(sheet.map((q) => /just after merge/.test(q.ask) ? 0 : /comparisons/.test(q.ask) ? 1 : 2), [0, 1, 2, 0, 1, 2, 0]);

  // In French, the key says the same answers in French words.
  await page.emulateMedia({ media: 'screen' });
  await page.getByRole('combobox', { name: 'Language' }).selectOption('fr');
  await page.getByRole('button', { name: 'Imprimer le corrigé' }).click();
  await page.emulateMedia({ media: 'print' });
  const french = await read();
  assert.equal(french.title, 'Corrigé\u202f: 7 questions');
  french.questions.forEach((q, k) => assert.equal(q.right, texts.fr.rightAnswer(sheet[k].answer), `question ${k + 1}`));
  await page.emulateMedia({ media: 'screen' });
  assert.deepEqual(await checkAccessibility(page), []);
});

// A mistake's run is the page's to step through: on paper, its code, each
// line numbered; the key's step and line worked out here, the mistake told
// by its new lines, which stand in the code in their order.
await check('on paper, Find the mistake lists the code of its run, and the key its step and line', async () => {
  const { page } = opened[0];
  await page.getByRole('combobox', { name: 'Langue' }).selectOption('en');
  const region = page.getByRole('region', { name: 'A set for a class' });
  for (const box of await region.getByRole('checkbox').all()) {
    if (await box.getAttribute('value') === 'findMistake') await box.check();
    else await box.uncheck();
  }
  await region.getByRole('combobox', { name: 'Number of questions' }).selectOption('5');
  await region.getByRole('button', { name: 'Create the link' }).click();
  await region.getByRole('button', { name: 'Print the answer key' }).click();
  await page.emulateMedia({ media: 'print' });
  const questions = await page.locator('#tris-set-print .sheet > li').evaluateAll((items) => items.map((li) => ({
    ask: li.querySelector('.ask').textContent,
    table: li.querySelector('.sheet-table').textContent.replace(/^Table: /, '').split(' '),
    head: li.querySelector('.sheet-head').textContent,
    code: li.querySelector('.sheet-code').textContent.split('\n'),
    right: li.querySelector('.sheet-right').textContent,
  })));
  await page.emulateMedia({ media: 'screen' });
  assert.equal(questions.length, 5);
  const steps = stepsFor(explain);
  for (const q of questions) {
    const sort = /merge/.test(q.ask) ? 'merge' : 'insertion';
    const values = q.table.map(plain);
    assert.equal(q.head, 'Step through the run on the page, from the set’s link; its code:');
    const width = String(q.code.length).length;
    const code = q.code.map((line, k) => {
      assert.equal(line.slice(0, width + 2), `${String(k + 1).padStart(width)}  `);
      return line.slice(width + 2);
    });
    // The mistake whose new lines stand in the code, in their order, one
    // after the other.
    const block = (lines) => code.some((_, at) => lines.every((line, k) => code[at + k] === line));
    const matches = described.filter((m) => m.sort === sort && block(m.new) && !block(m.old));
    assert.equal(matches.length, 1, `one mistake's code: ${matches.map((m) => m.name)}`);
    const [m] = matches;
    const step = departureOf(steps(['-s', sort, '--', ...values]), steps(['--mistake', m.name, '--', ...values]), values);
    const line = code.indexOf(m.new.find((text, k) => text !== m.old[k])) + 1;
    assert.equal(q.right, `The right answer: step ${step}, line ${line}.`, `${m.name} on ${values.join(' ')}`);
  }
});

// Every kind on paper as a teacher hands it out, on A4 and on Letter (the
// sheet's margins, 15 mm, taken off each): no page wider than the paper,
// each question whole on one page, no bullet, the code as code, and
// nothing of the page's own location; the bars of "which sort is this" as
// the tables after each write, worked out here from the native steps.
const papers = { A4: [210, 297], Letter: [215.9, 279.4] };
await check('every kind prints, on A4 and on Letter, as a sheet to hand out', async () => {
  const { page } = opened[0];
  const region = page.getByRole('region', { name: 'A set for a class' });
  for (const box of await region.getByRole('checkbox').all()) {
    if (await box.getAttribute('value')) await box.check();
    else await box.uncheck();
  }
  await region.getByRole('combobox', { name: 'Number of questions' }).selectOption('14');
  await region.getByRole('button', { name: 'Create the link' }).click();
  const viewport = page.viewportSize();
  try {
  for (const key of [false, true]) {
    await page.emulateMedia({ media: 'screen' });
    await region.getByRole('button', { name: key ? 'Print the answer key' : 'Print the question sheet' }).click();
    await page.emulateMedia({ media: 'print' });
    for (const [paper, [width, height]] of Object.entries(papers)) {
      const px = (mm) => Math.floor(((mm - 30) * 96) / 25.4);
      await page.setViewportSize({ width: px(width), height: px(height) });
      const laid = await page.evaluate(() => {
        const box = document.getElementById('tris-set-print');
        return {
          wide: document.documentElement.scrollWidth,
          text: box.innerText,
          questions: [...box.querySelectorAll('.sheet > li')].map((li) => ({
            ask: li.querySelector('.ask').textContent,
            height: li.getBoundingClientRect().height,
            whole: getComputedStyle(li).breakInside,
            table: li.querySelector('.sheet-table')?.textContent ?? '',
            lines: [...li.querySelectorAll('.sheet-lines li')].map((l) => l.textContent),
            code: li.querySelector('.sheet-code')?.textContent ?? null,
            right: li.querySelector('.sheet-right')?.textContent ?? null,
            wider: [...li.querySelectorAll('*')].filter((e) => e.scrollWidth > e.clientWidth + 1 && e.clientWidth > 0).length,
          })),
          // A marker on anything but a question's number and a choice's
          // letter.
          bullets: [...box.querySelectorAll('*')].filter((e) => getComputedStyle(e).display === 'list-item'
            && getComputedStyle(e).listStyleType !== 'none' && !e.matches('.sheet > li, .sheet-choices > li')).map((e) => e.outerHTML),
          preformatted: [...box.querySelectorAll('.sheet-code')].map((e) => getComputedStyle(e).whiteSpace),
        };
      });
      const what = `${key ? 'key' : 'sheet'} on ${paper}`;
      assert.ok(laid.wide <= px(width), `${what}: ${laid.wide} px wide on a page of ${px(width)}`);
      assert.equal(laid.questions.length, 14, what);
      for (const q of laid.questions) {
        assert.ok(q.height <= px(height), `${what}: a question of ${q.height} px on a page of ${px(height)}`);
        assert.equal(q.whole, 'avoid', what);
        assert.equal(q.wider, 0, `${what}: nothing cut at the page's edge`);
      }
      assert.deepEqual(laid.bullets, [], `${what}: no bullet`);
      assert.deepEqual([...new Set(laid.preformatted)], ['pre'], `${what}: the code as code`);
      assert.doesNotMatch(laid.text, /file:|#exercise=|undefined|\[object/, what);
      // Every kind is there; the code keeps its indentation.
      const kindsAsked = new Set(laid.questions.map((q) => (q.code !== null ? 'code' : /Which sort/.test(q.ask) ? 'bars'
        : q.lines.length ? 'calls' : 'other')));
      assert.deepEqual([...kindsAsked].sort(), ['bars', 'calls', 'code', 'other'], what);
      for (const q of laid.questions.filter((q) => q.code !== null)) assert.match(q.code, /\n\s*\d+ {4}\S/, `${what}: indented code`);
      if (key) {
        for (const q of laid.questions.filter((q) => /Which sort/.test(q.ask))) {
          const values = q.table.replace(/^Table: /, '').split(' ').map(plain);
          const sort = /merge/.test(q.right) ? 'merge' : 'insertion';
          const frames = working(values, sort).frames.map((table) => table.join(' '));
          assert.deepEqual(q.lines, frames.map((f, k) => (k === 0 ? `Before the sort: ${f}` : `After write ${k}: ${f}`)),
            `${what}: the bars' tables`);
        }
      }
    }
  }
  } finally {
    await page.emulateMedia({ media: 'screen' });
    await page.setViewportSize(viewport);
  }
});

await check('the set maker refuses a set it cannot make, naming each field', async () => {
  const { page } = opened[0];
  const region = page.getByRole('region', { name: 'A set for a class' });
  for (const box of await region.getByRole('checkbox').all()) await box.uncheck();
  await region.getByRole('combobox', { name: 'Fewest values in a table' }).selectOption('9');
  await region.getByRole('combobox', { name: 'Most values in a table' }).selectOption('6');
  await region.getByRole('button', { name: 'Create the link' }).click();
  assert.equal(await region.getByRole('alert').textContent(),
    'Choose at least one kind of question. The fewest values in a table cannot be more than the most.');
  assert.equal(await region.getByRole('group', { name: 'Kinds of question, in turn' }).getAttribute('aria-invalid'), 'true');
  for (const name of ['Fewest values in a table', 'Most values in a table']) {
    assert.equal(await region.getByRole('combobox', { name }).getAttribute('aria-invalid'), 'true', name);
  }
  assert.equal(await region.getByRole('combobox', { name: 'Number of questions' }).getAttribute('aria-invalid'), null);
  assert.equal(await region.getByRole('textbox', { name: 'The set’s link' }).isVisible(), false);
});

// The Exercises region: the question shown, its table as a value and its
// letter each, its calls so far.
const exercises = (page) => page.getByRole('region', { name: 'Exercises' });
const shown = (page) => exercises(page).evaluate((region) => ({
  ask: region.querySelector('.learn-question .ask').textContent,
  table: [...region.querySelectorAll('.exercise-table li')].map((li) => li.firstChild.textContent
    + (li.querySelector('sub')?.textContent ?? '')),
  position: document.getElementById('tris-exercise-position').textContent,
}));
async function give(page, q) {
  const region = exercises(page);
  if (q.choices.length) await region.getByRole('radio', { name: q.answer, exact: true }).check();
  else await region.getByRole('textbox', { name: 'Your answer' }).fill(q.answer);
  await region.getByRole('button', { name: 'Check' }).click();
}

// How many times the answer code of the Test over says it was started on
// the device, the learner's name given.
const codes = [];
async function startedIn(page, name) {
  await exercises(page).getByRole('textbox', { name: 'Your name' }).fill(name);
  const code = await page.locator('#tris-answer-code-text').textContent();
  codes.push(code);
  return TrisAnswerCode.read(code).set.started;
}

await check("the link gives the set's Test; a reload in the middle comes back to its question", async () => {
  const learner = await open(context, new URL(link).hash);
  opened.push(learner);
  const { page } = learner;
  assert.equal(await exercises(page).getByRole('combobox', { name: 'Kind' }).evaluate((s) => s.selectedOptions[0].textContent),
    kinds.join(', '));
  for (let k = 0; k < 3; ++k) {
    const now = await shown(page);
    assert.deepEqual([now.ask, now.table.join(' '), now.position], [sheet[k].ask, sheet[k].values.join(' '), `Question ${k + 1} of 7`]);
    await give(page, sheet[k]);
  }
  await page.reload();
  await page.waitForFunction(() => performance.getEntriesByName('tris-plotted').length > 0);
  for (let k = 3; k < 7; ++k) {
    const now = await shown(page);
    assert.deepEqual([now.ask, now.table.join(' '), now.position], [sheet[k].ask, sheet[k].values.join(' '), `Question ${k + 1} of 7`],
      k === 3 ? 'back at the question the learner was on' : `question ${k + 1}`);
    await give(page, sheet[k]);
  }
  assert.equal(await page.locator('#tris-exercise-score').textContent(), 'Test over: 7 right of 7.',
    'the answers given before the reload are kept');
  assert.deepEqual(await checkAccessibility(page), []);
  assert.equal(await startedIn(page, 'Ada'), 1, 'taken up again after the reload, not started again');

  // The link opened again once the Test is over: started again, and
  // counted.
  const again = await open(context, new URL(link).hash);
  opened.push(again);
  for (const [k, q] of sheet.entries()) {
    assert.equal((await shown(again.page)).position, `Question ${k + 1} of 7`);
    await give(again.page, q);
  }
  assert.equal(await startedIn(again.page, 'Bea'), 2);

  // The teacher's Class results say it too, beside each learner's score.
  const teacher = opened[0].page;
  const results = teacher.getByRole('region', { name: 'Class results' });
  await results.getByRole('button', { name: 'Grade answer codes' }).click();
  await results.getByRole('textbox', { name: 'Answer codes, one a line' }).fill(codes.join('\n'));
  await results.getByRole('button', { name: 'Grade', exact: true }).click();
  const learners = results.getByRole('table', { name: 'Learners' });
  await learners.locator('tbody tr').nth(1).waitFor();
  const rows = await learners.locator('tr').evaluateAll((trs) => trs.map((tr) => [...tr.children].map((c) => c.textContent)));
  assert.deepEqual(rows.map((row) => row.slice(0, 3)),
    [['Name', 'Right of 7', 'Attempts on their device'], ['Ada', '7', '1'], ['Bea', '7', '2']]);
});

// Each learner's own tables: the link says so, there is no one sheet to
// print, and the link opened asks the learner's name first.
await check("a set of each learner's own tables: no sheet, and the link asks the name", async () => {
  const { page } = opened[0];
  const region = page.getByRole('region', { name: 'A set for a class' });
  await region.getByRole('checkbox', { name: 'the table after a merge' }).check();
  await region.getByRole('combobox', { name: 'Number of questions' }).selectOption('10');
  await region.getByRole('combobox', { name: 'Fewest values in a table' }).selectOption('4');
  await region.getByRole('combobox', { name: 'Most values in a table' }).selectOption('12');
  await region.getByRole('checkbox', { name: 'Each learner’s own tables, made from their name' }).check();
  await region.getByRole('button', { name: 'Create the link' }).click();
  const made = new URL(await region.getByRole('textbox', { name: 'The set’s link' }).inputValue());
  assert.match(made.hash, /^#exercise=afterMerge&mode=test&set=\d+&own=1$/);
  for (const name of ['Print the question sheet', 'Print the answer key']) {
    assert.equal(await region.getByRole('button', { name }).isVisible(), false, name);
  }
  assert.match(await region.locator('#tris-set-own-note').textContent(), /no one sheet to print/);
  const learner = await open(context, made.hash);
  opened.push(learner);
  const said = await exercises(learner.page).locator('#tris-exercise').textContent();
  assert.equal(said, texts.en.ownNameFirst);
  await exercises(learner.page).getByRole('textbox', { name: 'Your name' }).fill('Ada');
  await exercises(learner.page).getByRole('textbox', { name: 'Your name' }).press('Enter');
  assert.equal((await shown(learner.page)).position, 'Question 1 of 10');
  await region.getByRole('checkbox', { name: 'Each learner’s own tables, made from their name' }).uncheck();
});

// A link whose count or sizes are out of range opens no set, and its alert
// names each such field, as it names the link's others.
await check('a link of a count or sizes out of range opens no set, and says each field', async () => {
  const cases = [
    ['#exercise=mixed&mode=test&set=5&count=4', [texts.en.badCount('4', 5, 20)]],
    ['#exercise=mixed&mode=test&set=5&count=21&sizes=3-8', [texts.en.badCount('21', 5, 20), texts.en.badSizes('3-8', 4, 12)]],
    ['#exercise=mixed&mode=test&set=5&sizes=9-13', [texts.en.badSizes('9-13', 4, 12)]],
  ];
  for (const [hash, lines] of cases) {
    const refused = await open(context, hash);
    opened.push(refused);
    const alert = refused.page.getByRole('form', { name: 'Your table' }).getByRole('alert');
    assert.deepEqual((await alert.textContent()).split('\n'), lines, hash);
    assert.equal(await exercises(refused.page).locator('.learn-question').count(), 0, `${hash}: no question`);
    await refused.page.close();
  }
});

// A page of tris-explain's asks on its own table: no sizes to choose; the
// key's answers are that table's.
await check("on a page of tris-explain's, a set on its own table", async () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'tris-classset-'));
  try {
    const values = ['5', '3', '5', '1', '3', '8', '5'];
    const target = path.join(folder, 'page.html');
    execFileSync(explain, ['-f', 'html', '-o', target, '--', ...values]);
    const maker = await open(context, '', pathToFileURL(target).href);
    opened.push(maker);
    const { page } = maker;
    const region = page.getByRole('region', { name: 'A set for a class' });
    for (const name of ['Fewest values in a table', 'Most values in a table']) {
      assert.equal(await region.getByRole('combobox', { name }).isVisible(), false, name);
    }
    assert.equal(await region.getByRole('checkbox', { name: 'Each learner’s own tables, made from their name' }).isVisible(), false);
    await region.getByRole('combobox', { name: 'Number of questions' }).selectOption('5');
    await region.getByRole('button', { name: 'Create the link' }).click();
    const made = new URL(await region.getByRole('textbox', { name: 'The set’s link' }).inputValue());
    assert.equal(made.href.split('#')[0], pathToFileURL(target).href);
    const fields = new URLSearchParams(made.hash.slice(1));
    assert.deepEqual([fields.get('exercise'), fields.get('mode'), fields.get('count'), fields.get('sizes')],
      ['mixed', 'test', '5', null]);
    await region.getByRole('button', { name: 'Print the answer key' }).click();
    await page.emulateMedia({ media: 'print' });
    const key = await page.locator('#tris-set-print .sheet > li').evaluateAll((items) => items.map((li) => ({
      ask: li.querySelector('.ask').textContent,
      table: li.querySelector('.sheet-table').textContent.replace(/^Table: /, '').split(' ').map((v) => v.replace(/[a-z]+$/, '')),
      lines: [...li.querySelectorAll('.sheet-lines li')].map((l) => l.textContent),
      right: li.querySelector('.sheet-right').textContent,
    })));
    await page.emulateMedia({ media: 'screen' });
    assert.equal(key.length, 5);
    for (const q of key) {
      assert.deepEqual(q.table, values);
      assert.equal(q.right, `The right answer: ${answerOf(q.ask, q.table, q.lines)}.`, q.ask);
    }
    const learner = await open(context, made.hash, pathToFileURL(target).href);
    opened.push(learner);
    assert.equal((await shown(learner.page)).position, 'Question 1 of 5');
    assert.equal((await shown(learner.page)).ask, key[0].ask);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

for (const { page, problems } of opened) {
  await check(`no console error or request: ${page.url().slice(-50)}`, async () => assert.deepEqual(problems, []));
}
await close();
process.exit(failed() ? 1 : 0);
