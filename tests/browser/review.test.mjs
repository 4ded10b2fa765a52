// The review on the web page in headless Chromium, the page's clock moved
// by the test: a kind answered wrong is not due before a day has passed,
// is due after it, is asked again from "Review" on a fresh table (its
// answer worked out here from the native tris-explain's steps), and then
// waits three days; "Forget my answers" empties the device; in French
// too, by the keyboard alone, axe-core clean. A page whose storage is
// refused says the review is off and its exercises work as ever.
//   node review.test.mjs PAGE NATIVE_TRIS_EXPLAIN
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { checkAccessibility, checker, launch, missing, openPage } from './browser.mjs';
import { workingOf } from '../player/working.mjs';

const [pagePath, explain] = process.argv.slice(2);
if (!existsSync(explain)) missing(`the native tris-explain (${explain}) is needed: build the web preset, which makes it`);
const url = pathToFileURL(pagePath).href;
const day = 24 * 60 * 60 * 1000;
const minute = 60 * 1000;

const working = (values, sort) => workingOf(values, execFileSync(explain, ['-f', 'json', '-s', sort, '--', ...values],
  { encoding: 'utf8' }).trim().split('\n').map((line) => JSON.parse(line)));

// Run in the page before its scripts: its clock shift ms ahead, or its
// storage refused as a private window or a policy refuses it.
function shiftClock(shift) {
  const Real = Date;
  window.Date = class extends Real {
    constructor(...args) {
      super(...(args.length ? args : [Real.now() + shift]));
    }

    static now() {
      return Real.now() + shift;
    }
  };
}
function refuseStorage() {
  Object.defineProperty(window, 'localStorage', {
    get() {
      throw new DOMException('The operation is insecure.', 'SecurityError');
    },
  });
}

// Records on the device that are not the review's, as a bug or a hand
// might leave them.
function corruptRecords() {
  localStorage.setItem('tris-review', '{"version":1,"kinds":{"comparisons":{"since":"x","rights":0},"nextCall":null}}');
  localStorage.setItem('tris-test:["fresh","comparisons",11,11,10,null]', '{"answers":"not a list"');
}

const set = '#exercise=comparisons&mode=training&set=11';
async function open(context, init) {
  const opened = await openPage(context, url + set, { media: { reducedMotion: 'reduce' }, init });
  await opened.page.waitForFunction(() => performance.getEntriesByName('tris-plotted').length > 0);
  return opened;
}

const region = (page) => page.getByRole('region', { name: /^(Exercises|Exercices)$/ });
const kept = (page) => region(page).getByRole('group', { name: /^(Asked again later|À revoir plus tard)$/ });
const status = (page) => page.locator('#tris-review-status').textContent();
const buttons = (page) => ({
  review: kept(page).getByRole('button', { name: /^(Review|Révision)$/ }),
  forget: kept(page).getByRole('button', { name: /^(Forget my answers|Oublier mes réponses)$/ }),
});

// The right answer to the comparisons question shown, worked out here.
async function rightAnswer(page) {
  const ask = await region(page).locator('.learn-question .ask').textContent();
  assert.match(ask, /How many comparisons/);
  const values = await region(page).getByRole('list', { name: 'Exercise table' }).locator('li')
    .evaluateAll((cells) => cells.map((c) => c.firstChild.textContent));
  return String(working(values, /merge sort/.test(ask) ? 'merge' : 'insertion').counts.comparisons);
}

// Types answer in the answer's field and presses Enter, as the keyboard
// alone does; returns the verdict's first line.
async function answer(page, text) {
  const field = region(page).getByRole('textbox', { name: /^(Your answer|Votre réponse)$/ });
  await field.focus();
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
  return region(page).locator('.learn-question .verdict p').first().textContent();
}

const dateOf = (lang, time) => new Intl.DateTimeFormat(lang, { dateStyle: 'long', timeStyle: 'short' }).format(time);
const pageNow = (page) => page.evaluate(() => Date.now());

const { context, close } = await launch();
const { check, failed } = checker();
const opened = [];

await check('a kind missed is due after a day, asked again, then waits three days; forgotten on request', async () => {
  const first = await open(context, [shiftClock, 0]);
  opened.push(first);
  const { page } = first;
  assert.match(await status(page), /^Nothing to review\. /);
  assert.equal(await buttons(page).review.isDisabled(), true);
  assert.equal(await buttons(page).forget.isDisabled(), true);
  const before = await pageNow(page);
  assert.equal(await answer(page, String(Number(await rightAnswer(page)) + 1)), 'Not this time.');
  const after = await pageNow(page);
  const said = await status(page);
  assert.ok([before, after].some((t) => said === `Nothing to review yet: 1 kind waits; the next is due on ${dateOf('en-GB', t + day)}.`), said);
  assert.equal(await buttons(page).forget.isDisabled(), false);

  // A minute short of a day, and a minute past it.
  const early = await open(context, [shiftClock, day - minute]);
  opened.push(early);
  assert.match(await status(early.page), /^Nothing to review yet: 1 kind waits;/);
  assert.equal(await buttons(early.page).review.isDisabled(), true);

  const late = await open(context, [shiftClock, day + minute]);
  opened.push(late);
  const p = late.page;
  assert.equal(await status(p), 'Review: 1 kind due.');
  await buttons(p).review.focus();
  await p.keyboard.press('Enter');
  assert.equal(await p.evaluate(() => document.activeElement.labels?.[0]?.textContent), 'Your answer');
  assert.equal(await region(p).getByRole('combobox', { name: 'Kind' }).evaluate((s) => s.selectedOptions[0].textContent),
    'how many comparisons');
  assert.equal(await region(p).getByRole('combobox', { name: 'Mode' }).inputValue(), 'training');
  const reviewed = await pageNow(p);
  assert.equal(await answer(p, await rightAnswer(p)), 'Right.');
  const waits = await status(p);
  assert.ok([reviewed, await pageNow(p)].some((t) => waits === `Nothing to review yet: 1 kind waits; the next is due on ${dateOf('en-GB', t + 3 * day)}.`), waits);
  assert.deepEqual(await checkAccessibility(p), []);

  await p.getByRole('combobox', { name: 'Language' }).selectOption('fr');
  assert.match(await status(p), /^Rien à réviser pour l’instant\u202f: 1 type d’exercice attend\u202f; le prochain revient le /);
  await buttons(p).forget.focus();
  await p.keyboard.press('Enter');
  assert.match(await status(p), /^Rien à réviser\. /);
  assert.equal(await p.evaluate(() => localStorage.getItem('tris-review')), null);
  assert.equal(await buttons(p).forget.isDisabled(), true);
  assert.deepEqual(await checkAccessibility(p), []);
});

await check('with its storage refused, the page says the review is off and its exercises work', async () => {
  const refused = await open(context, [refuseStorage]);
  opened.push(refused);
  const { page } = refused;
  assert.equal(await status(page), 'Review is off: this browser keeps nothing for this page, so the exercises work as ever but no wrong answer is remembered.');
  assert.equal(await buttons(page).review.isDisabled(), true);
  assert.equal(await buttons(page).forget.isDisabled(), true);
  assert.equal(await answer(page, await rightAnswer(page)), 'Right.');
  assert.equal(await page.locator('#tris-exercise-score').textContent(), '1 right of 1');
  await page.getByRole('combobox', { name: 'Language' }).selectOption('fr');
  assert.equal(await status(page), 'La révision est désactivée\u202f: ce navigateur ne garde rien pour cette page\u202f; les exercices marchent comme d’habitude, mais aucune erreur n’est retenue.');
});

await check('records on the device that are not well formed are dropped, and the page works', async () => {
  const corrupt = await open(context, [corruptRecords]);
  opened.push(corrupt);
  const { page } = corrupt;
  assert.match(await status(page), /^Nothing to review\. /);
  assert.equal(await answer(page, await rightAnswer(page)), 'Right.');
  await page.getByRole('combobox', { name: 'Mode' }).selectOption('test');
  assert.equal(await page.locator('#tris-exercise-position').textContent(), 'Question 1 of 10');
  await buttons(page).forget.click();
  assert.deepEqual(await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('tris-'))), []);
});

for (const { page, problems } of opened) {
  await check(`no console error or request: ${page.url().slice(-40)}`, async () => assert.deepEqual(problems, []));
}
await close();
process.exit(failed() ? 1 : 0);
