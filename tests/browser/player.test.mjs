// The step-through page of tris-explain, in headless Chromium: opened from a
// file with no request and no console error, stepped through forward and
// back with the Table and Trace regions checked against the JSON steps at
// every step, the keys, the fragment, Play, the narrow layout and the
// contrast of its text in both colour schemes. The Table, Calls and Trace
// regions and the scratch tables are checked against the JSON steps at every
// step, also for pages whose merges were done in place, made by a second
// program whose sort gets no scratch table. Prints how fast it shows its
// first step and each step after.
//   node player.test.mjs TRIS_EXPLAIN WORK_DIR [WITHOUT_SCRATCH]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { checker, launch, openPage } from './browser.mjs';
import { checkContrast, expectedStates, playerRegions, playerState } from './checks.mjs';

const [explain, workDir, withoutScratch] = process.argv.slice(2);
mkdirSync(workDir, { recursive: true });

const range = (n, f) => Array.from({ length: n }, (_, k) => f(k));
const tables = [
  ['sample', ['3', '2', '5', '1', '4']],
  ['one', ['42']],
  ['duplicates', ['2', '7', '2', '2', '7', '0', '2']],
  ['extremes', ['9223372036854775807', '-9223372036854775808', '0', '-1', '9223372036854775807',
    '-9223372036854775808']],
  ['sixty-four', range(64, (k) => String(((k * 37) % 64) - 20))],
];

const browser = await launch();
const { check, failed } = checker();

// Two pages at a time, one for each core.
const walks = [];
const kinds = [['', explain, tables, ['merge', 'insertion']]];
if (withoutScratch) {
  kinds.push([' in place', withoutScratch, tables.filter(([name]) => name !== 'one'), ['merge']]);
}
for (const [variant, program, some, sorts] of kinds) {
  for (const [name, values] of some) {
  for (const sort of sorts) {
    walks.push(() => check(`${name}, ${sort}${variant}`, async () => {
      const json = execFileSync(program, ['-f', 'json', '-s', sort, '--', ...values], { encoding: 'utf8' });
      const expected = expectedStates(json);
      const file = path.join(workDir, `${name}-${sort}${variant ? '-in-place' : ''}.html`);
      execFileSync(program, ['-f', 'html', '-s', sort, '-o', file, '--', ...values]);
      const url = pathToFileURL(file).href;
      // Without transitions, which cost the software renderer a frame or more
      // a step: the walk checks what each step shows, not how it moves.
      const { page, problems } = await openPage(browser.context, url, { media: { reducedMotion: 'reduce' } });
      const last = expected.length - 1;
      let regions = await playerRegions(page);
      const at = async (step, how) => {
        const shown = await playerState(page, regions);
        assert.deepEqual(shown.table, expected[step].table, `Table at step ${step} (${how})`);
        assert.deepEqual(shown.trace, expected[step].trace, `Trace at step ${step} (${how})`);
        assert.deepEqual(shown.calls, expected[step].calls, `Calls at step ${step} (${how})`);
        assert.deepEqual(shown.scratch, expected[step].scratch, `ag and ad at step ${step} (${how})`);
        assert.equal(shown.count, `${step} of ${last}`, `step shown (${how})`);
        assert.ok(shown.sentence.length > 0, `a sentence at step ${step}`);
      };

      await at(0, 'opened');
      const next = page.getByRole('button', { name: 'Next step' });
      const previous = page.getByRole('button', { name: 'Previous step' });
      // The first steps each way with the buttons, the rest with the keys,
      // which are real input too and do not wait for the page's frames (a
      // click does, and a page beside another gets few of them).
      for (let step = 1; step <= last; ++step) {
        if (step <= 3) await next.click();
        else await page.keyboard.press('ArrowRight');
        await at(step, 'forward');
      }
      for (let step = last - 1; step >= 0; --step) {
        if (step >= last - 3) await previous.click();
        else await page.keyboard.press('ArrowLeft');
        await at(step, 'back');
      }
      assert.deepEqual(expected[last].table, expected.sortedValues, 'the last step is the sorted table');

      if (last > 0) {
        await page.getByRole('button', { name: 'Last step' }).click();
        await at(last, 'Last step');
        await page.getByRole('button', { name: 'First step' }).click();
        await at(0, 'First step');
      }
      await page.keyboard.press('End');
      await at(last, 'End');
      await page.keyboard.press('Home');
      await at(0, 'Home');
      if (last > 0) {
        await page.getByRole('slider', { name: 'Step' }).focus();
        await page.keyboard.press('ArrowRight');
        await at(1, 'ArrowRight on the slider');
        await page.keyboard.press('ArrowLeft');
        await at(0, 'ArrowLeft on the slider');
      }

      // Space plays and pauses, wherever the focus is.
      await page.getByRole('combobox', { name: 'Speed' }).focus();
      await page.keyboard.press('Space');
      await page.getByRole('button', { name: 'Pause' }).waitFor();
      await page.keyboard.press('Space');
      await page.getByRole('button', { name: 'Play' }).waitFor();

      // Play, at the fastest speed, runs to the last step and stops.
      await page.getByRole('combobox', { name: 'Speed' }).selectOption({ label: '20 steps a second' });
      await page.keyboard.press('End');
      for (let k = 0; k < Math.min(last, 12); ++k) await page.keyboard.press('ArrowLeft');
      await page.getByRole('button', { name: 'Play' }).click();
      await page.waitForFunction((text) => document.getElementById('tris-count').textContent === text,
        `${last} of ${last}`, { timeout: 5000 + 100 * last });
      await page.getByRole('button', { name: 'Play' }).waitFor();
      await at(last, 'Play');

      // A link to one step shows it, also after a reload.
      const middle = Math.floor(last / 2);
      await page.goto(`${url}#step=${middle}`);
      regions = await playerRegions(page);
      await at(middle, 'fragment');
      await page.reload();
      regions = await playerRegions(page);
      await at(middle, 'reload');
      assert.equal(new URL(page.url()).hash, `#step=${middle}`);
      await page.keyboard.press('ArrowRight');
      await page.waitForURL(`${url}#step=${Math.min(middle + 1, last)}`);

      assert.deepEqual(problems, [], 'no console error and no request');
      await page.close();
    }));
  }
  }
}
// The longest walks, of 64 values, first, so that the two pages end together.
walks.reverse();
const worker = async () => {
  while (walks.length) await walks.shift()();
};
await Promise.all([worker(), worker()]);

// At 360 px the page itself never scrolls sideways, also with the widest
// table; every text is readable in both schemes, at every kind of step.
await check('narrow layout and contrast', async () => {
  const values = range(64, (k) => (k % 2 ? '-9223372036854775808' : '9223372036854775807'));
  for (const [sort, scheme] of [['merge', 'light'], ['merge', 'dark'], ['insertion', 'light'],
    ['insertion', 'dark']]) {
    const file = path.join(workDir, `wide-${sort}.html`);
    execFileSync(explain, ['-f', 'html', '-s', sort, '-o', file, '--', ...values]);
    const { page, problems } = await openPage(browser.context, pathToFileURL(file).href,
      { viewport: { width: 360, height: 800 } });
    await page.emulateMedia({ colorScheme: scheme, reducedMotion: 'reduce' });
    for (const step of [0, 3, 40, 200, 600, 900]) {
      await page.evaluate((n) => window.trisPlayer.go(n), step);
      const width = await page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(width <= 360, `page ${width} px wide at step ${step} (${sort})`);
      const low = await checkContrast(page);
      assert.deepEqual(low, [], `contrast below 4.5:1, ${sort}, ${scheme} scheme, step ${step}`);
    }
    // Asked for less motion, nothing moves.
    const durations = await page.evaluate(() => [...document.querySelectorAll('#tris-cells li')]
      .map((li) => getComputedStyle(li).transitionDuration));
    assert.deepEqual([...new Set(durations)], ['0s']);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

// Figures, printed rather than asserted: the first step shown after opening,
// and the time each step takes to show, for 64 values.
await check('speed figures', async () => {
  const file = path.join(workDir, 'sixty-four-merge.html');
  const times = [];
  for (let run = 0; run < 5; ++run) {
    const { page } = await openPage(browser.context, pathToFileURL(file).href);
    times.push(await page.evaluate(() => performance.getEntriesByName('tris-first-step')[0].startTime));
    await page.close();
  }
  const { page } = await openPage(browser.context, pathToFileURL(file).href);
  const steps = await page.evaluate(() => {
    const next = [...document.querySelectorAll('button')].find((b) => b.textContent === 'Next step');
    const took = [];
    while (next.getAttribute('aria-disabled') !== 'true') {
      const t0 = performance.now();
      next.click();
      document.body.getBoundingClientRect();
      took.push(performance.now() - t0);
    }
    return took.sort((a, b) => a - b);
  });
  await page.close();
  times.sort((a, b) => a - b);
  const figures = `first step shown ${times[2].toFixed(1)} ms after opening (median of 5); ` +
    `each step shown in ${steps[Math.floor(steps.length / 2)].toFixed(2)} ms (median), ` +
    `${steps[steps.length - 1].toFixed(2)} ms at most, over ${steps.length} steps of 64 values`;
  console.log(`figures: ${figures}`);
  writeFileSync(path.join(workDir, 'figures.txt'), `${figures}\n`);
});

await browser.close();
process.exit(failed() ? 1 : 0);
