// The page that runs the library in the browser, in headless Chromium: the
// visitor types values and presses "Sort", and the steps the WebAssembly
// build of the library reports are played back. At the last step the Trace
// region must be, line for line, the trace of the native tris-explain for the
// same values, and the Table region the sorted values; refused values show
// an alert and leave the player as it was. No console error, no request.
// Prints the page's size and how fast it shows its steps.
//   node web.test.mjs PAGE NATIVE_TRIS_EXPLAIN
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, statSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { checkAccessibility, checker, launch, missing, openPage } from './browser.mjs';
import { playerRegions, playerState } from './checks.mjs';

const [pagePath, explain] = process.argv.slice(2);
if (!existsSync(explain)) {
  missing(`the native tris-explain (${explain}) is needed: build the web preset, which makes it`);
}
const url = pathToFileURL(pagePath).href;

// The sort's trace lines and the sorted table, from the native program.
const native = (values, sort) => {
  const out = execFileSync(explain, ['-f', 'trace', '-s', sort, '--', ...values], { encoding: 'utf8' })
    .split('\n');
  const n = values.length;
  return { trace: out.slice(n + 1, out.length - 1 - n), sorted: out.slice(out.length - 1 - n, -1).map((l) => l.trim()) };
};

const range = (n, f) => Array.from({ length: n }, (_, k) => f(k));
const tables = [
  ['3', '2', '5', '1', '4'],
  ['4', '1', '4', '-7', '1', '4', '0'],
  range(12, (k) => String(100 - 9 * k)),
  ['-2147483648'],
  ['2147483647', '-2147483648', '0', '-1', '2147483647'],
  range(64, (k) => String(((k * 29) % 64) * 1000003 - 31000000)),
];

const browser = await launch();
const { page, problems } = await openPage(browser.context, url, { media: { reducedMotion: 'reduce' } });
const values = page.getByRole('textbox', { name: 'Values' });
const algorithm = page.getByRole('combobox', { name: 'Algorithm' });
const sortButton = page.getByRole('button', { name: 'Sort' });
const alert = page.getByRole('alert');
// The player's keys act from the table's box; a button keeps them.
const box = page.getByRole('group', { name: 'The table and its scratch tables' });
const regions = await playerRegions(page);
const state = () => playerState(page, regions);
const { check, failed } = checker();

await check('opens with the sample table', async () => {
  assert.equal(await values.inputValue(), '3 2 5 1 4');
  assert.equal(await algorithm.inputValue(), 'merge');
  const shown = await state();
  assert.deepEqual(shown.table, ['3', '2', '5', '1', '4']);
  assert.equal(shown.count, '0 of 56');
  assert.equal(await alert.textContent(), '');
});

for (const table of tables) {
  for (const sort of ['merge', 'insertion']) {
    await check(`${sort} of ${table.length} values`, async () => {
      if (table === tables[0]) {
        await values.fill('');
        await values.pressSequentially(table.join(' '));
      } else {
        await values.fill(table.join(' '));
      }
      await algorithm.selectOption(sort);
      await sortButton.click();
      assert.equal(await alert.textContent(), '');
      const start = await state();
      assert.deepEqual(start.table, table, 'the table before sorting');
      assert.match(start.count, /^0 of /);
      await box.focus();
      await page.keyboard.press('End');
      const end = await state();
      const expected = native(table, sort);
      assert.deepEqual(end.trace, expected.trace, 'the trace of the native tris-explain');
      assert.deepEqual(end.table, expected.sorted, 'the sorted table');
    });
  }
}

await check('refusals leave the player as it was', async () => {
  await values.fill('3 2 5 1 4');
  await algorithm.selectOption('merge');
  await sortButton.click();
  await box.focus();
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  const before = await state();
  assert.equal(before.count, '2 of 56');
  const cases = [
    ['12x', "value 1: not an integer: '12x'"],
    ['1 2147483648', "value 2: out of this page's range, -2147483648 to 2147483647: '2147483648'"],
    ['-2147483649', "value 1: out of this page's range, -2147483648 to 2147483647: '-2147483649'"],
    [range(65, String).join(' '), 'value 65: too many values for a page (more than 64)'],
    [`${range(64, String).join(' ')} x ${range(200, String).join(' ')}`, "value 65: not an integer: 'x'"],
    ['3 \u0663', "value 2: not an integer: '\u0663'"],
    ['3\u00a05 \u202e1', "value 3: not an integer: '\\u{202e}1'"],
  ];
  for (const [text, message] of cases) {
    await values.fill(text);
    await values.press('Enter');
    assert.equal(await alert.textContent(), message);
    assert.equal(await values.getAttribute('aria-invalid'), 'true');
    assert.deepEqual(await state(), before, `the player after ${text.slice(0, 20)}`);
  }
  // Keys typed in the field are text, not steps.
  await values.fill('7 8');
  await values.press('ArrowLeft');
  await values.press('Home');
  assert.deepEqual(await state(), before);
});

// A link to a step of the sample opens there; a new table starts at its
// first step.
await check('the fragment', async () => {
  const linked = await openPage(browser.context, `${url}#step=10`);
  const linkedState = () => playerRegions(linked.page).then((r) => playerState(linked.page, r));
  await linked.page.waitForFunction(() => performance.getEntriesByName('tris-first-step').length > 0);
  assert.equal((await linkedState()).count, '10 of 56');
  await linked.page.getByRole('textbox', { name: 'Values' }).fill('2 1');
  await linked.page.getByRole('button', { name: 'Sort' }).click();
  assert.equal((await linkedState()).count, '0 of 16');
  await linked.page.waitForURL((u) => u.hash.startsWith('#sort=merge&values=2,1&step=0&by=every&example=random&seed='));
  assert.deepEqual(linked.problems, []);
  await linked.page.close();
});

// axe-core finds no fault at the first, a middle and the last step, in both
// colour schemes, wide and narrow.
await check('no accessibility fault', async () => {
  for (const viewport of [{ width: 1280, height: 800 }, { width: 360, height: 740 }]) {
    const p = await openPage(browser.context, url, { viewport });
    await p.page.waitForFunction(() => performance.getEntriesByName('tris-first-step').length > 0);
    for (const scheme of ['light', 'dark']) {
      await p.page.emulateMedia({ colorScheme: scheme, reducedMotion: 'reduce' });
      for (const step of [0, 28, 56]) {
        await p.page.evaluate((k) => window.trisPlayer.go(k), step);
        assert.deepEqual(await checkAccessibility(p.page), [], `${viewport.width} px, ${scheme}, step ${step}`);
      }
    }
    assert.deepEqual(p.problems, []);
    await p.page.close();
  }
});

await check('no console error and no request', async () => {
  assert.deepEqual(problems, []);
});

// Figures, printed rather than asserted.
await check('figures', async () => {
  const opened = [];
  const plotted = [];
  for (let run = 0; run < 5; ++run) {
    const p = await openPage(browser.context, url);
    await p.page.waitForFunction(() => performance.getEntriesByName('tris-plotted').length > 0);
    const [first, plot] = await p.page.evaluate(() => ['tris-first-step', 'tris-plotted']
      .map((name) => performance.getEntriesByName(name)[0].startTime));
    opened.push(first);
    plotted.push(plot - first);
    await p.page.close();
  }
  const table = range(64, (k) => String((k * 37) % 64)).join(' ');
  const sorted = [];
  for (let run = 0; run < 5; ++run) {
    sorted.push(await page.evaluate((text) => {
      document.getElementById('tris-values').value = text;
      const t0 = performance.now();
      document.querySelector('#tris-form button').click();
      document.body.getBoundingClientRect();
      return performance.now() - t0;
    }, table));
  }
  const median = (list) => list.sort((a, b) => a - b)[2].toFixed(1);
  console.log(`figures: page ${statSync(pagePath).size} bytes; first step shown ${median(opened)} ms ` +
    `after opening; "Sort" to the first step of 64 values ${median(sorted)} ms; the plot's 128 runs ` +
    `${median(plotted)} ms (medians of 5)`);
});

await browser.close();
process.exit(failed() ? 1 : 0);
