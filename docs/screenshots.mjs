// Makes the README's screenshots of the step-through pages, in headless
// Chromium:
//   node docs/screenshots.mjs build/explain/tris-explain [build-web/web/tris-sorts.html]
// writes docs/step-through.png: tris-explain's page for 3 2 5 1 4, at the
// step of the last merge where its third element is written; and, given the
// page of the web build, docs/in-the-browser.png: that page after typing the
// same values and pressing "Sort", at the same step; docs/both-sorts.png: its
// "Both sorts" region for 38 27 43 3 9 82 10, the plot of a random table;
// docs/en-francais.png: the page in French, asking for a prediction;
// docs/lesson.png: the lesson's stop on equal heads, in the player's window,
// answered;
// docs/exercises.png: the region "Exercises" with a question on the table
// after a merge, answered, from the set of seed 2718; docs/find-the-mistake.png:
// the region "Exercises" with a question "Find the mistake" answered, both
// runs side by side at the step where they part; docs/class-results.png:
// the region "Class results" with the codes of eight learners of one Test
// pasted and graded, one of them mistyped, one sent twice, each with a
// student number but one, the class's mistakes named and the first shown
// (the codes written in node by
// the answer code's module, on questions made by the page's own module in
// WebAssembly, some answers right, some wrong). Names given after the page
// (find-the-mistake, ...) make those pictures alone.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launch, openPage } from '../tests/browser/browser.mjs';
import { parseSteps } from '../tests/browser/checks.mjs';
import { findAnswer, giveByPointer, stepsFor } from '../tests/browser/mistaken.mjs';
import { catalogueOf, wasmRuns } from '../tests/player/answers.mjs';
import { load } from '../tests/scripts.mjs';

const docs = path.dirname(fileURLToPath(import.meta.url));
const [explain, webPage, ...only] = process.argv.slice(2);
// Writes the picture of what (a page or a locator) as docs/NAME.png, unless
// other pictures alone were asked for.
const shoot = async (what, name, options = {}) => {
  if (only.length && !only.includes(name)) return;
  await what.screenshot({ path: path.join(docs, `${name}.png`), ...options });
  console.log(`docs/${name}.png`);
};
const values = ['3', '2', '5', '1', '4'];

const events = parseSteps(execFileSync(explain, ['-f', 'json', ...values], { encoding: 'utf8' }));
const lastMerge = events.findLastIndex((e) => e.event === 'mergeStarted');
// Steps count the events after "start": Malloc, CopySousTable, then three
// elements.
const step = lastMerge + 5;

const work = mkdtempSync(path.join(tmpdir(), 'tris-screenshots-'));
const page = path.join(work, 'page.html');
execFileSync(explain, ['-f', 'html', '-o', page, ...values]);
const browser = await launch();
const opened = await openPage(browser.context, `${pathToFileURL(page).href}#step=${step}`,
  { viewport: { width: 1100, height: 800 }, media: { colorScheme: 'light', reducedMotion: 'reduce' } });
await shoot(opened.page, 'step-through', { fullPage: true });
if (opened.problems.length) throw new Error(opened.problems.join('\n'));
if (webPage) {
  const web = await openPage(browser.context, pathToFileURL(webPage).href,
    { viewport: { width: 1100, height: 800 }, media: { colorScheme: 'light', reducedMotion: 'reduce' } });
  const field = web.page.getByRole('textbox', { name: 'Values' });
  await field.fill('');
  await field.pressSequentially(values.join(' '));
  await web.page.getByRole('button', { name: 'Sort' }).click();
  await web.page.getByRole('slider', { name: 'Step' }).fill(String(step));
  await web.page.mouse.move(0, 0);
  await shoot(web.page, 'in-the-browser', { fullPage: true });
  if (web.problems.length) throw new Error(web.problems.join('\n'));
  console.log(`docs/in-the-browser.png: step ${step}`);

  const example = '#sort=merge&values=38,27,43,3,9,82,10';
  const both = await openPage(browser.context, pathToFileURL(webPage).href + example,
    { viewport: { width: 1100, height: 800 }, media: { colorScheme: 'light', reducedMotion: 'reduce' } });
  await both.page.waitForFunction(() => performance.getEntriesByName('tris-plotted').length > 0);
  await shoot(both.page.getByRole('region', { name: 'Both sorts' }), 'both-sorts');
  if (both.problems.length) throw new Error(both.problems.join('\n'));

  const french = await launch({ locale: 'fr-FR' });
  const fr = await openPage(french.context, `${pathToFileURL(webPage).href}${example}`,
    { viewport: { width: 1100, height: 800 }, media: { colorScheme: 'light', reducedMotion: 'reduce' } });
  await fr.page.waitForFunction(() => performance.getEntriesByName('tris-plotted').length > 0);
  await fr.page.getByRole('switch', { name: 'Prédire' }).check();
  // Just before the first choice after step 30, so that "Étape suivante" asks.
  await fr.page.evaluate(() => {
    const p = window.trisPlayer;
    let k = 31;
    while (!p.replay.choice(k)) ++k;
    p.go(k - 1);
  });
  await fr.page.getByRole('button', { name: 'Étape suivante' }).click();
  await fr.page.mouse.move(0, 0);
  await shoot(fr.page, 'en-francais');
  if (fr.problems.length) throw new Error(fr.problems.join('\n'));
  await french.close();

  const learn = await openPage(browser.context, `${pathToFileURL(webPage).href}#exercise=afterMerge&mode=training&set=2718`,
    { viewport: { width: 1100, height: 800 }, media: { colorScheme: 'light', reducedMotion: 'reduce' } });
  await learn.page.waitForFunction(() => performance.getEntriesByName('tris-plotted').length > 0);
  const lesson = learn.page.getByRole('region', { name: 'Lesson' });
  await lesson.getByRole('button', { name: 'Start the lesson' }).click();
  while (await learn.page.locator('#tris-stop-title').textContent() !== 'Equal values') {
    await learn.page.getByRole('button', { name: 'Next stop' }).click();
  }
  const stop = learn.page.getByRole('region', { name: 'The lesson’s stops' });
  await stop.getByRole('radio').last().check();
  await stop.getByRole('button', { name: 'Check' }).click();
  await learn.page.evaluate(() => document.querySelector('#tris-player .controls').scrollIntoView());
  await learn.page.mouse.move(0, 0);
  await shoot(learn.page, 'lesson');
  const exercises = learn.page.getByRole('region', { name: 'Exercises' });
  // The answer typed is the table as it was before the merge: a learner's
  // slip, graded.
  const before = await exercises.locator('.exercise-table li').evaluateAll((li) => li.map((e) => e.firstChild.textContent));
  await exercises.getByRole('textbox', { name: 'Your answer' }).fill(before.join(' '));
  await exercises.getByRole('button', { name: 'Check' }).click();
  await learn.page.mouse.move(0, 0);
  await shoot(exercises, 'exercises');
  if (learn.problems.length) throw new Error(learn.problems.join('\n'));

  // Find the mistake, answered right from the native runs, by the pointer.
  // A window as tall as the region, so that the run's controls, which stay
  // in sight as the code scrolls by, stand at its top.
  const find = await openPage(browser.context, `${pathToFileURL(webPage).href}#exercise=findMistake&mode=training&set=11`,
    { viewport: { width: 1100, height: 2600 }, media: { colorScheme: 'light', reducedMotion: 'reduce' } });
  await find.page.waitForFunction(() => performance.getEntriesByName('tris-plotted').length > 0);
  const region = find.page.getByRole('region', { name: 'Exercises' });
  const shown = await region.locator('.exercise-table li').evaluateAll((li) => li.map((e) => e.firstChild.textContent));
  const sort = /merge sort/.test(await region.locator('.learn-question .ask').textContent()) ? 'merge' : 'insertion';
  const answer = await findAnswer(region, stepsFor(explain), shown, sort);
  await giveByPointer(region, answer.step, answer.line);
  await find.page.mouse.move(0, 0);
  await shoot(region, 'find-the-mistake');
  if (find.problems.length) throw new Error(find.problems.join('\n'));

  if (!only.length || only.includes('class-results')) {
    const C = load('player/class/answercode.js');
    const X = load('player/exercises/exercises.js');
    const dir = path.dirname(webPage);
    const source = { fresh: true, sorts: ['merge', 'insertion'], table: X.freshTable,
      mistakes: catalogueOf(path.join(dir, 'listing.js')), ...await wasmRuns(path.join(dir, 'tris-web.js')) };
    const set = { kind: 'mixed', mode: 'test', seed: 2718, started: 1 };
    const questions = X.testSet(set.kind, set.seed, source);
    // A wrong answer of the right form: the first of a few that the grade
    // takes and says wrong.
    const wrong = (ex) => [...(ex.choices ?? []), ...(Array.isArray(ex.right) ? [[...ex.right].reverse().join(' ')] : []),
      ex.values.join(' '), String(Number(ex.right) + 1),
      String(ex.right).split(' ').reverse().join(' '), String(ex.right).replace(/^\d+/, (d) => String(Number(d) - 1))]
      .find((text) => { const v = X.grade(ex, text); return !v.refused && !v.right; });
    const learners = [['Léa Martin', 0b1111111111], ['Noah Petit', 0b1011111010], ['Chloé Bernard', 0b1111011111],
      ['Yanis Haddad', 0b0101101010], ['Emma Dubois', 0b1110111101], ['Lucas Moreau', 0b0110011011],
      ['Inès Girard', 0b1111111011], ['Hugo Lambert', 0b1011011111]];
    // Each with a student number, but Hugo; Noah sends a second code.
    learners.splice(2, 0, ['Noah Petit', 0b1111111110]);
    const codes = learners.map(([name, rights], n) => C.write({ ...set, started: 1 + (name.length % 2) + (n === 2 ? 1 : 0) }, name,
      questions.map((ex, k) => C.answerOf(ex, X.grade(ex, (rights >> k) & 1 ? (Array.isArray(ex.right) ? ex.right.join(' ') : ex.right)
        : wrong(ex)).given)), name.startsWith('Hugo') ? '' : `2026${String(name.charCodeAt(0) * 7 + name.length).padStart(4, '0')}`));
    codes[6] = codes[6].replace(/^(.{14})./, (_, start) => `${start}${codes[6][14] === 'Q' ? 'R' : 'Q'}`);
    const teacher = await openPage(browser.context, pathToFileURL(webPage).href,
      { viewport: { width: 1400, height: 800 }, media: { colorScheme: 'light', reducedMotion: 'reduce' } });
    await teacher.page.waitForFunction(() => performance.getEntriesByName('tris-plotted').length > 0);
    const results = teacher.page.getByRole('region', { name: 'Class results' });
    await results.getByRole('button', { name: 'Grade answer codes' }).click();
    await results.getByRole('textbox', { name: 'Answer codes, one a line' }).fill(codes.join('\n'));
    await results.getByRole('button', { name: 'Grade', exact: true }).click();
    await results.locator('#tris-results-table tbody tr').first().waitFor();
    // The class's mistakes named, the first one shown.
    await teacher.page.waitForFunction(() => !/Naming/.test(document.getElementById('tris-results-mistakes-note').textContent));
    await results.getByRole('button', { name: 'See the mistake' }).first().click();
    await teacher.page.mouse.move(0, 0);
    // The region from its heading to the codes not counted.
    const clip = await teacher.page.evaluate(() => {
      const top = document.getElementById('tris-results').getBoundingClientRect();
      const bottom = document.getElementById('tris-results-out').getBoundingClientRect();
      return { x: top.left + window.scrollX, y: top.top + window.scrollY, width: top.width, height: bottom.bottom - top.top + 12 };
    });
    await shoot(teacher.page, 'class-results', { fullPage: true, clip });
    if (teacher.problems.length) throw new Error(teacher.problems.join('\n'));
  }
}
await browser.close();
rmSync(work, { recursive: true, force: true });
console.log(`docs/step-through.png: step ${step}`);
