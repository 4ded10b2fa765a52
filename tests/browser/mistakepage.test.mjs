// A page of tris-explain --mistake NAME in headless Chromium: a heading in
// sight says it is not the library's sort and names the mistake, with what
// it does, in English and in French; the code shown is the mistake's, its
// changed line lit at the step it runs; the table is the run's, at that
// step, as its JSON steps give it; a page of the library's sort has no such
// heading; no console error, no request, axe-core clean.
//   node mistakepage.test.mjs TRIS_EXPLAIN WORK_DIR
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { checkAccessibility, checker, launch, openPage } from './browser.mjs';
import { described } from './mistaken.mjs';
import { parseSteps } from '../player/working.mjs';

const [explain, workDir] = process.argv.slice(2);
mkdirSync(workDir, { recursive: true });
const values = ['5', '3', '5', '1', '3', '8', '5'];
const pageOf = (name, args) => {
  const file = path.join(workDir, `${name}.html`);
  execFileSync(explain, ['-f', 'html', '-o', file, ...args, '--', ...values]);
  return pathToFileURL(file).href;
};

const { check, failed } = checker();
const browser = await launch();
// Each cell's value as seen: its first child, before its letter and what a
// screen reader is told.
const cellsOf = (page) => page.locator('#tris-cells li').evaluateAll((cells) =>
  cells.map((c) => c.firstChild.textContent));

// [mistake, the event of the step whose line it changed]
for (const [name, event] of [['swap-down', 'keyMoved'], ['stable-merge', 'elementMerged']]) {
  await check(`the page of the mistake ${name}`, async () => {
    const m = described.find((d) => d.name === name);
    const steps = parseSteps(execFileSync(explain, ['-f', 'json', '--mistake', name, '--', ...values], { encoding: 'utf8' }));
    // The first step that runs the changed line: for swap-down its first
    // move, for stable-merge its first element taken on equal heads.
    const k = name === 'swap-down' ? steps.findIndex((e) => e.event === event)
      : steps.findIndex((e, j) => e.event === event && e.run === 'left' && j > 0
        && steps[j - 1].values[Number(e.i)] !== e.values[Number(e.i)] && values.filter((v) => v === e.values[Number(e.i)]).length > 1);
    const { page, problems } = await openPage(browser.context, `${pageOf(name, ['--mistake', name])}#step=${k}`,
      { viewport: { width: 1280, height: 800 } });
    const heading = page.getByRole('heading', { level: 2, name: `Not the library’s sort: the mistake ${name}` });
    const box = await heading.boundingBox();
    assert.ok(box && box.height > 0 && box.y >= 0 && box.y + box.height <= 800, `the heading in sight: ${JSON.stringify(box)}`);
    assert.ok((await page.locator('#tris-player > header').textContent()).includes(m.en), 'what it does');
    // The mistake's code, its changed line lit at the step that runs it.
    const code = await page.locator('#tris-code li').allTextContents();
    const changed = m.new.find((line, j) => line !== m.old[j]);
    assert.ok(code.includes(changed), `${name}: its line in the code`);
    for (const old of m.old.filter((line, j) => line !== m.new[j])) assert.ok(!code.includes(old), `${name}: not ${old}`);
    await page.waitForFunction((s) => document.getElementById('tris-step').value === String(s), k);
    const lit = await page.locator('#tris-code li[aria-current]').textContent();
    assert.equal(lit, name === 'swap-down' ? changed : '      A[i] = ag[indg];', `${name}: the line lit at step ${k}`);
    assert.deepEqual(await cellsOf(page), steps[k].values, `${name}: A at step ${k}, as the run gives it`);
    assert.deepEqual(await checkAccessibility(page), []);
    await page.getByRole('combobox', { name: 'Language' }).selectOption('fr');
    await page.getByRole('heading', { level: 2, name: `Pas le tri de la bibliothèque\u202f: l’erreur ${name}` }).waitFor();
    assert.ok((await page.locator('#tris-player > header').textContent()).includes(m.fr), 'ce qu’elle fait');
    assert.deepEqual(problems, []);
    await page.close();
  });
}

// Every mistake's page: its title and heading carry the marker, it has no
// lesson nor exercises (graded by the library's run) and says so, and its
// last sentence says what the run left and its counts what the run did,
// worked out here from its JSON steps: the first two values out of order,
// the values lost and doubled, its comparisons and writes.
await check('every mistake\'s page says what its run did, under a title that names it', async () => {
  for (const { name } of described) {
    const steps = parseSteps(execFileSync(explain, ['-f', 'json', '--mistake', name, '--', ...values], { encoding: 'utf8' }));
    const last = steps.length - 2;
    const table = steps[last].values ?? steps.at(-1).values;
    const { page, problems } = await openPage(browser.context, `${pageOf(name, ['--mistake', name])}#step=${last}`);
    await page.waitForFunction((s) => document.getElementById('tris-step')?.value === String(s), last);
    const marker = `(mistake ${name}: not the library’s sort)`;
    assert.ok((await page.title()).endsWith(marker), `${name}: the title ${await page.title()}`);
    assert.ok((await page.getByRole('heading', { level: 1 }).textContent()).endsWith(marker), `${name}: the heading`);
    for (const region of ['Lesson', 'Exercises']) {
      assert.equal(await page.getByRole('region', { name: region, exact: true }).count(), 0, `${name}: no ${region}`);
    }
    assert.match(await page.locator('#tris-player > header .mistake-no-lesson').textContent(), /graded by the library’s run/);
    // The counts shown at the last step, as its run made them, worked out
    // from its steps: a key compared is one comparison, two heads taken
    // while both runs have one (but by concatenated, which compares none);
    // a key moved one write (a swap two), a key stored or an element merged one.
    let comparisons = 0;
    let writes = 0;
    let merge = null;
    for (const e of steps) {
      if (e.event === 'mergeStarted') merge = { left: Number(e.middle) - Number(e.first), right: Number(e.size) - Number(e.middle) };
      if (e.event === 'keyCompared') comparisons += 1;
      if (e.event === 'keyMoved') writes += name === 'swap-down' ? 2 : 1;
      if (e.event === 'keyStored') writes += 1;
      if (e.event === 'elementMerged') {
        if (name !== 'concatenated' && merge.left > 0 && merge.right > 0) comparisons += 1;
        merge[e.run] -= 1;
        writes += 1;
      }
    }
    const counts = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('#tris-counts li')]
      .map((e) => [e.firstChild.textContent, Number(e.lastChild.textContent)])));
    assert.equal(counts.Comparisons, comparisons, `${name}: the comparisons shown`);
    assert.equal(counts['Writes to A'], writes, `${name}: the writes shown`);
    const sentence = await page.locator('#tris-sentence').textContent();
    const at = table.findIndex((v, k) => k > 0 && BigInt(table[k - 1]) > BigInt(v));
    if (at < 0) {
      assert.match(sentence, /(the table is sorted|and so is the whole table)\./, `${name}: ${sentence}`);
    } else {
      assert.doesNotMatch(sentence, /the table is sorted|so is the whole table/, `${name}: ${sentence}`);
      assert.match(sentence, new RegExp(`(is not sorted|is left unsorted): A\\[${at - 1}\\] = ${table[at - 1]}[a-z]* comes before A\\[${at}\\] = ${table[at]}[a-z]*\\.`),
        `${name}: ${sentence}`);
    }
    const left = [...values];
    const doubled = [];
    for (const v of table) {
      const k = left.indexOf(v);
      if (k >= 0) left.splice(k, 1);
      else doubled.push(v);
    }
    const byValue = (a, b) => Number(a) - Number(b);
    assert.equal(sentence.includes(`Lost from the table given: ${left.sort(byValue).join(' ')}.`), left.length > 0, `${name}: ${sentence}`);
    assert.equal(sentence.includes(`Doubled: ${doubled.sort(byValue).join(' ')}.`), doubled.length > 0, `${name}: ${sentence}`);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

await check("a page of the library's sort has no such heading", async () => {
  const { page, problems } = await openPage(browser.context, pageOf('library', ['-s', 'insertion']));
  await page.locator('#tris-title').waitFor();
  assert.equal(await page.locator('#tris-player > header h2').count(), 0);
  assert.equal(await page.locator('#tris-player > header .lead').textContent(),
    'Each step below is one that the library’s own code took, replayed; the trace is what the sort wrote.');
  assert.deepEqual(problems, []);
});

await browser.close();
process.exit(failed() ? 1 : 0);
