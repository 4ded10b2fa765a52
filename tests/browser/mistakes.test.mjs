// The mistakes learners make, on the web page in headless Chromium, as a
// learner meets them: "Find the mistake" answered right and wrong on each of
// its parts, by the keyboard and by the pointer, its verdict showing both
// runs at the step where they part, each table compared with the native
// tris-explain's steps; an answer that a mistake's run gives named in the
// verdict; the lesson's "See the mistake" at its stops, beside the sort's
// step; English and French; axe-core and the contrast of every text in both
// schemes at 1280 and 360 px, the runs side by side inside the window.
//   node mistakes.test.mjs PAGE NATIVE_TRIS_EXPLAIN
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { checkAccessibility, checker, launch, missing, openPage } from './browser.mjs';
import { described, findAnswer, giveByKeyboard, giveByPointer, runSlider, stepsFor } from './mistaken.mjs';
import { checkContrast } from './checks.mjs';
import { statesOf } from '../player/working.mjs';

const [pagePath, explain] = process.argv.slice(2);
if (!existsSync(explain)) missing(`the native tris-explain (${explain}) is needed: build the web preset, which makes it`);
const url = pathToFileURL(pagePath).href;
const steps = stepsFor(explain);

// A at step k, each value with its letter, of the library's run, worked out
// here, and of a mistake's, as its steps give it, the letters followed as
// the library's are where the tables worked out are the run's.
const named = (table, tags) => table.map((v, j) => (tags[j] ? `${v}${tags[j]}` : v));
const libraryTable = (values, sort, k) => {
  const state = statesOf(steps(['-s', sort, '--', ...values]), values)[k];
  return named(state.table, state.tags);
};
const mistakeTable = (values, name, k) => {
  const run = steps(['--mistake', name, '--', ...values]);
  const table = k === 0 ? values : run[k].values;
  const state = statesOf(run, values)[k];
  return state.table.join(' ') === table.join(' ') ? named(table, state.tags) : table;
};

const exercises = (page) => page.getByRole('region', { name: /^(Exercises|Exercices)$/ });
const lessonOf = (page) => page.getByRole('region', { name: /^(Lesson|Leçon)$/ });
const shownValues = (region) => region.locator('.exercise-table li').evaluateAll((cells) => cells.map((c) => c.firstChild.textContent));
const verdictWords = (region) => region.locator('.learn-question .verdict > p').allTextContents();
// A as a side shows it: each value with its letter, or without where the
// run's letters are not followed here.
const rowValues = async (side, withLetters) => side.locator('.mistake-row').first().locator('li')
  .evaluateAll((cells, letters) => cells.map((c) => (letters ? c.textContent : c.firstChild.textContent)), withLetters);

// The two runs side by side in holder: at step k, the library's table and
// the mistake's, as worked out here, each under its heading.
async function checkCompare(holder, values, sort, name, k, lang = 'en') {
  const at = lang === 'en' ? `At step ${k}` : `À l’étape ${k}`;
  const group = holder.getByRole('group', { name: at });
  await group.waitFor();
  const library = group.getByRole('group', { name: lang === 'en' ? 'The library’s sort' : 'Le tri de la bibliothèque' });
  const theirs = group.getByRole('group', { name: lang === 'en' ? `The mistake ${name}` : `L’erreur ${name}` });
  assert.deepEqual(await rowValues(library, true), libraryTable(values, sort, k), `${name}: the library's A at step ${k}`);
  // Only the mistake's own line is marked changed.
  assert.equal(await library.locator('.changed, strong').count(), 0, `${name}: the library's line marked as changed`);
  const expected = mistakeTable(values, name, k);
  assert.deepEqual(await rowValues(theirs, expected.some((v) => /[a-z]/.test(v))), expected, `${name}: its A at step ${k}`);
  const m = described.find((d) => d.name === name);
  assert.ok((await theirs.textContent()).includes(lang === 'en' ? m.en : m.fr), `${name}: what it does`);
  return group;
}

const { check, failed } = checker();
const browser = await launch();
const { page, problems } = await openPage(browser.context, `${url}#exercise=findMistake&mode=training&set=11`,
  { viewport: { width: 1280, height: 900 }, media: { reducedMotion: 'reduce' } });
await page.waitForFunction(() => performance.getEntriesByName('tris-plotted').length > 0);
const region = exercises(page);

// Answers the question shown: right, or with its step or its line wrong, by
// the keyboard or the pointer; checks the verdict, each part, and both runs
// at the step where they part.
async function answerFind({ stepWrong, lineWrong, keyboard, lang = 'en' }) {
  const values = await shownValues(region);
  const ask = await region.locator('.learn-question .ask').textContent();
  const sort = /merge|fusion/.test(ask) ? 'merge' : 'insertion';
  const answer = await findAnswer(region, steps, values, sort);
  const step = stepWrong ? (answer.step > 1 ? answer.step - 1 : answer.step + 1) : answer.step;
  const line = lineWrong ? answer.code.findIndex((text, k) => text.trim() !== '' && !answer.lines.includes(k + 1)) + 1 : answer.line;
  if (keyboard) await giveByKeyboard(page, region, step, line);
  else await giveByPointer(region, step, line);
  const right = !stepWrong && !lineWrong;
  const words = await verdictWords(region);
  const en = lang === 'en';
  assert.equal(words[0], right ? (en ? 'Right.' : 'Bonne réponse.') : (en ? 'Not this time.' : 'Pas cette fois.'), answer.name);
  const ok = (wrong) => (en ? (wrong ? 'wrong' : 'right') : (wrong ? 'fausse' : 'juste'));
  assert.equal(words[1], en ? `The step: ${ok(stepWrong)}. The line: ${ok(lineWrong)}.`
    : `L’étape\u202f: ${ok(stepWrong)}. La ligne\u202f: ${ok(lineWrong)}.`);
  assert.equal(words[2], en ? `The right answer: step ${answer.step}, line ${answer.line}.`
    : `La bonne réponse\u202f: étape ${answer.step}, ligne ${answer.line}.`);
  await checkCompare(region, values, sort, answer.name, answer.step, lang);
  // The line the run's step ran, lit, told as the player's is.
  const lit = await region.locator('.mistake-code .code-line.lit').evaluateAll((rows) => rows.map((r) =>
    [r.getAttribute('aria-current'), r.querySelector('input')?.getAttribute('aria-current') ?? null]));
  assert.deepEqual(lit.length ? lit : [['step', 'step']], [['step', 'step']], `${answer.name}: the lit line exposed`);
  // The changed line, marked in the run's code.
  const marked = await region.locator('.mistake-code .changed .number').allTextContents();
  assert.deepEqual(marked.map(Number), answer.lines, `${answer.name}: the changed lines marked`);
  // The run's rows at its first "Malloc": ag and ad taken, nothing in them
  // yet; at the copy after it, the runs; as the steps worked out here.
  const run = steps(['--mistake', answer.name, '--', ...values]);
  const malloc = run.findIndex((e) => e.event === 'traceLine' && e.line === 'Malloc');
  if (malloc > 0) {
    for (const k of [malloc, malloc + 1]) {
      await runSlider(region).evaluate((e, to) => {
        e.value = String(to);
        e.dispatchEvent(new Event('input', { bubbles: true }));
      }, k);
      const rows = await region.locator('.mistake-rows .mistake-row').evaluateAll((all) => all.map((r) =>
        [r.querySelector('.name').textContent, [...r.querySelectorAll('li')].map((li) => li.firstChild.textContent)]));
      const { scratch, table } = statesOf(run, values)[k];
      assert.deepEqual(rows, [['A', run[k].values ?? table], ['ag', scratch.ag.filter((v) => v !== '')], ['ad', scratch.ad.filter((v) => v !== '')]],
        `${answer.name}: the run's rows at step ${k}`);
    }
  }
  return answer;
}

const next = async () => {
  await region.getByRole('button', { name: /^(Next question|Question suivante)$/ }).click();
  await region.locator('.mistake-run').waitFor();
};

await check('"Find the mistake": right by the keyboard, each part wrong by the pointer and the keyboard', async () => {
  // The run's keys are its own: an arrow on its buttons leaves the player
  // above where it is, and Enter steps the run.
  const playerStep = () => page.locator('#tris-step').inputValue();
  const before = await playerStep();
  const nextStep = region.getByRole('button', { name: 'Next step of the run' });
  await nextStep.focus();
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Enter');
  assert.equal(await playerStep(), before, 'the player kept its step');
  assert.equal(await region.getByRole('slider', { name: 'Step of the run' }).inputValue(), '1');
  const seen = new Set();
  seen.add((await answerFind({ keyboard: true })).name);
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Show it in the player', 'the focus after Check');
  await next();
  seen.add((await answerFind({ stepWrong: true })).name);
  await next();
  seen.add((await answerFind({ lineWrong: true, keyboard: true })).name);
  assert.equal(await region.locator('#tris-exercise-score').textContent(), '1 right of 3');
  // The link keeps the kind.
  assert.match(new URL(page.url()).hash, /exercise=findMistake&mode=training&set=11/);
  console.log(`  mistakes asked: ${[...seen].join(', ')}`);
});

await check('an answer that a mistake\'s run gives is named in the verdict', async () => {
  await region.getByRole('combobox', { name: 'Kind' }).selectOption({ label: 'how many comparisons' });
  for (let k = 0; ; ++k) {
    assert.ok(k < 8, 'a question where a mistake counts otherwise');
    const values = await shownValues(region);
    const sort = /merge sort/.test(await region.locator('.learn-question .ask').textContent()) ? 'merge' : 'insertion';
    const count = (args) => String(Number(steps(args).at(-1).counts.comparisons));
    const right = count(['-s', sort, '--', ...values]);
    const theirs = described.filter((m) => m.sort === sort)
      .map((m) => ({ name: m.name, given: count(['--mistake', m.name, '--', ...values]) }))
      .find((m) => m.given !== right);
    await region.getByRole('textbox', { name: 'Your answer' }).fill(theirs ? theirs.given : right);
    await region.getByRole('button', { name: 'Check' }).click();
    const named = await region.locator('.verdict .named').allTextContents();
    if (!theirs) {
      assert.deepEqual(named, []);
      await region.getByRole('button', { name: 'Next question' }).click();
      continue;
    }
    const first = described.find((m) => m.sort === sort && count(['--mistake', m.name, '--', ...values]) === theirs.given);
    const phrase = {
      'stable-merge': 'a merge that takes the left head on equal values',
      'rest-dropped': 'a merge that stops as soon as one run is used up',
      'merged-before-sorted': 'a merge sort that merges the two halves before sorting them',
      concatenated: 'a merge that copies the left run, then the right one, without comparing them',
      'split-one-off': 'a split that gives the middle value to the left half',
      'past-equal-values': 'an insertion sort that moves the key past values equal to it',
      'last-key-skipped': 'an insertion sort that never takes the last value as a key',
      'compared-with-next': 'an insertion sort that compares each value with the one above it, not with the key',
    }[first.name];
    assert.equal(named.length, 1);
    assert.ok(named[0].startsWith(`That is what ${phrase} gives. This one `), `${first.name}: ${named[0]}`);
    assert.equal((await verdictWords(region))[0], 'Not this time.');
    break;
  }
});

const lessonRegion = lessonOf(page);
// The stop's question and buttons, in the player.
const lesson = page.getByRole('region', { name: /^(The lesson’s stops|Les arrêts de la leçon)$/ });
const nextStop = () => lesson.getByRole('button', { name: /^(Next stop|Point suivant)$/ }).click();
// Goes through the stops of the lesson on sort, from its first, to the next
// one that offers "See the mistake"; returns its title.
async function toMistakeStop(sort, from = true) {
  if (from) {
    await lessonRegion.getByRole('combobox', { name: /^(Lesson on|Leçon sur)$/ }).selectOption(sort);
    await lessonRegion.getByRole('button', { name: /^(Start the lesson|Commencer la leçon)$/ }).click();
  } else {
    await nextStop();
  }
  for (let k = 0; k < 10; ++k) {
    if (await lesson.locator('.see-mistake-button').count()) return page.locator('#tris-stop-title').textContent();
    await nextStop();
  }
  throw new Error(`${sort}: no stop shows a mistake`);
}

await check('the lesson\'s "See the mistake": the mistake\'s run beside the sort\'s at its step', async () => {
  const values = ['5', '3', '5', '1', '3', '8', '5'];
  // [sort, the stop's title, the mistake, where it first departs]
  const cases = [['merge', 'The merge’s rule', 'concatenated', 24], ['merge', 'Equal values', 'stable-merge', 25],
    ['insertion', 'Equal values', 'past-equal-values', 8]];
  let sortShown = null;
  for (const [sort, title, name, k] of cases) {
    assert.equal(await toMistakeStop(sort, sort !== sortShown), title);
    sortShown = sort;
    const button = lesson.getByRole('button', { name: 'See the mistake' });
    assert.equal(await button.getAttribute('aria-expanded'), 'false');
    await button.focus();
    await page.keyboard.press('Enter');
    assert.equal(await button.getAttribute('aria-expanded'), 'true');
    assert.equal(await lesson.locator('.see-mistake [role="status"]').textContent(),
      `Shown below: the run of the mistake ${name} beside the library’s sort, at step ${k}, where it first departs from it.`);
    await checkCompare(lesson, values, sort, name, k);
    // The stop's question answered as the mistake's run answers it: the
    // verdict names the mistake. (The copy it writes at step k.)
    if (name === 'stable-merge') {
      const { i } = steps(['--mistake', name, '--', ...values])[k];
      await lesson.getByRole('radio', { name: mistakeTable(values, name, k)[Number(i)], exact: true }).check();
      await lesson.getByRole('button', { name: 'Check' }).click();
      assert.deepEqual(await lesson.locator('.verdict .named').allTextContents(),
        ['That is what a merge that takes the left head on equal values gives. This one takes the right head first.']);
    }
    await button.click();
    assert.equal(await button.getAttribute('aria-expanded'), 'false');
    assert.equal(await lesson.getByRole('group', { name: `At step ${k}` }).count(), 0, 'hidden again');
  }
  // The stops that show no mistake offer none.
  await lesson.getByRole('button', { name: 'Previous stop' }).click();
  assert.equal(await lesson.locator('.see-mistake-button').count(), 0);
});

await check('in French; axe-core at 1280 and 360 px, the runs side by side inside the window', async () => {
  await page.getByRole('combobox', { name: 'Language' }).selectOption('fr');
  await region.getByRole('combobox', { name: 'Type d’exercice' }).selectOption({ label: 'trouver l’erreur' });
  await region.locator('.mistake-run').waitFor();
  await answerFind({ keyboard: true, lang: 'fr' });
  await lessonRegion.getByRole('combobox', { name: 'Leçon sur' }).selectOption('merge');
  await lessonRegion.getByRole('button', { name: 'Commencer la leçon' }).click();
  for (let k = 0; k < 10 && await page.locator('#tris-stop-title').textContent() !== 'Les valeurs égales'; ++k) {
    await lesson.getByRole('button', { name: 'Point suivant' }).click();
  }
  await lesson.getByRole('button', { name: 'Voir l’erreur' }).click();
  await checkCompare(lesson, ['5', '3', '5', '1', '3', '8', '5'], 'merge', 'stable-merge', 25, 'fr');
  for (const width of [1280, 360]) {
    await page.setViewportSize({ width, height: 800 });
    assert.deepEqual(await checkAccessibility(page), [], `${width} px`);
    // And in the dark scheme; the contrast of every text measured in both.
    await page.emulateMedia({ colorScheme: 'dark' });
    assert.deepEqual(await checkAccessibility(page), [], `${width} px, dark`);
    assert.deepEqual(await checkContrast(page), [], `${width} px, dark`);
    await page.emulateMedia({ colorScheme: 'light' });
    assert.deepEqual(await checkContrast(page), [], `${width} px`);
    const outside = await page.locator('.mistake-side, .mistake-run .run-steps, .mistake-code').evaluateAll((boxes, w) => boxes
      .map((b) => b.getBoundingClientRect()).filter((r) => r.left < 0 || r.right > w + 0.5).length, width);
    assert.equal(outside, 0, `${width} px: inside the window`);
    // Side by side where there is room, one above the other where there is not.
    const [left, right] = await lesson.locator('.mistake-side').evaluateAll((b) => b.map((e) => e.getBoundingClientRect().top));
    assert.equal(left === right, width === 1280, `${width} px: the two runs`);
  }
});

await check('no console error and no request', async () => {
  assert.deepEqual(problems, []);
});

await browser.close();
process.exit(failed() ? 1 : 0);
