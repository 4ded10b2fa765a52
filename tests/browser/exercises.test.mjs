// The exercises and the lesson in headless Chromium, as a learner uses
// them: every kind answered right and wrong, the right answer worked out
// here from the table the page shows and the native tris-explain's steps;
// Training and Test with their scores; the same set after a reload; the
// lesson in both languages; keyboard only; axe-core clean; the same on a page of tris-explain's; and
// "Check your trace" on both pages.
//   node exercises.test.mjs PAGE NATIVE_TRIS_EXPLAIN WORKDIR
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { checkAccessibility, checker, launch, missing, openPage } from './browser.mjs';
import { lettersOf, tracedCalls, workingOf } from '../player/working.mjs';
import { findAnswer, giveByPointer, stepsFor } from './mistaken.mjs';

const [pagePath, explain, workdir] = process.argv.slice(2);
if (!existsSync(explain)) missing(`the native tris-explain (${explain}) is needed: build the web preset, which makes it`);
const url = pathToFileURL(pagePath).href;

const jsonOf = (values, sort) => execFileSync(explain, ['-f', 'json', '-s', sort, '--', ...values], { encoding: 'utf8' })
  .trim().split('\n').map((line) => JSON.parse(line));
const working = (values, sort) => workingOf(values, jsonOf(values, sort));
const nativeSteps = stepsFor(explain);

async function open(context, hash = '', target = url) {
  const opened = await openPage(context, target + hash, { media: { reducedMotion: 'reduce' } });
  await opened.page.waitForFunction((web) => performance.getEntriesByName(web ? 'tris-plotted' : 'tris-first-step').length > 0,
    target === url);
  return opened;
}

// What the Exercises region shows: the question, the table (its values and
// letters), the choices, and the extras.
const exercises = (page) => page.getByRole('region', { name: /^(Exercises|Exercices)$/ });
async function shownExercise(page) {
  return exercises(page).evaluate((region) => {
    const list = region.querySelector('.exercise-table');
    const cells = list ? [...list.children] : [];
    return {
      ask: region.querySelector('.learn-question .ask').textContent,
      values: cells.map((li) => li.firstChild.textContent),
      tags: cells.map((li) => li.querySelector('sub')?.textContent ?? null),
      choices: [...region.querySelectorAll('.choice label')].map((l) => l.textContent),
      calls: [...region.querySelectorAll('.so-far li')].map((li) => li.textContent),
      position: document.getElementById('tris-exercise-position').textContent,
      score: document.getElementById('tris-exercise-score').textContent,
    };
  });
}

// The answer to what is shown, worked out here from the shown table: the
// text to type, or the label of the choice to pick.
async function answerTo(page, shown) {
  const { ask, values } = shown;
  const sort = /merge/.test(ask) ? 'merge' : 'insertion';
  if (/just after merge (\d+)/.test(ask)) {
    return { text: working(values, 'merge').afterMergesNamed[Number(ask.match(/merge (\d+)\.$/)[1]) - 1].join(' ') };
  }
  if (/How many comparisons/.test(ask)) return { text: String(working(values, sort).counts.comparisons) };
  if (/Which call comes next/.test(ask)) return { choice: working(values, 'merge').calls[shown.calls.length] };
  if (/Which sort is it/.test(ask)) {
    const frames = [];
    const slider = exercises(page).getByRole('slider', { name: 'Write' });
    const last = Number(await slider.getAttribute('max'));
    for (let k = 0; k <= last; ++k) {
      await slider.fill(String(k));
      frames.push(await exercises(page).getByRole('list', { name: 'The table, as bars' }).locator('li')
        .evaluateAll((bars) => bars.map((b) => b.dataset.value)));
    }
    const matches = ['merge', 'insertion'].filter((s) => JSON.stringify(working(values, s).frames) === JSON.stringify(frames));
    assert.equal(matches.length, 1, 'the bars are the writes of one sort');
    return { choice: matches[0] === 'merge' ? 'merge sort' : 'insertion sort' };
  }
  if (/copies of (\S+) stand/.test(ask)) {
    const value = ask.match(/copies of (\S+) stand/)[1];
    return { text: working(values, sort).final.filter(([v]) => v === value).map(([, tag]) => tag).join(' ') };
  }
  if (/fewest times/.test(ask)) {
    const tables = shown.choices.map((label) => label.replace(/^Table \d+: /, '').split(' '));
    const moves = tables.map((t) => working(t, 'insertion').counts.moves);
    const least = Math.min(...moves);
    // The wrong table most like a right one: the fewest moves above the
    // fewest.
    const above = Math.min(...moves.filter((m) => m > least));
    return { choice: shown.choices[moves.indexOf(least)], least, near: shown.choices[moves.indexOf(above)], nearMoves: above };
  }
  if (/a line of its code is changed/.test(ask)) return { find: await findAnswer(exercises(page), nativeSteps, values, sort) };
  throw new Error(`no answer worked out for: ${ask}`);
}

// Another answer of the same form, not a right one: for the fewest moves,
// the table nearest to the fewest, chosen from the moves worked out here.
function wrongTo(shown, answer) {
  if (answer.near) return { choice: answer.near };
  if (answer.find) return { find: { ...answer.find, step: answer.find.step - 1 } };
  if (answer.choice) return { choice: shown.choices.find((c) => c !== answer.choice) };
  const words = answer.text.split(' ');
  if (words.length === 1 && /^\d+$/.test(words[0])) return { text: String(Number(words[0]) + 1) };
  if (new Set(words).size > 1) return { text: [...words.slice(1), words[0]].join(' ') };
  return { text: [String(Number(words[0]) + 1), ...words.slice(1)].join(' ') };
}

async function give(page, answer) {
  const region = exercises(page);
  if (answer.find) return giveByPointer(region, answer.find.step, answer.find.line);
  if (answer.choice) await region.getByRole('radio', { name: answer.choice, exact: true }).check();
  else await region.getByRole('textbox', { name: /^(Your answer|Votre réponse)$/ }).fill(answer.text);
  await region.getByRole('button', { name: /^(Check|Vérifier)$/ }).click();
}

// The verdict's words, but the mistake it names, which browser.mistakes checks.
const verdictOf = (page) => exercises(page).locator('.learn-question .verdict').evaluate((v) =>
  [...v.querySelectorAll(':scope > p:not(.named)')].map((p) => p.textContent));
// Each value of A as the player shows it, with the letter of its copy.
const playerValues = (page) => page.locator('#tris-cells li').evaluateAll((cells) =>
  cells.map((c) => `${c.firstChild.textContent}${c.querySelector('sub')?.textContent ?? ''}`));
const count = (page) => page.locator('#tris-count').textContent();
// The page's link once it says what wanted asks, which it does once the
// steps come to rest.
async function linkOf(page, wanted, what) {
  const read = () => new URLSearchParams(new URL(page.url()).hash.slice(1));
  await page.waitForURL(() => wanted(read()), { timeout: 2000 }).catch(() => assert.fail(`${what}: ${page.url()}`));
  return read();
}

const { check, failed } = checker();
const browser = await launch();
const opened = [];
const track = (p) => {
  opened.push(p);
  return p;
};
const frenchKinds = ['chaque type, tour à tour', 'le tableau après une fusion', 'combien de comparaisons', 'l’appel suivant', 'quel tri est-ce',
  'où finissent les valeurs égales', 'le moins de déplacements', 'trouver l’erreur'];
const kinds = [['afterMerge', 'the table after a merge'], ['comparisons', 'how many comparisons'],
  ['nextCall', 'the next call'], ['whichSort', 'which sort is this'], ['equalEnd', 'where equal values end up'],
  ['leastMoves', 'the fewest moves']];

await check('each kind, right then wrong, graded in Training, with the score', async () => {
  // A set of a seed of its own, whose second question of the fewest moves
  // has three tables one move above the fewest: the wrong answer given.
  const { page } = track(await open(browser.context, '#exercise=mixed&mode=training&set=8'));
  const region = exercises(page);
  const algorithm = page.getByRole('combobox', { name: 'Algorithm' });
  for (const [kind, label] of kinds) {
    // Another kind is another set of questions, scored on its own.
    await region.getByRole('combobox', { name: 'Kind' }).selectOption({ label });
    let right = 0;
    let of = 0;
    for (const wrong of [false, true]) {
      const shown = await shownExercise(page);
      if (kind !== 'leastMoves') {
        assert.ok(shown.values.length >= 4 && shown.values.length <= 12, `${kind}: ${shown.values}`);
        assert.equal(await region.getByRole('list', { name: 'Exercise table' }).count(), 1);
      }
      if (kind !== 'leastMoves') assert.deepEqual(shown.tags, lettersOf(shown.values), `${kind}: the copies' letters`);
      const answer = await answerTo(page, shown);
      if (kind === 'leastMoves' && wrong) assert.equal(answer.nearMoves, answer.least + 1, `set 8: ${shown.choices}`);
      await give(page, wrong ? wrongTo(shown, answer) : answer);
      of += 1;
      if (!wrong) right += 1;
      const [verdict, rightAnswer, why] = await verdictOf(page);
      assert.equal(verdict, wrong ? 'Not this time.' : 'Right.', `${kind}: ${shown.ask} ${JSON.stringify(answer)}`);
      const expected = answer.choice ?? (kind === 'equalEnd'
        ? answer.text.split(' ').map((l) => `${shown.ask.match(/copies of (\S+) stand/)[1]}${l}`).join(' ') : answer.text);
      assert.equal(rightAnswer, `The right answer: ${expected}.`, kind);
      assert.ok(why.length > 20, `${kind}: why`);
      assert.equal((await shownExercise(page)).score, `${right} right of ${of}`);
      // The player, opened at the step that shows it.
      await region.getByRole('button', { name: 'Show it in the player' }).click();
      const table = kind === 'leastMoves' ? shown.choices[Number(expected.match(/^Table (\d+)/)[1]) - 1]
        .replace(/^Table \d+: /, '').split(' ') : shown.values;
      const sort = kind === 'afterMerge' || kind === 'nextCall' ? 'merge'
        : kind === 'leastMoves' ? 'insertion' : null;
      const link = await linkOf(page, (l) => l.get('values') === table.join(','), `${kind}: the exercise's table`);
      if (sort) assert.equal(link.get('sort'), sort);
      // The Algorithm names the sort shown, which "Sort" would run next.
      assert.equal(await algorithm.inputValue(), link.get('sort'), `${kind}: the Algorithm`);
      if (kind === 'afterMerge') assert.deepEqual(await playerValues(page), answer.text.split(' '), 'A after the merge');
      if (kind === 'nextCall') {
        const calls = await page.locator('#tris-calls li').evaluateAll((li) => li.map((e) => e.textContent));
        assert.equal(calls.at(-1), answer.choice, 'the call under way');
      }
      if (kind === 'comparisons' || kind === 'equalEnd' || kind === 'leastMoves') {
        const [k, of2] = (await count(page)).split(' of ');
        assert.equal(k, of2, `${kind}: the last step`);
      }
      await region.getByRole('button', { name: 'Next question' }).click();
    }
  }
});

await check('bad answers are said and not counted', async () => {
  const { page } = track(await open(browser.context));
  const region = exercises(page);
  const cases = [['how many comparisons', { text: 'twelve' }, 'A whole number, please, not “twelve”. This answer is not counted.'],
    ['the table after a merge', { text: '1 2' }, /^Type \d+ values, not 2\. This answer is not counted\.$/],
    ['the table after a merge', { text: '1 x 3' }, '“x” is not a whole number. This answer is not counted.'],
    ['the next call', { text: null }, 'Choose an answer first. This answer is not counted.'],
    ['where equal values end up', { text: 'q' }, /^Type each of the letters [a-z ]+ once\. This answer is not counted\.$/]];
  for (const [label, answer, message] of cases) {
    await region.getByRole('combobox', { name: 'Kind' }).selectOption({ label });
    if (answer.text !== null) await region.getByRole('textbox', { name: 'Your answer' }).fill(answer.text);
    await region.getByRole('button', { name: 'Check' }).click();
    const said = await region.getByRole('alert').textContent();
    if (typeof message === 'string') assert.equal(said, message);
    else assert.match(said, message);
    // The learner stays in the answer's field, to mend it.
    const focused = await page.evaluate(() => [document.activeElement.tagName, document.activeElement.type,
      Boolean(document.activeElement.closest('#tris-exercise form'))]);
    assert.deepEqual(focused, ['INPUT', answer.text === null ? 'radio' : 'text', true], `${label}: the focus after a refused answer`);
    assert.equal((await shownExercise(page)).score, '0 right of 0');
    assert.equal(await region.locator('.verdict p').count(), 0);
  }
});

await check('a Test of ten: no verdict until the end, then the score and a review; the link hands it out', async () => {
  const p = track(await open(browser.context));
  const { page } = p;
  const region = exercises(page);
  await region.getByRole('combobox', { name: 'Mode' }).selectOption({ label: 'Test' });
  const first = await shownExercise(page);
  await page.waitForURL((u) => /&exercise=mixed&mode=test&set=\d+$/.test(u.hash));
  const link = page.url();
  const wrongs = [1, 4, 7];
  const asked = [];
  // "Asked again later" says nothing of a wrong answer before the end.
  const schedule = () => page.locator('#tris-review-status').textContent();
  const forget = region.getByRole('button', { name: 'Forget my answers' });
  if (await forget.isEnabled()) await forget.click();
  const before = await schedule();
  assert.match(before, /^Nothing to review\./);
  for (let k = 0; k < 10; ++k) {
    const shown = await shownExercise(page);
    asked.push(shown);
    assert.equal(shown.position, `Question ${k + 1} of 10`);
    assert.equal(shown.score, '', 'no score before the end');
    const answer = await answerTo(page, shown);
    await give(page, wrongs.includes(k) ? wrongTo(shown, answer) : answer);
    if (k < 9) assert.equal(await region.locator('.verdict p').count(), 0, 'no verdict before the end');
    if (k < 9) assert.equal(await schedule(), before, `the review's schedule after answer ${k + 1}`);
  }
  assert.equal(await region.locator('#tris-exercise-score').textContent(), 'Test over: 7 right of 10.');
  assert.equal(await region.locator('#tris-exercise-score').getAttribute('role'), 'status', 'the score said at the end');
  assert.match(await schedule(), /^Nothing to review yet: 3 kinds wait;/, 'the wrong answers kept for the review once the Test is over');
  const review = region.getByRole('list').filter({ has: page.locator('.verdict') });
  const items = await region.locator('.review > ol > li').evaluateAll((li) => li.map((e) =>
    [e.querySelector('.ask').textContent, e.querySelector('.verdict p').textContent]));
  assert.equal(items.length, 10);
  assert.equal(await review.count(), 1);
  items.forEach(([ask, verdict], k) => {
    assert.equal(ask, asked[k].ask);
    assert.equal(verdict, wrongs.includes(k) ? 'Not this time.' : 'Right.', `question ${k + 1}`);
  });
  assert.deepEqual(await checkAccessibility(page), [], 'the review');
  // Each review's "Show it in the player" opens its own question's table:
  // the eighth's, then the first's, both of the merge sort.
  for (const k of [7, 0]) {
    await region.locator('.review > ol > li').nth(k).getByRole('button', { name: 'Show it in the player' }).click();
    await linkOf(page, (l) => l.get('values') === asked[k].values.join(',') && l.get('sort') === 'merge', `review ${k + 1}`);
  }
  // The same set of questions from the link, after a reload too.
  const again = track(await open(browser.context, '', link));
  const shownAgain = await shownExercise(again.page);
  assert.deepEqual({ ...shownAgain, position: '' }, { ...first, position: '' });
  assert.equal(await exercises(again.page).getByRole('combobox', { name: 'Mode' }).inputValue(), 'test');
  await again.page.reload();
  await again.page.waitForFunction(() => performance.getEntriesByName('tris-plotted').length > 0);
  assert.deepEqual((await shownExercise(again.page)).values, first.values);
  // New questions: a new set.
  await exercises(again.page).getByRole('button', { name: 'New questions' }).click();
  await again.page.waitForURL((u) => u.hash !== new URL(link).hash && /&set=\d+$/.test(u.hash));
});

// A set handed out as a link opens on its own, without values; a link
// whose set has a field the page cannot use opens no set, says so in the
// page's alert and in the region, in English and in French, and applies its
// other fields. One page, following each link as a changed fragment.
await check('a set of questions from a link, field by field', async () => {
  const { page } = track(await open(browser.context,
    '#sort=insertion&values=4,1,3&step=2&by=every&example=few&seed=5&exercise=afterMerge&mode=test&set=42'));
  const region = exercises(page);
  const alert = page.getByRole('form', { name: /^(Your table|Votre tableau)$/ }).getByRole('alert');
  const kind = () => region.getByRole('combobox', { name: /^(Kind|Type d’exercice)$/ }).inputValue();
  const mode = () => region.getByRole('combobox', { name: /^(Mode|Mode d’exercice)$/ }).inputValue();
  const follow = async (hash) => {
    await page.evaluate((h) => { window.location.hash = h; }, hash);
    await page.waitForFunction((h) => window.location.hash !== h && window.location.hash.includes('&seed='), hash);
    return Object.fromEntries(new URLSearchParams(new URL(page.url()).hash.slice(1)));
  };
  const handed = await shownExercise(page);
  assert.equal(handed.position, 'Question 1 of 10');
  const noSet = '; no set of questions is opened from the link';
  const guide = 'For a set of questions, choose a kind and a mode, or press “New questions”.';
  const cases = [
    ['#exercise=afterMerge&mode=test&set=abc', `set “abc” in the link: a whole number from 0 to 4294967295${noSet}`,
      { kind: 'afterMerge', mode: 'test' }],
    ['#set=99999999999&exercise=comparisons&mode=training',
      `set “99999999999” in the link: a whole number from 0 to 4294967295${noSet}`, { kind: 'comparisons', mode: 'training' }],
    ['#exercise=afterMerge&mode=test&set=-1', `set “-1” in the link: a whole number from 0 to 4294967295${noSet}`,
      { kind: 'afterMerge' }],
    ['#exercise=bogus&mode=training&set=42',
      `exercise “bogus” in the link: not a kind of exercise this page offers${noSet}`, { kind: 'afterMerge', mode: 'training' }],
    ['#exercise=comparisons&mode=exam&set=42', `mode “exam” in the link: training or test${noSet}`,
      { kind: 'comparisons', mode: 'training' }],
  ];
  for (const [hash, line, chosen] of cases) {
    const link = await follow(hash);
    assert.equal(await alert.textContent(), line, hash);
    assert.equal(await region.locator('.learn-question').count(), 0, `${hash}: no question`);
    assert.deepEqual(await region.locator('#tris-exercise p').allTextContents(), [line, guide], hash);
    assert.equal(await region.locator('#tris-exercise-position').textContent(), '', hash);
    assert.deepEqual([link.exercise, link.mode, link.set], [undefined, undefined, undefined], `${hash}: no set kept`);
    // The good fields of the set still apply.
    const now = { kind: await kind(), mode: await mode() };
    assert.deepEqual(now, { ...now, ...chosen }, hash);
  }

  // The same set, from a link of the set alone.
  const link = await follow('#exercise=afterMerge&mode=test&set=42');
  assert.deepEqual(await shownExercise(page), handed);
  assert.equal(await mode(), 'test');
  assert.equal(await alert.textContent(), '');
  assert.deepEqual([link.exercise, link.mode, link.set], ['afterMerge', 'test', '42']);
  // The set open, named again by a link of another table: the learner's
  // answers kept.
  await give(page, await answerTo(page, handed));
  await follow('#values=2,1&step=1&exercise=afterMerge&mode=test&set=42');
  assert.equal((await shownExercise(page)).position, 'Question 2 of 10');

  // In French, beside a field of the table's; "New questions" opens a set.
  await page.getByRole('combobox', { name: 'Language' }).selectOption('fr');
  assert.deepEqual(await region.getByRole('combobox', { name: 'Type d’exercice' }).locator('option').allTextContents(), frenchKinds,
    'the kinds in French');
  await follow('#seed=x&exercise=afterMerge&mode=exam&set=42');
  const line = 'mode «\u202fexam\u202f» dans le lien\u202f: training ou test\u202f; aucune série de questions n’est ouverte à partir du lien';
  assert.equal(await alert.textContent(),
    `graine «\u202fx\u202f» dans le lien\u202f: un entier de 0 à 4294967295\u202f; la graine 0 la remplace\n${line}`);
  assert.deepEqual(await region.locator('#tris-exercise p').allTextContents(), [line,
    'Pour une série de questions, choisissez un type d’exercice et un mode, ou appuyez sur «\u202fNouvelles questions\u202f».']);
  await region.getByRole('button', { name: 'Nouvelles questions' }).click();
  assert.equal(await region.locator('.learn-question').count(), 1);
  assert.equal((await shownExercise(page)).position, 'Question 1 sur 10');
});

// The lesson's own table; its stops are tested in lesson.test.mjs.
const lessonTable = ['5', '3', '5', '1', '3', '8', '5'];

await check('keyboard only: a lesson stop and an exercise', async () => {
  const { page } = track(await open(browser.context));
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    return e.labels?.[0]?.textContent ?? e.textContent;
  });
  await page.getByRole('combobox', { name: 'Lesson on' }).focus();
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'Start the lesson');
  await page.keyboard.press('Enter');
  assert.equal(await page.getByRole('article', { name: 'The split' }).count(), 1);
  assert.equal(await focused(), 'Next stop');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'Back to my table');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'Your answer');
  await page.keyboard.type('13');
  await page.keyboard.press('Enter');
  assert.equal(await page.locator('#tris-stop-question .verdict p').first().textContent(), 'Right.');
  assert.equal(await focused(), 'Show it in the player');

  const region = exercises(page);
  await region.getByRole('combobox', { name: 'Kind' }).selectOption('afterMerge');
  const shown = await shownExercise(page);
  await region.getByRole('combobox', { name: 'Mode' }).focus();
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'New questions');
  await page.keyboard.press('Enter');
  const fresh = await shownExercise(page);
  assert.notDeepEqual(fresh.values, shown.values, 'New questions, by Enter');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'Your answer');
  await page.keyboard.type((await answerTo(page, fresh)).text);
  await page.keyboard.press('Enter');
  assert.equal((await verdictOf(page))[0], 'Right.');
  assert.equal(await focused(), 'Show it in the player');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'Next question');
  await page.keyboard.press('Enter');
  assert.equal(await focused(), 'Your answer');
  assert.equal((await shownExercise(page)).position, 'Question 2');
});

await check('in French, and axe-core clean in every state, in both schemes', async () => {
  const french = await launch({ locale: 'fr-FR' });
  try {
    const p = track(await open(french.context));
    const { page } = p;
    const region = page.getByRole('region', { name: 'Exercices' });
    assert.equal(await region.getByRole('combobox', { name: 'Type d’exercice' }).count(), 1);
    assert.equal(await region.getByRole('button', { name: 'Vérifier' }).count(), 1);
    const lesson = page.getByRole('region', { name: 'Leçon' });
    await lesson.getByRole('button', { name: 'Commencer la leçon' }).click();
    assert.equal(await page.getByRole('article', { name: 'Le partage' }).count(), 1);
    assert.match(await page.locator('#tris-stop-body').textContent(), /^sousTriFusion\(A, 0, 7\) trie tout le tableau/);
    await page.getByRole('button', { name: 'Point suivant' }).click();
    assert.equal(await page.getByRole('article', { name: 'Le cas de base' }).count(), 1);
    await lesson.getByRole('combobox', { name: 'Leçon sur' }).selectOption('insertion');
    await lesson.getByRole('button', { name: 'Commencer la leçon' }).click();
    assert.equal(await page.getByRole('article', { name: 'La clé' }).count(), 1);
    for (const scheme of ['light', 'dark']) {
      await page.emulateMedia({ colorScheme: scheme, reducedMotion: 'reduce' });
      assert.deepEqual(await checkAccessibility(page), [], `fr, the lesson, ${scheme}`);
    }
    await region.getByRole('combobox', { name: 'Type d’exercice' }).selectOption('comparisons');
    await region.getByRole('textbox', { name: 'Votre réponse' }).fill('douze');
    await region.getByRole('button', { name: 'Vérifier' }).click();
    assert.equal(await region.getByRole('alert').textContent(),
      'Un nombre entier, s’il vous plaît, pas «\u202fdouze\u202f». Cette réponse n’est pas comptée.');
    await region.getByRole('textbox', { name: 'Votre réponse' }).fill('1000');
    await region.getByRole('button', { name: 'Vérifier' }).click();
    assert.equal((await verdictOf(page))[0], 'Pas cette fois.');
    assert.equal(await page.locator('#tris-exercise-score').textContent(), '0 bonne réponse sur 1');
    for (const scheme of ['light', 'dark']) {
      await page.emulateMedia({ colorScheme: scheme, reducedMotion: 'reduce' });
      assert.deepEqual(await checkAccessibility(page), [], `fr, ${scheme}`);
    }
  } finally {
    await french.close();
  }
  // Each kind's question, and its verdict, in both schemes, on a phone.
  const { page } = track(await open(browser.context));
  await page.setViewportSize({ width: 360, height: 740 });
  for (const [kind] of kinds) {
    await exercises(page).getByRole('combobox', { name: 'Kind' }).selectOption(kind);
    for (const scheme of ['light', 'dark']) {
      await page.emulateMedia({ colorScheme: scheme, reducedMotion: 'reduce' });
      assert.deepEqual(await checkAccessibility(page), [], `${kind}, ${scheme}`);
    }
    await give(page, await answerTo(page, await shownExercise(page)));
    assert.deepEqual(await checkAccessibility(page), [], `${kind}, answered`);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), `${kind}: no sideways scroll`);
  }
});

await check("on a page of tris-explain's: its own table, its own sort", async () => {
  mkdirSync(workdir, { recursive: true });
  const target = path.join(workdir, 'equal.html');
  execFileSync(explain, ['-f', 'html', '-o', target, '--', ...lessonTable]);
  const { page } = track(await open(browser.context, '', pathToFileURL(target).href));
  const region = exercises(page);
  const offered = await region.getByRole('combobox', { name: 'Kind' }).locator('option')
    .evaluateAll((o) => o.map((e) => e.value));
  assert.deepEqual(offered, ['mixed', 'afterMerge', 'comparisons', 'nextCall', 'equalEnd']);
  for (const kind of offered.slice(1)) {
    await region.getByRole('combobox', { name: 'Kind' }).selectOption(kind);
    const shown = await shownExercise(page);
    assert.deepEqual(shown.values, lessonTable);
    await give(page, await answerTo(page, shown));
    assert.equal((await verdictOf(page))[0], 'Right.', kind);
    await region.getByRole('button', { name: 'Show it in the player' }).click();
    await page.waitForURL((u) => /^#step=\d+&exercise=/.test(u.hash));
  }
  // A set of a kind this page does not offer, followed as a link: no set,
  // said in the region, which is this page's only word on it; then one it
  // offers.
  await page.evaluate(() => { window.location.hash = '#step=3&exercise=whichSort&mode=test&set=7'; });
  await page.waitForURL((u) => u.hash === '#step=3');
  assert.deepEqual(await region.locator('#tris-exercise p').allTextContents(), [
    'exercise “whichSort” in the link: not a kind of exercise this page offers; no set of questions is opened from the link',
    'For a set of questions, choose a kind and a mode, or press “New questions”.']);
  await page.evaluate(() => { window.location.hash = '#step=3&exercise=comparisons&mode=test&set=7'; });
  await page.waitForURL((u) => u.hash === '#step=3&exercise=comparisons&mode=test&set=7');
  assert.deepEqual((await shownExercise(page)).values, lessonTable);
  assert.equal(await region.getByRole('combobox', { name: 'Mode' }).inputValue(), 'test');
  const lesson = page.getByRole('region', { name: 'Lesson' });
  assert.deepEqual(await lesson.getByRole('combobox', { name: 'Lesson on' }).locator('option:not([disabled])')
    .evaluateAll((o) => o.map((e) => e.value)), ['merge']);
  await lesson.getByRole('button', { name: 'Start the lesson' }).click();
  assert.equal(await page.getByRole('article', { name: 'The split' }).count(), 1);
  assert.deepEqual(await checkAccessibility(page), [], 'the page of tris-explain');
});

// "Check your trace": the library's output as a learner's program prints
// it, and that output with a line changed, dropped or doubled. What the
// page must say of each is worked out here: the line of the paste, the
// library's line and the paste's there, and the call that writes it and
// its step, read from the JSON steps.
const traceOf = (values, sort) => execFileSync(explain, ['-f', 'trace', '-s', sort, '--', ...values], { encoding: 'utf8' });
function outputOf(values, sort) {
  const events = jsonOf(values, sort);
  const last = events.length - 2;
  const traced = tracedCalls(events, values.length).map(({ step, call }) => ({ step, call }));
  const raw = traceOf(values, sort).replace(/\n$/, '').split('\n');
  const blank = raw.indexOf('');
  let t = 0;
  const lines = raw.map((text, j) => {
    if (j === blank) return null;
    if (/^-?\d+ $/.test(text)) return j < blank ? { step: 0, part: 'before' } : { step: last, part: 'after' };
    return { ...traced[t++], part: 'trace' };
  });
  return { raw, lines };
}
// The paste with line k (from 1) changed, dropped or doubled, and what the
// page says of it in both languages; the step it shows.
function faulty(output, fault, k, changed) {
  const { raw, lines } = output;
  const text = (j) => raw[j - 1].trim();
  const edits = { changed: [changed], dropped: [], doubled: [raw[k - 1], raw[k - 1]] };
  const paste = [...raw.slice(0, k - 1), ...edits[fault], ...raw.slice(k)].join('\n');
  // The first line of the paste that is not the library's: a dropped line
  // is caught where the next differs from it, a doubled one where the line
  // after it is not the same.
  let line = k;
  if (fault === 'dropped') while (text(line) === text(line + 1)) ++line;
  if (fault === 'doubled') for (line = k + 1; text(line) === text(k);) ++line;
  const [expected, given] = fault === 'changed' ? [text(k), changed]
    : fault === 'dropped' ? [text(line), text(line + 1)] : [text(line), text(line - 1)];
  const at = lines[line - 1];
  const where = at.part === 'trace' ? [`in ${at.call}`, `dans ${at.call}`]
    : ['in the table printed after the sort', 'dans le tableau affiché après le tri'];
  return {
    paste, step: at.step,
    en: [`Line ${line} of your output is the first that differs from the library’s, ${where[0]}.`,
      `The library wrote: “${expected}”.`, `Your program wrote: “${given}”.`],
    fr: [`La ligne ${line} de votre sortie est la première qui diffère de celle de la bibliothèque, ${where[1]}.`,
      `La bibliothèque a écrit\u202f: «\u202f${expected}\u202f».`, `Votre programme a écrit\u202f: «\u202f${given}\u202f».`],
  };
}

// Pastes into the region and compares, by the keyboard: the field, Tab to
// "Compare", Enter.
async function compare(page, paste, lang = 'en') {
  const names = lang === 'en' ? ['Check your trace', 'Your program’s output', 'Compare']
    : ['Vérifier votre trace', 'La sortie de votre programme', 'Comparer'];
  const region = page.getByRole('region', { name: names[0] });
  const field = region.getByRole('textbox', { name: names[1] });
  // A long paste is put in at once, as a paste is, rather than typed.
  if (paste.length > 10000) await field.evaluate((e, text) => { e.value = text; }, paste);
  else await field.fill(paste);
  await field.focus();
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), names[2]);
  await page.keyboard.press('Enter');
  // An empty alert or verdict is not shown, so not found by its role.
  return {
    said: await region.locator('#tris-check-verdict p').allTextContents(),
    alert: await region.locator('#tris-check-message').textContent(),
    region,
  };
}

// Each fault caught at its line, with its texts, and "Show it in the
// player" at its step, the focus back on the player.
async function checkFaults(page, output, faults, lang = 'en') {
  const show = lang === 'en' ? 'Show it in the player' : 'Le montrer dans le lecteur';
  for (const [fault, k, changed] of faults) {
    const wanted = faulty(output, fault, k, changed);
    const { said, alert, region } = await compare(page, wanted.paste, lang);
    assert.deepEqual(said, wanted[lang], `${fault} line ${k}`);
    assert.equal(alert, '');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), show, `${fault} line ${k}: the focus`);
    await region.getByRole('button', { name: show }).click();
    assert.equal((await count(page)).split(/ of | sur /)[0], String(wanted.step), `${fault} line ${k}: the step`);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.go), 'next', `${fault} line ${k}: the player`);
  }
}

await check('check your trace: the library\'s output passes, a line changed, dropped or doubled is caught there', async () => {
  const demo = ['3', '2', '5', '1', '4'];
  const transcript = readFileSync(new URL('../expected/transcript.txt', import.meta.url), 'utf8');
  assert.equal(traceOf(demo, 'merge'), transcript);
  const output = outputOf(demo, 'merge');
  const { page } = track(await open(browser.context));
  const region = page.getByRole('region', { name: 'Check your trace' });
  assert.match(await region.locator('.note').textContent(), /^Run your own program on 3 2 5 1 4 and paste what it printed/);
  for (const paste of [transcript, transcript.replace(/\n/g, ' \t \r\n'), `\n\n${transcript.replace(/Tri/g, ' Tri ')}\n\n`]) {
    const { said, alert } = await compare(page, paste);
    assert.deepEqual(said, ['Your trace is the library’s, line for line: 29 lines.'], JSON.stringify(paste.slice(0, 12)));
    assert.equal(alert, '');
    assert.equal(await region.getByRole('button', { name: 'Show it in the player' }).count(), 0);
  }
  await checkFaults(page, output, [['changed', 12, 'Sous Tri Fusion'], ['dropped', 9], ['doubled', 15],
    ['doubled', 7], ['changed', 27, '6']]);
  assert.deepEqual(await checkAccessibility(page), [], 'a verdict');
  // A paste longer than is read: cut, said, and at once. The field holds
  // no more than one character past what is read, so a paste of megabytes
  // is cut as it is pasted.
  const started = Date.now();
  const { said: cut } = await compare(page, transcript + 'Sous Tri fusion '.repeat(4400));
  assert.ok(Date.now() - started < 3000, `${Date.now() - started} ms`);
  assert.equal(await region.getByRole('textbox').evaluate((e) => e.maxLength), 65537);
  assert.deepEqual(cut, ['Line 30 of your output is the first that differs from the library’s, past the library’s last line.',
    'The library wrote nothing more.', `Your program wrote: “${'Sous Tri fusion '.repeat(8).slice(0, 119)}…”.`,
    'Only the first 65,536 characters of the paste were read.']);
  const refusals = [['', 'Paste your program’s output first.'],
    [transcript.replace(/^3 /, '7 '), 'Your output starts with the table 7 2 5 1 4, not the one shown, 3 2 5 1 4: run your program on the table shown. It is not compared.'],
    [traceOf(['3', '2', '5'], 'merge'), 'Your program sorted a table of 3 values, and the one shown has 5: run it on the table shown. Its output is not compared.']];
  for (const [paste, line] of refusals) {
    const { said, alert } = await compare(page, paste);
    assert.deepEqual([said, alert], [[], line]);
  }

  // The insertion sort: its tables, and a new table drops the verdict.
  await page.getByRole('combobox', { name: 'Algorithm' }).selectOption('insertion');
  await page.waitForFunction((last) => document.getElementById('tris-count').textContent.endsWith(` of ${last}`),
    jsonOf(demo, 'insertion').length - 2);
  assert.deepEqual(await region.locator('#tris-check-verdict, #tris-check-message').allTextContents(), ['', ''],
    'no verdict on the table before');
  assert.match(await region.locator('.note').textContent(), /^triInsertion writes no trace, so what there is to compare is the tables/);
  assert.deepEqual((await compare(page, traceOf(demo, 'insertion'))).said, ['Your tables are the library’s, line for line: 11 lines.']);
  await checkFaults(page, outputOf(demo, 'insertion'), [['changed', 9, '2']]);

  // In French, on the same page.
  await page.getByRole('combobox', { name: 'Algorithm' }).selectOption('merge');
  await page.getByRole('combobox', { name: 'Language' }).selectOption('fr');
  assert.deepEqual((await compare(page, transcript, 'fr')).said,
    ['Votre trace est celle de la bibliothèque, ligne pour ligne\u202f: 29 lignes.']);
  await checkFaults(page, output, [['doubled', 15], ['dropped', 24]], 'fr');
  assert.equal((await compare(page, ' \n', 'fr')).alert, 'Collez d’abord la sortie de votre programme.');
  assert.deepEqual(await checkAccessibility(page), [], 'fr');
});

await check("check your trace on a page of tris-explain's", async () => {
  mkdirSync(workdir, { recursive: true });
  const values = ['38', '27', '43', '3', '9', '82', '10'];
  const target = path.join(workdir, 'check.html');
  execFileSync(explain, ['-f', 'html', '-o', target, '--', ...values]);
  const { page } = track(await open(browser.context, '', pathToFileURL(target).href));
  const output = outputOf(values, 'merge');
  assert.deepEqual((await compare(page, traceOf(values, 'merge'))).said, ['Your trace is the library’s, line for line: 41 lines.']);
  // The trace alone, as a program that prints no table writes it.
  assert.deepEqual((await compare(page, output.raw.slice(8, 34).join('\n'))).said,
    ['Your trace is the library’s, line for line: 26 lines.']);
  await checkFaults(page, output, [['changed', 20, 'CopySousTable'], ['dropped', 30], ['doubled', 33]]);
  assert.deepEqual(await checkAccessibility(page), [], "tris-explain's page");
});

await check('no console error and no request', async () => {
  assert.deepEqual(opened.flatMap((p) => p.problems), []);
});

await browser.close();
process.exit(failed() ? 1 : 0);
