// The step-through page of tris-explain, in headless Chromium: opened from a
// file with no request and no console error, stepped through forward and
// back with the Table and Trace regions checked against the JSON steps at
// every step, the keys, the fragment, Play, the narrow layout and the
// contrast of its text in both colour schemes. The Table, Calls and Trace
// regions and the scratch tables are checked against the JSON steps at every
// step, also for pages whose merges were done in place, made by a second
// program whose sort gets no scratch table. How fast it answers is
// bench/page.mjs's to print.
//   node player.test.mjs TRIS_EXPLAIN WORK_DIR LISTING_JS [WITHOUT_SCRATCH]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import vm from 'node:vm';
import { checkAccessibility, checker, launch, openPage } from './browser.mjs';
import { checkContrast, checkInView, expectedStates, playerRegions, playerState, shownCounts } from './checks.mjs';

const [explain, workDir, listingPath, withoutScratch] = process.argv.slice(2);
// The page's listing, a script of the build's, run as the page runs it.
const listing = vm.runInNewContext(`${readFileSync(listingPath, 'utf8')}\nTrisListing`, {});
const lineOf = (sort, key) => listing[sort].findIndex(({ keys }) => keys.includes(key));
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

// Four pages at a time, each in its own renderer.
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
        assert.deepEqual(shown.code, [lineOf(sort, expected[step].code)], `the line of code at step ${step} (${how})`);
        assert.deepEqual(shown.counts, shownCounts(sort, expected[step].counts), `Counts at step ${step} (${how})`);
        assert.equal(shown.count, `${step} of ${last}`, `step shown (${how})`);
        assert.ok(shown.sentence.length > 0, `a sentence at step ${step}`);
      };

      await at(0, 'opened');
      const next = page.getByRole('button', { name: 'Next step' });
      const previous = page.getByRole('button', { name: 'Previous step' });
      // The first steps each way with the buttons, the rest with the keys
      // from the table's box (a button keeps its keys to itself), which are
      // real input too and do not wait for the page's frames (a click does,
      // and a page beside another gets few of them).
      const box = page.getByLabel('The table and its scratch tables');
      for (let step = 1; step <= last; ++step) {
        if (step <= 3) await next.click();
        else await page.keyboard.press('ArrowRight');
        if (step === 3) await box.focus();
        await at(step, 'forward');
      }
      for (let step = last - 1; step >= 0; --step) {
        if (step >= last - 3) await previous.click();
        else await page.keyboard.press('ArrowLeft');
        if (step === last - 3) await box.focus();
        await at(step, 'back');
      }
      assert.deepEqual(expected[last].table, expected.sortedValues, 'the last step is the sorted table');
      assert.deepEqual(expected[last].counts, expected.totals, 'the counts are those of the end line');

      if (last > 0) {
        await page.getByRole('button', { name: 'Last step' }).click();
        await at(last, 'Last step');
        await page.getByRole('button', { name: 'First step' }).click();
        await at(0, 'First step');
      }
      await box.focus();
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

      // Space plays and pauses from the table's box; on a button it presses
      // the button, and on a list it is the list's.
      await box.focus();
      await page.keyboard.press('Home');
      await page.keyboard.press('Space');
      await page.getByRole('button', { name: 'Pause' }).waitFor();
      await page.keyboard.press('Space');
      await page.getByRole('button', { name: 'Play' }).waitFor();
      if (last > 0) {
        await page.keyboard.press('Home');
        await next.focus();
        await page.keyboard.press('Space');
        await at(1, 'Space on "Next step"');
        await page.keyboard.press('Enter');
        await at(Math.min(2, last), 'Enter on "Next step"');
        await page.getByRole('combobox', { name: 'Speed' }).focus();
        await page.keyboard.press('Space');
        assert.equal(await page.getByRole('button', { name: 'Pause' }).count(), 0, 'Space on a list does not play');
        await page.keyboard.press('Escape');
      }

      // Play, at the fastest speed, runs to the last step and stops.
      await page.getByRole('combobox', { name: 'Speed' }).selectOption({ label: '20 steps a second' });
      await box.focus();
      await page.keyboard.press('End');
      for (let k = 0; k < Math.min(last, 12); ++k) await page.keyboard.press('ArrowLeft');
      // Every step it shows on the way, from the one it started at.
      await page.evaluate(() => {
        const count = document.getElementById('tris-count');
        window.shownWhilePlaying = [];
        new MutationObserver(() => window.shownWhilePlaying.push(count.textContent))
          .observe(count, { childList: true, characterData: true, subtree: true });
      });
      await page.getByRole('button', { name: 'Play' }).click();
      await page.waitForFunction((text) => document.getElementById('tris-count').textContent === text,
        `${last} of ${last}`, { timeout: 5000 + 100 * last });
      await page.getByRole('button', { name: 'Play' }).waitFor();
      await at(last, 'Play');
      const shown = (await page.evaluate(() => window.shownWhilePlaying)).map((text) => Number(text.split(' ')[0]));
      const from = Math.max(0, last - 12);
      if (last > 0) {
        assert.deepEqual([...new Set(shown)], Array.from({ length: last - from }, (_, k) => from + k + 1),
          `Play from step ${from}: each step after it, in order`);
      }

      // "Step by" each call (each key, for the insertion sort): Next step and
      // Previous step go from one such step to the next, then to the end.
      const group = sort === 'merge' ? new Set(['rangeStarted', 'rangeSorted', 'mergeStarted', 'mergeDone'])
        : new Set(['keyTaken', 'keyInserted']);
      const stops = expected.flatMap((st, k) => (k > 0 && k < last && group.has(st.event) ? [k] : []));
      await page.getByRole('combobox', { name: 'Step by' }).selectOption({ label: sort === 'merge' ? 'each call' : 'each key' });
      await box.focus();
      await page.keyboard.press('Home');
      for (const stop of [...stops, last].slice(0, 40)) {
        await page.keyboard.press('ArrowRight');
        assert.equal((await playerState(page, regions)).count, `${stop} of ${last}`, 'Step by: Next step');
      }
      if (stops.length > 1 && stops.length < 40) {
        await page.keyboard.press('ArrowLeft');
        assert.equal((await playerState(page, regions)).count, `${stops[stops.length - 1]} of ${last}`, 'Step by: Previous step');
      }
      // "Step by" is kept in the link, and a reload keeps it.
      const byName = sort === 'merge' ? 'call' : 'key';
      await page.waitForURL((u) => new URLSearchParams(u.hash.slice(1)).get('by') === byName);
      await page.reload();
      regions = await playerRegions(page);
      assert.equal(await page.getByRole('combobox', { name: 'Step by' }).inputValue(), byName, 'Step by after a reload');
      // A redraw of the player (its texts in French, then in English again)
      // keeps the choice.
      await page.getByRole('combobox', { name: 'Language' }).selectOption('fr');
      await page.getByRole('combobox', { name: 'Langue' }).selectOption('en');
      assert.equal(await page.getByRole('combobox', { name: 'Step by' }).inputValue(), byName, 'Step by after a redraw');
      await page.getByRole('combobox', { name: 'Step by' }).selectOption({ label: 'every step' });
      // The URL follows once the steps come to rest.
      await box.focus();
      await page.keyboard.press('Home');
      await page.waitForURL(`${url}#step=0`);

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
// The longest walks, of 64 values, first, so that the pages end together.
walks.reverse();
const worker = async () => {
  while (walks.length) await walks.shift()();
};
await Promise.all([worker(), worker(), worker(), worker()]);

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

// Every table up to 64 values, wide and narrow: what each step names is in
// sight, the table and the controls never move, the page never scrolls
// sideways; and axe-core finds no fault at the first, a middle and the last
// step, in both colour schemes.
await check('the action in view, nothing moving, no accessibility fault', async () => {
  const sixtyFour = tables.find(([name]) => name === 'sixty-four')[1];
  const wide = range(64, (k) => (k % 2 ? '-9223372036854775808' : String(k * 1000003)));
  const views = [];
  for (const [name, values] of [['seven', ['38', '27', '43', '3', '9', '82', '10']], ['sixty-four', sixtyFour],
    ['wide', wide]]) {
    for (const sort of ['merge', 'insertion']) {
      const file = path.join(workDir, `view-${name}-${sort}.html`);
      execFileSync(explain, ['-f', 'html', '-s', sort, '-o', file, '--', ...values]);
      for (const viewport of [{ width: 1280, height: 800 }, { width: 360, height: 740 }]) {
        views.push(async () => {
          const { page, problems } = await openPage(browser.context, pathToFileURL(file).href,
            { viewport, media: { reducedMotion: 'reduce' } });
          const where = `${name}, ${sort}, ${viewport.width} px`;
          assert.deepEqual(await checkInView(page), [], where);
          const last = await page.evaluate(() => window.trisPlayer.lastStep());
          for (const scheme of ['light', 'dark']) {
            await page.emulateMedia({ colorScheme: scheme, reducedMotion: 'reduce' });
            for (const step of [0, Math.floor(last / 2), last]) {
              await page.evaluate((k) => window.trisPlayer.go(k), step);
              assert.deepEqual(await checkAccessibility(page), [], `axe-core, ${where}, ${scheme}, step ${step}`);
            }
          }
          assert.deepEqual(problems, [], where);
          await page.close();
        });
      }
    }
  }
  // Four pages at a time.
  const viewer = async () => {
    while (views.length) await views.shift()();
  };
  await Promise.all([viewer(), viewer(), viewer(), viewer()]);
});

await browser.close();
process.exit(failed() ? 1 : 0);
