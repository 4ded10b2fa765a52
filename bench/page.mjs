// How fast the pages answer, in headless Chromium, for a table of 64
// values: printed, never asserted (the machine's speed is not the page's).
//   node bench/page.mjs build/explain/tris-explain [build-web/web/tris-sorts.html]
// The page of tris-explain: the first step shown after opening (median of
// 5); over every step walked with ArrowRight, a step's own work (the
// player's script and the browser's style and layout) and the time from
// the key press to the next frame, median and worst; Home and End. The web
// page, if given: "Sort" of the 64 values and "Make" of 64, each to the
// first step shown, the counts of both sorts included. The goals: a step's
// work within 16 ms at worst, the others within 50 ms.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, openPage } from '../tests/browser/browser.mjs';

const [explain, webPage] = process.argv.slice(2);
if (!explain) {
  console.error('usage: node bench/page.mjs TRIS_EXPLAIN [WEB_PAGE]');
  process.exit(2);
}
const values = Array.from({ length: 64 }, (_, k) => String(((k * 37) % 64) - 20));
const work = mkdtempSync(path.join(tmpdir(), 'tris-bench-'));
const file = path.join(work, 'sixty-four.html');
execFileSync(explain, ['-f', 'html', '-o', file, '--', ...values]);
const url = pathToFileURL(file).href;

const sorted = (list) => [...list].sort((a, b) => a - b);
const median = (list) => sorted(list)[Math.floor(list.length / 2)];
const worst = (list) => Math.max(...list);
const ms = (t) => `${t.toFixed(1)} ms`;
const rows = [];

const { context, close } = await launch();
const opening = [];
for (let run = 0; run < 5; ++run) {
  const { page } = await openPage(context, url);
  opening.push(await page.evaluate(() => performance.getEntriesByName('tris-first-step')[0].startTime));
  await page.close();
}
rows.push(['tris-explain page: first step shown after opening (median of 5)', ms(median(opening))]);

const { page } = await openPage(context, url, { viewport: { width: 1280, height: 800 } });
const walk = await page.evaluate(async () => {
  const box = document.querySelector('.table-box');
  const press = (key) => box.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
  const frame = () => new Promise((done) => requestAnimationFrame(() => done()));
  const player = window.trisPlayer;
  const last = player.lastStep();
  const toFrame = [];
  const own = [];
  for (let k = 0; k < last; ++k) {
    const t0 = performance.now();
    press('ArrowRight');
    await frame();
    toFrame.push(performance.now() - t0);
  }
  player.go(0);
  document.body.getBoundingClientRect();
  for (let k = 0; k < last; ++k) {
    const t0 = performance.now();
    press('ArrowRight');
    document.body.getBoundingClientRect();
    own.push(performance.now() - t0);
  }
  const jumps = {};
  for (const key of ['Home', 'End', 'Home', 'End', 'Home', 'End']) {
    const t0 = performance.now();
    press(key);
    document.body.getBoundingClientRect();
    (jumps[key] ??= []).push(performance.now() - t0);
  }
  return { toFrame, own, jumps, last };
});
rows.push([`a step's own work, over the ${walk.last} steps (median, worst)`, `${ms(median(walk.own))}, ${ms(worst(walk.own))}`]);
rows.push(['key press to the next frame (median, worst)', `${ms(median(walk.toFrame))}, ${ms(worst(walk.toFrame))}`]);
rows.push(['Home, to the first step laid out (median of 3)', ms(median(walk.jumps.Home))]);
rows.push(['End, to the last step laid out (median of 3)', ms(median(walk.jumps.End))]);
await page.close();

if (webPage) {
  const web = await openPage(context, pathToFileURL(webPage).href, { viewport: { width: 1280, height: 800 } });
  await web.page.waitForFunction(() => performance.getEntriesByName('tris-plotted').length > 0);
  const timed = await web.page.evaluate(async (text) => {
    const field = document.getElementById('tris-values');
    const times = { sort: [], make: [] };
    for (let run = 0; run < 5; ++run) {
      field.value = text;
      let t0 = performance.now();
      document.getElementById('tris-sort').click();
      document.body.getBoundingClientRect();
      times.sort.push(performance.now() - t0);
      document.getElementById('tris-how-many').value = '64';
      t0 = performance.now();
      document.getElementById('tris-make').click();
      document.body.getBoundingClientRect();
      times.make.push(performance.now() - t0);
    }
    return times;
  }, values.join(' '));
  rows.push(['web page: "Sort" of 64 values, to the first step laid out (median of 5)', ms(median(timed.sort))]);
  rows.push(['web page: "Make" of 64, its plot redrawn too (median of 5)', ms(median(timed.make))]);
  if (web.problems.length) throw new Error(web.problems.join('\n'));
}
await close();
rmSync(work, { recursive: true, force: true });

const width = Math.max(...rows.map(([what]) => what.length));
for (const [what, figure] of rows) console.log(`${what.padEnd(width)}  ${figure}`);
