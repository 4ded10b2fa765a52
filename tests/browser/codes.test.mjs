// The answer codes and the class's results in headless Chromium: a class
// of thirty under a link of each learner's own tables, three of them
// driving the page (one with the mouse, one by the keyboard alone and in
// French, one who copies another's answers), the rest written with the
// pure module, their answers worked out here from the native tris-explain's
// JSON steps, one code mangled; all pasted into "Class results" of a fresh
// page, by the keyboard alone, and its table and its CSV compared with this
// test's own working; 10,000 lines that leave the page answering; axe-core
// in both languages; a page of tris-explain's, which grades its own codes.
//   node --harmony-json-parse-with-source codes.test.mjs PAGE NATIVE_TRIS_EXPLAIN WORKDIR LISTING_JS TRIS_WEB_JS
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { checkAccessibility, checker, launch, missing, openPage } from './browser.mjs';
import { giveByKeyboard, giveByPointer } from './mistaken.mjs';
import { native, wasmRuns } from '../player/answers.mjs';
import { readCsv } from '../player/csv.mjs';
import { readCanvas, readMoodle, readSheet } from '../player/gradebooks.mjs';
import { load } from '../scripts.mjs';

// With --explain-page, on a page of tris-explain's alone:
//   node --harmony-json-parse-with-source codes.test.mjs --explain-page NATIVE_TRIS_EXPLAIN WORKDIR
const explainOnly = process.argv[2] === '--explain-page';
const [pagePath, explain, workdir, listing, wasm] = explainOnly ? [null, ...process.argv.slice(3)] : process.argv.slice(2);
if (!existsSync(explain)) missing(`the native tris-explain (${explain}) is needed: build the web preset, which makes it`);
const C = load('player/class/answercode.js');
const X = load('player/exercises/exercises.js');
const { texts } = load('player/shared/text.js');
const { source, answerOf, isRight, wrongOf } = native(explain, listing);
// The questions made as the page makes them, by the library in WebAssembly,
// which is quicker here than a native run a table; their answers are worked
// out from the native steps all the same.
if (wasm) Object.assign(source, await wasmRuns(wasm));
const url = pagePath ? pathToFileURL(pagePath).href : null;
mkdirSync(workdir, { recursive: true });

const set = { kind: 'mixed', mode: 'test', seed: 4242, own: true };
const link = '#exercise=mixed&mode=test&set=4242&own=1';
// The class, in the order of a class list.
const names = ['Ada', 'Ben', 'Chloé', 'Copycat', '=Dora()', 'Émile', '+Fay', '@Gus', '-Hal', '"Iris", the “quiet”',
  'Jean, Luc', 'Kofi', 'Lena\nMarie', 'Mia', 'Ñico', 'Olga', "O'Neil", 'Pia', 'Quinn', 'Rosa', 'Sam', 'Tom <b>&amp;</b>', 'Uma',
  'Ünal', 'Vera', 'Wen 李', 'Xavi', 'Yara', 'Zoé', 'Ольга'];
const mangledName = 'Xavi';

// Each learner's questions, their tables their own.
const questionsOf = (name) => X.testSet(set.kind, C.ownSeed(set.seed, name), source);
// What a learner gives: question k right when right(k), else wrong.
const answersOf = (name, right) => questionsOf(name).map((ex, k) => (right(k) ? answerOf(ex) : wrongOf(ex, k) ?? answerOf(ex)));
// Each learner started the Test once, on a device of their own.
const codeOf = (name, answers) => C.write({ ...set, started: 1 }, name,
  questionsOf(name).map((ex, k) => C.answerOf(ex, answers[k])));
const label = (t, ex, answer) => (ex.choices ? X.texts(t, ex).choices.find((c) => c.value === answer).label : answer);

const browser = await launch({ permissions: ['clipboard-read', 'clipboard-write'] });
const opened = [];
const problems = [];
// A page of its own for each learner: what the last kept on the device
// (the Tests they started) is forgotten first.
async function open(hash = '', target = url) {
  for (const p of opened.splice(0)) {
    await p.page.evaluate(() => window.localStorage.clear());
    problems.push(...p.problems);
    await p.page.close();
  }
  const p = await openPage(browser.context, target + hash, { media: { reducedMotion: 'reduce' } });
  await p.page.waitForFunction((web) => performance.getEntriesByName(web ? 'tris-plotted' : 'tris-first-step').length > 0,
    target === url);
  opened.push(p);
  return p.page;
}
const { check, failed } = checker();
const exercises = (page) => page.getByRole('region', { name: /^(Exercises|Exercices)$/ });
const given = new Map();
// Presses Tab until the element focused is one that focused() tells.
async function tabTo(page, focused) {
  for (let k = 0; k < 12 && !(await page.evaluate(focused)); ++k) await page.keyboard.press('Tab');
  assert.ok(await page.evaluate(focused), `${focused}`);
}

// Gives answer to ex with the pointer: a choice, a text, or the step and
// the line of "Find the mistake".
async function give(page, ex, answer) {
  const region = exercises(page);
  if (ex.kind === 'findMistake') return giveByPointer(region, ...answer.split(' ').map(Number));
  if (ex.choices) await region.getByRole('radio', { name: label(texts.en, ex, answer), exact: true }).check();
  else await region.getByRole('textbox', { name: 'Your answer' }).fill(answer);
  return region.getByRole('button', { name: 'Check', exact: true }).click();
}

// The table the page shows for the question asked: the same as made here.
async function sameQuestion(page, ex, t = texts.en) {
  const shown = await exercises(page).locator('.learn-question').evaluate((form) => ({
    values: [...form.querySelectorAll('.exercise-table li')].map((li) => li.firstChild.textContent),
    choices: [...form.querySelectorAll('.choice label')].map((l) => l.textContent),
  }));
  if (ex.kind === 'leastMoves') assert.deepEqual(shown.choices, X.texts(t, ex).choices.map((c) => c.label));
  else assert.deepEqual(shown.values, ex.values, `${ex.kind}: the page's table`);
}

// The rows of a table the page shows, each cell's text.
const shownTable = (page, id) => page.locator(`#${id} tbody tr`).evaluateAll((rows) =>
  rows.map((row) => [...row.children].map((c) => c.textContent)));

if (!explainOnly) {
  await check('a learner with the mouse: the name first, then ten answers, the code and Copy', async () => {
    const page = await open(link);
    const region = exercises(page);
    assert.match(await region.locator('#tris-exercise').textContent(), /type your name in “Your name”/);
    await region.getByRole('textbox', { name: 'Your name' }).fill('Mia');
    await region.getByRole('textbox', { name: 'Your name' }).press('Enter');
    const answers = answersOf('Mia', (k) => k % 4 !== 3);
    for (const [k, ex] of questionsOf('Mia').entries()) {
      await sameQuestion(page, ex);
      await give(page, ex, answers[k]);
    }
    const box = region.getByRole('group', { name: 'Your answer code' });
    const code = await box.locator('.code').textContent();
    assert.equal(code, codeOf('Mia', answers), 'the code of the answers given');
    assert.ok(code.length < 200, `${code.length} characters`);
    await box.getByRole('button', { name: 'Copy' }).click();
    assert.equal(await box.getByRole('status').textContent(), 'Copied.');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), code);
    assert.equal(await region.locator('.review-code').textContent(), `Your answer code: ${code}`);
    assert.doesNotMatch(await box.textContent(), /right of|\d+ right/, 'never the score');
    assert.deepEqual(await checkAccessibility(page), [], 'the code shown');
    given.set('Mia', answers);
  });

  await check('a learner by the keyboard alone, in French', async () => {
    const page = await open(link);
    await page.getByRole('combobox', { name: 'Language' }).selectOption('fr');
    const region = exercises(page);
    const answers = answersOf('Kofi', (k) => k % 2 === 0);
    await region.getByRole('textbox', { name: 'Votre nom' }).focus();
    await page.keyboard.type('Kofi');
    await page.keyboard.press('Enter');
    await tabTo(page, () => document.activeElement.closest('.learn-question') !== null);
    for (const [k, ex] of questionsOf('Kofi').entries()) {
      await sameQuestion(page, ex, texts.fr);
      if (ex.kind === 'findMistake') {
        await giveByKeyboard(page, region, ...answers[k].split(' ').map(Number));
      } else if (ex.choices) {
        // Past the bars' slider, to the first choice.
        await tabTo(page, () => document.activeElement.type === 'radio');
        await page.keyboard.press('Space');
        for (let c = 0; c < ex.choices.indexOf(answers[k]); ++c) await page.keyboard.press('ArrowDown');
        await page.keyboard.press('Tab');
        await page.keyboard.press('Enter');
      } else {
        await page.keyboard.type(answers[k]);
        await page.keyboard.press('Enter');
      }
    }
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Copier', 'the code ready to copy');
    await page.keyboard.press('Enter');
    const box = region.getByRole('group', { name: 'Votre code de réponses' });
    assert.equal(await box.getByRole('status').textContent(), 'Copié.');
    const code = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(code, codeOf('Kofi', answers));
    assert.equal(await region.locator('.review-code').textContent(), `Votre code de réponses\u202f: ${code}`);
    assert.deepEqual(await checkAccessibility(page), [], 'in French');
    given.set('Kofi', answers);
  });

  await check("a learner who copies another's answers, on tables of their own", async () => {
    const page = await open(link);
    const region = exercises(page);
    await region.getByRole('textbox', { name: 'Your name' }).fill('Copycat');
    await region.getByRole('textbox', { name: 'Your name' }).press('Enter');
    // Mia's answers, each that the page takes on these tables.
    const answers = questionsOf('Copycat').map((ex, k) => (X.read(ex, given.get('Mia')[k]).refused ? wrongOf(ex) ?? answerOf(ex)
      : given.get('Mia')[k]));
    for (const [k, ex] of questionsOf('Copycat').entries()) await give(page, ex, answers[k]);
    assert.equal(await region.locator('#tris-answer-code-text').textContent(), codeOf('Copycat', answers));
    given.set('Copycat', answers);
  });

  // The rest of the class, and the lines pasted: one mangled, blank lines and
  // spaces about.
  const patterns = [() => true, (k) => k % 2 === 1, () => false, (k) => k < 6, (k) => k % 3 === 0, (k) => k > 2];
  names.filter((name) => !given.has(name)).forEach((name, n) => given.set(name, answersOf(name, patterns[n % patterns.length])));
  const lines = names.map((name) => codeOf(name, given.get(name)));
  const mangledAt = names.indexOf(mangledName);
  lines[mangledAt] = lines[mangledAt].replace(/-/g, '').replace(/^(.{12})(.)/, (_, start, c) => start + (c === 'A' ? 'B' : 'A'));
  const pasted = lines.flatMap((line, k) => (k % 7 === 3 ? ['', `  ${line} `] : [line]));
  const counted = names.filter((name) => name !== mangledName);
  const verdicts = new Map(counted.map((name) => [name, questionsOf(name).map((ex, k) => isRight(ex, given.get(name)[k]))]));

  // The mistake that gave each wrong answer, by the verdicts' rule on the
  // learner's own question (player.classresults checks the class's
  // mistakes against a working of the mistakes' runs).
  const mistakeAt = new Map(counted.map((name) => [name, questionsOf(name).map((ex, k) => (verdicts.get(name)[k] ? null
    : X.grade(ex, given.get(name)[k]).mistake ?? null))]));
  const anyMistake = counted.some((name) => mistakeAt.get(name).some(Boolean));

  // The table as this test works it out: a row a learner, in the class's
  // order, the total and the times each started the Test (once), then each
  // cell the verdict and the answer given, and the mistakes made; a row a
  // question, the share right and its wrong answers, those of a mistake
  // together (each learner's tables are their own), the most given first;
  // and the class's mistakes, by how many made them.
  // The words of the table's cells, written here rather than taken from
  // the page's texts, so that their numbers are checked in their places.
  const said = {
    en: { cell: (right, answer) => `${right ? 'right' : 'wrong'}: ${answer}`, total: (n) => `Right of ${n}`,
      share: (right, of) => `${right} of ${of}`, learners: (n) => `${n} ${n === 1 ? 'learner' : 'learners'}`,
      other: 'what no mistake the page knows gives', at: (k, name) => `question ${k}: ${name}`, of: (n, of) => `${n} of ${of}`,
      none: 'none', see: 'See the mistake' },
    fr: { cell: (right, answer) => `${right ? 'juste' : 'faux'}\u202f: ${answer}`, total: (n) => `Bonnes réponses sur ${n}`,
      share: (right, of) => `${right} sur ${of}`, learners: (n) => `${n} ${n === 1 ? 'élève' : 'élèves'}`,
      other: 'ce que ne donne aucune erreur connue de la page', at: (k, name) => `question ${k}\u202f: ${name}`,
      of: (n, of) => `${n} sur ${of}`, none: 'aucune', see: 'Voir l’erreur' },
  };
  const expectedRows = (t) => counted.map((name) => [name, String(verdicts.get(name).filter(Boolean).length), '1',
    ...given.get(name).map((answer, k) => said[t.lang].cell(verdicts.get(name)[k], label(t, questionsOf(name)[k], answer))),
    ...(anyMistake ? [mistakeAt.get(name).flatMap((m, k) => (m ? [said[t.lang].at(k + 1, t.mistakeName(m))] : [])).join('; ')] : [])]);
  const expectedHead = (t) => [t.resultsName, said[t.lang].total(10), t.resultsStarted,
    ...Array.from({ length: 10 }, (_, k) => t.questionNumber(k + 1)), ...(anyMistake ? [t.resultsMistakesMade] : [])];
  const expectedByQuestion = (t) => Array.from({ length: 10 }, (_, k) => {
    const wrong = counted.filter((name) => !verdicts.get(name)[k]);
    const groups = new Map();
    for (const name of wrong) groups.set(mistakeAt.get(name)[k], (groups.get(mistakeAt.get(name)[k]) ?? 0) + 1);
    const listed = [...groups].sort(([, a], [, b]) => b - a)
      .map(([m, n]) => `${m ? t.mistakeName(m) : said[t.lang].other} (${said[t.lang].learners(n)})`);
    return [t.questionNumber(k + 1), said[t.lang].share(counted.length - wrong.length, counted.length), listed.length ? listed : said[t.lang].none];
  });
  const order = source.mistakes.map((m) => m.name);
  const expectedMistakes = (t) => {
    const made = new Map();
    for (const name of counted) {
      mistakeAt.get(name).forEach((m, k) => {
        if (!m) return;
        const seen = made.get(m) ?? { learners: new Set(), questions: new Set() };
        seen.learners.add(name);
        seen.questions.add(k + 1);
        made.set(m, seen);
      });
    }
    return [...made].sort(([a, ma], [b, mb]) => mb.learners.size - ma.learners.size || order.indexOf(a) - order.indexOf(b))
      .map(([m, { learners, questions }]) => [t.mistakeName(m), said[t.lang].of(learners.size, counted.length),
        [...questions].sort((a, b) => a - b).join(', '), said[t.lang].see]);
  };
  // The rows of "By question", each wrong answer a line of a list.
  const shownQuestions = (page) => page.locator('#tris-results-questions tbody tr').evaluateAll((rows) => rows.map((row) =>
    [...row.children].map((c) => (c.querySelector('li') ? [...c.querySelectorAll('li')].map((li) => li.textContent) : c.textContent))));
  // Once the class's mistakes are named: their note says what they are.
  const named = (page) => page.waitForFunction(() => !/Naming|nommées/.test(document.getElementById('tris-results-mistakes-note').textContent));

  let teacher = null;
  await check('the class pasted into a fresh page, by the keyboard alone: the table, the questions, the code not counted, the CSV', async () => {
    teacher = await open();
    const region = teacher.getByRole('region', { name: 'Class results' });
    const button = region.getByRole('button', { name: 'Grade answer codes' });
    assert.equal(await button.getAttribute('aria-expanded'), 'false');
    assert.equal(await region.getByRole('textbox').count(), 0, 'out of a learner\'s way until opened');
    await button.focus();
    await teacher.keyboard.press('Enter');
    assert.equal(await teacher.evaluate(() => document.activeElement.labels[0].textContent), 'Answer codes, one a line');
    await teacher.keyboard.insertText(pasted.join('\n'));
    await teacher.keyboard.press('Tab');
    await teacher.keyboard.press('Tab');
    await teacher.keyboard.press('Enter');
    await region.locator('#tris-results-table tbody tr').nth(counted.length - 1).waitFor();
    await named(teacher);
    assert.ok(anyMistake, 'a mistake made');
    assert.deepEqual(await shownTable(teacher, 'tris-results-table'), expectedRows(texts.en));
    assert.deepEqual(await teacher.locator('#tris-results-table thead th').allTextContents(), expectedHead(texts.en));
    assert.deepEqual(await shownQuestions(teacher), expectedByQuestion(texts.en));
    assert.deepEqual(await shownTable(teacher, 'tris-results-mistakes'), expectedMistakes(texts.en));
    // "See the mistake": its run beside the library's, where it first
    // departs, on the table of the first learner who made it.
    const mistakes = region.getByRole('table', { name: 'The class’s mistakes' });
    await mistakes.getByRole('button', { name: 'See the mistake' }).first().press('Enter');
    const [first] = expectedMistakes(texts.en);
    const shownMistake = region.locator('#tris-results-mistake-view');
    assert.equal(await shownMistake.locator('h4').textContent(), first[0]);
    const compared = shownMistake.getByRole('group', { name: /^At step \d+$/ });
    assert.equal(await compared.getByRole('group').count(), 2, 'the library’s run and the mistake’s');
    assert.equal(await mistakes.getByRole('button', { name: 'See the mistake' }).first().getAttribute('aria-expanded'), 'true');
    const copier = expectedRows(texts.en).find((row) => row[0] === 'Copycat');
    assert.ok(Number(copier[1]) < 7, `the copied code graded on the copier's tables: ${copier[1]} right`);
    assert.equal(await region.locator('#tris-results-set').textContent(),
      'The set graded: every kind, in turn, Test, set 4242, each learner’s own tables. 29 learners counted; 1 code not counted.');
    assert.deepEqual(await region.getByRole('list', { name: 'Codes not counted' }).locator('li').allTextContents(),
      [`Line ${pasted.indexOf(lines[mangledAt]) + 1}: a character is wrong (the code does not check): ask for it again.`]);

    // Download CSV, by the keyboard too.
    await region.getByRole('button', { name: 'Download CSV' }).focus();
    const [download] = await Promise.all([teacher.waitForEvent('download'), teacher.keyboard.press('Enter')]);
    assert.equal(download.suggestedFilename(), 'class-results.csv');
    const file = path.join(workdir, 'class-results.csv');
    await download.saveAs(file);
    const csv = readFileSync(file, 'utf8');
    assert.ok(csv.startsWith('\ufeff'));
    const records = readCsv(csv.slice(1));
    const guarded = (name) => (/^[=+\-@]/.test(name) ? `'${name}` : name);
    assert.deepEqual(records, [expectedHead(texts.en), ...expectedRows(texts.en).map(([name, ...cells]) => [guarded(name), ...cells])]);
    assert.deepEqual(await checkAccessibility(teacher), [], 'the class results');
  });

  await check('in French: the table and its words', async () => {
    await teacher.getByRole('combobox', { name: 'Language' }).selectOption('fr');
    const region = teacher.getByRole('region', { name: 'Résultats de la classe' });
    assert.deepEqual(await shownTable(teacher, 'tris-results-table'), expectedRows(texts.fr));
    assert.deepEqual(await shownQuestions(teacher), expectedByQuestion(texts.fr));
    assert.deepEqual(await shownTable(teacher, 'tris-results-mistakes'), expectedMistakes(texts.fr));
    assert.match(await region.locator('#tris-results-set').textContent(),
      /^La série notée\u202f: .+, Contrôle, série 4242, des tableaux propres à chaque élève\. 29 élèves comptés\u202f; 1 code non compté\.$/);
    assert.deepEqual(await checkAccessibility(teacher), [], 'fr');
    await teacher.getByRole('combobox', { name: 'Langue' }).selectOption('en');
  });

  // The table at the width of a laptop and of a phone: at 1280 px it takes
  // the page's width, not a column of it, each learner's name and score in
  // view without scrolling; at 360 px the page is no wider than the window,
  // and each table scrolls inside its own box, a region the keyboard can
  // scroll.
  await check('the results at 1280 and 360 px: the score in view, the page no wider than the window', async () => {
    const viewport = teacher.viewportSize();
    try {
      for (const width of [1280, 360]) {
        await teacher.setViewportSize({ width, height: 800 });
        const laid = await teacher.evaluate(() => {
          const rect = (e) => e.getBoundingClientRect();
          const learners = document.getElementById('tris-results-table');
          const box = learners.closest('.results-scroll');
          const head = [...learners.tHead.rows[0].cells];
          return {
            page: document.documentElement.scrollWidth,
            window: window.innerWidth,
            main: rect(document.querySelector('main')).width,
            box: { left: rect(box).left, right: rect(box).right, scrolled: box.scrollLeft },
            scrolls: [...document.querySelectorAll('#tris-results .results-scroll')].map((b) => ({
              name: b.getAttribute('aria-labelledby'), role: b.getAttribute('role'), focusable: b.tabIndex === 0,
              right: rect(b).right, inner: b.scrollWidth, outer: b.clientWidth,
            })),
            cells: head.map((c) => ({ text: c.textContent, left: rect(c).left, right: rect(c).right })),
            wide: rect(learners).width,
          };
        });
        assert.ok(laid.page <= laid.window, `${width} px: the page is ${laid.page} px wide`);
        for (const b of laid.scrolls) {
          assert.deepEqual([b.role, b.focusable], ['region', true], `${width} px: ${b.name} scrolls by the keyboard`);
          assert.ok(b.right <= laid.window, `${width} px: ${b.name} ends at ${b.right}`);
        }
        const [name, total] = ['Name', 'Right of 10'].map((text) => laid.cells.find((c) => c.text === text));
        if (width === 1280) {
          // The whole width of the page's content, not a column of 720 px.
          assert.ok(laid.box.right - laid.box.left >= laid.main - 64, `the table's box: ${laid.box.right - laid.box.left} of ${laid.main} px`);
          assert.equal(laid.box.scrolled, 0);
          for (const c of [name, total]) {
            assert.ok(c.left >= laid.box.left && c.right <= laid.box.right, `${c.text} in view: ${c.left}–${c.right} in ${laid.box.left}–${laid.box.right}`);
          }
        } else {
          const table = laid.scrolls.find((b) => b.name === 'tris-results-learners');
          assert.ok(table.inner > table.outer, `the learners scroll in their box: ${table.inner} in ${table.outer} px`);
          assert.ok(name.left >= laid.box.left && name.right <= laid.box.right, 'the name in view');
        }
      }
    } finally {
      await teacher.setViewportSize(viewport);
    }
  });

  await check('10,000 lines: graded in slices, the page answering, the lines past 2,000 codes said', async () => {
    const many = Array.from({ length: 10000 }, (_, k) => pasted[k % pasted.length]).join('\n');
    const longest = await teacher.evaluate(async (text) => {
      // The paste laid out first: the browser's own work, before "Grade".
      document.getElementById('tris-results-paste').value = text;
      for (let k = 0; k < 2; ++k) await new Promise((resume) => requestAnimationFrame(() => resume()));
      const gaps = [];
      let last = performance.now();
      const ticking = setInterval(() => {
        gaps.push(performance.now() - last);
        last = performance.now();
      }, 10);
      document.getElementById('tris-results-form').requestSubmit();
      const set = document.getElementById('tris-results-set');
      const before = set.textContent;
      while (set.textContent === before) await new Promise((resume) => setTimeout(resume, 20));
      clearInterval(ticking);
      return Math.max(...gaps);
    }, many);
    assert.ok(longest < 400, `the page answered within ${longest.toFixed(0)} ms at worst`);
    // The line of the 2,001st code.
    const cut = many.split('\n').map((line, k) => [line.trim(), k + 1]).filter(([line]) => line)[2000][1];
    assert.equal(await teacher.locator('#tris-results-message').textContent(),
      `Lines ${cut} on were not read: the page reads at most 2,000 codes at once.`);
    await named(teacher);
    assert.deepEqual(await shownTable(teacher, 'tris-results-table'), expectedRows(texts.en), 'each learner once');
  });

  await check('a text file of codes, opened', async () => {
    const region = teacher.getByRole('region', { name: 'Class results' });
    const first = pasted.filter((line) => line.trim()).slice(0, 4);
    await region.getByLabel('Or open a text file of them').setInputFiles({ name: 'codes.txt', mimeType: 'text/plain',
      buffer: Buffer.from(`${first.join('\r\n')}\r\n`) });
    await teacher.waitForFunction(() => document.getElementById('tris-results-table').tBodies[0].rows.length === 4);
    const names = first.map((line) => C.read(line).name);
    await named(teacher);
    // The mistakes made, where one of these four made one.
    const theirs = names.some((name) => mistakeAt.get(name).some(Boolean));
    assert.deepEqual(await shownTable(teacher, 'tris-results-table'), expectedRows(texts.en).filter((row) => names.includes(row[0]))
      .map((row) => (theirs ? row : row.slice(0, -1))));
    assert.equal(await region.getByRole('textbox', { name: 'Answer codes, one a line' }).inputValue(), `${first.join('\r\n')}\r\n`
      .replace(/\r\n/g, '\n'));
  });

  // Learners who send a code twice: Ana, with her e-mail, on a link that
  // asks for it, in English; Bo, without one, on the set's link that does
  // not, in French; Cy once, with a student number. The teacher's table
  // keeps every attempt and counts the latest, or the best; its files for
  // Moodle, Canvas and a spreadsheet, downloaded, are read as each
  // gradebook reads them (tests/player/gradebooks.mjs), against the scores
  // worked out here.
  await check('learners who send codes twice, with and without an identifier, in both languages; the gradebooks\' files', async () => {
    const twice = { kind: 'comparisons', mode: 'test', seed: 91 };
    const asked = X.testSet(twice.kind, twice.seed, source);
    const rights = asked.map((ex) => answerOf(ex));
    const attempts = [['Ana', 'ana@u.fr', 7, 'en', '&id=1'], ['Bo', '', 3, 'fr', ''], ['Ana', 'ana@u.fr', 4, 'en', '&id=1'],
      ['Bo', '', 9, 'fr', ''], ['Cy', '2023001', 10, 'en', '']];
    const codes = [];
    for (const [name, id, right, lang, ask] of attempts) {
      const t = texts[lang];
      const page = await open(`#exercise=comparisons&mode=test&set=91${ask}`);
      if (lang === 'fr') await page.getByRole('combobox', { name: 'Language' }).selectOption('fr');
      const region = exercises(page);
      await region.getByRole('textbox', { name: t.yourName }).fill(name);
      const given = rights.map((r, k) => (k < right ? r : String(Number(r) + 1)));
      for (const answer of given) {
        await region.getByRole('textbox', { name: t.yourAnswer }).fill(answer);
        await region.getByRole('button', { name: t.check, exact: true }).click();
      }
      if (ask) assert.equal(await region.locator('#tris-answer-code-note').textContent(), t.answerCodeNeedsId, 'no code without the e-mail');
      if (id) await region.getByRole('textbox', { name: t.yourId }).fill(id);
      const code = await region.locator('#tris-answer-code-text').textContent();
      assert.equal(code, C.write({ ...twice, started: 1 }, name, asked.map((ex, k) => C.answerOf(ex, given[k])), id), `${name}, ${lang}`);
      codes.push(code);
    }
    const page = await open();
    const region = page.getByRole('region', { name: 'Class results' });
    await region.getByRole('button', { name: 'Grade answer codes' }).click();
    await region.getByRole('textbox', { name: 'Answer codes, one a line' }).fill(codes.join('\n'));
    await region.getByRole('button', { name: 'Grade', exact: true }).click();
    await region.locator('#tris-results-table tbody tr').nth(4).waitFor();
    await named(page);
    const firstColumns = async () => (await shownTable(page, 'tris-results-table')).map((row) => row.slice(0, 6));
    assert.deepEqual(await firstColumns(), [
      ['Ana', 'ana@u.fr', '7', '1 of 2', '', '1'], ['Ana', 'ana@u.fr', '4', '2 of 2', 'the latest', '1'],
      ['Bo', '', '3', '1 of 2', '', '1'], ['Bo', '', '9', '2 of 2', 'the latest', '1'], ['Cy', '2023001', '10', '1 of 1', 'the latest', '1']]);
    await region.getByRole('combobox', { name: 'Attempt counted' }).selectOption('best');
    assert.deepEqual((await firstColumns()).map((row) => row[4]), ['the best', '', '', 'the best', 'the best']);
    assert.equal(await region.locator('#tris-results-without-id').textContent(),
      '1 learner gave no student number or e-mail, and is left out of the Moodle and Canvas files.');
    const download = async (name) => {
      const [file] = await Promise.all([page.waitForEvent('download'), page.locator('#tris-results').getByRole('button', { name }).click()]);
      const where = path.join(workdir, file.suggestedFilename());
      await file.saveAs(where);
      return { file: file.suggestedFilename(), text: readFileSync(where, 'utf8') };
    };
    const moodle = await download('Download for Moodle');
    assert.equal(moodle.file, 'class-results-moodle.csv');
    assert.deepEqual(readMoodle(moodle.text, { user: 'Student number or e-mail', grade: 'Grade', maximum: 'Maximum grade' }),
      [{ user: 'ana@u.fr', grade: 7, maximum: 10 }, { user: '2023001', grade: 10, maximum: 10 }]);
    const canvas = readCanvas((await download('Download for Canvas')).text);
    assert.deepEqual([canvas.assignments, canvas.points], [['Sorting test 91'], [10]]);
    assert.deepEqual(canvas.students.map((c) => [c.name, c.match, c.by, c.scores]),
      [['Ana', 'ana@u.fr', 'SIS Login ID', [7]], ['Cy', '2023001', 'SIS User ID', [10]]]);
    // In French, the spreadsheet's convention: semicolons, decimal commas.
    await page.getByRole('combobox', { name: 'Language' }).selectOption('fr');
    const sheet = await download('Télécharger pour un tableur');
    assert.equal(sheet.file, 'resultats-de-la-classe-tableur.csv');
    const read = readSheet(sheet.text, 'fr');
    assert.deepEqual(read[0].slice(0, 2), ['Nom', 'Numéro d’étudiant ou courriel']);
    assert.deepEqual(read.slice(1).map((row) => [row[0], row[1], ...row.slice(-5)]), [
      ['Ana', 'ana@u.fr', 7, 10, 0.7, 2, 'le meilleur'], ['Bo', '', 9, 10, 0.9, 2, 'le meilleur'],
      ['Cy', 2023001, 10, 10, 1, 1, 'le meilleur']]);
    assert.match(sheet.text, /;0,7;/);
    assert.deepEqual(await checkAccessibility(page), [], 'the attempts, in French');
    await page.getByRole('combobox', { name: 'Langue' }).selectOption('en');
  });

}

// On a page of tris-explain's, in the default build.
if (explainOnly) {
  await check("a page of tris-explain's grades the codes of its own table", async () => {
    const values = ['5', '3', '5', '1', '3', '8', '5'];
    const file = path.join(workdir, 'steps.html');
    execFileSync(explain, ['-f', 'html', '-o', file, '--', ...values]);
    const page = await open('', pathToFileURL(file).href);
    const region = exercises(page);
    const held = { fresh: false, sorts: ['merge'], table: () => values.slice(), run: () => source.run(values, 'merge') };
    const kind = (await region.getByRole('combobox', { name: 'Kind' }).inputValue());
    await region.getByRole('textbox', { name: 'Your name' }).fill('Ana');
    await region.getByRole('button', { name: 'New questions' }).click();
    await page.waitForFunction(() => /[#&]set=\d+/.test(window.location.hash));
    const seed = Number(new URLSearchParams(new URL(page.url()).hash.slice(1)).get('set'));
    const answers = [];
    for (let k = 0; k < 2; ++k) {
      const ex = X.make(kind, seed, k, held);
      answers.push(C.answerOf(ex, answerOf(ex)));
      await give(page, ex, answerOf(ex));
      await region.getByRole('button', { name: 'Next question' }).click();
    }
    await region.getByRole('button', { name: 'Answer code' }).click();
    const code = await region.locator('#tris-answer-code-text').textContent();
    assert.equal(code, C.write({ kind, mode: 'training', seed, page: C.pageHash('merge', values) }, 'Ana', answers));
    const results = page.getByRole('region', { name: 'Class results' });
    await results.getByRole('button', { name: 'Grade answer codes' }).click();
    const web = C.write({ kind, mode: 'training', seed }, 'Bo', answers);
    // A plain Enter in the box is a line's end, as a teacher typing
    // expects; Ctrl+Enter grades.
    const box = results.getByRole('textbox', { name: 'Answer codes, one a line' });
    await box.fill(code);
    await box.press('End');
    await box.press('Enter');
    await page.keyboard.insertText(web);
    assert.equal(await box.inputValue(), `${code}\n${web}`, 'a plain Enter: a line break');
    assert.equal(await results.locator('#tris-results-table tbody tr').count(), 0, 'a plain Enter: nothing graded');
    await box.press('Control+Enter');
    await results.locator('#tris-results-table tbody tr').first().waitFor();
    assert.deepEqual((await shownTable(page, 'tris-results-table')).map((row) => [row[0], row[1], row.length]), [['Ana', '2', 4]],
      'a Training set: no count of starts');
    assert.deepEqual(await results.getByRole('list', { name: 'Codes not counted' }).locator('li').allTextContents(),
      ['Line 2: made on a page of another table.']);
    assert.deepEqual(await checkAccessibility(page), [], "tris-explain's page");
  });

}

await check('no console error and no request', async () => {
  assert.deepEqual([...problems, ...opened.flatMap((p) => p.problems)], []);
});

await browser.close();
process.exit(failed() ? 1 : 0);
