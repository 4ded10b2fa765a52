// How fast the web page grades a class's answer codes, in headless
// Chromium: 200 codes of a Test of ten pasted into "Class results", from
// "Grade" to the table drawn (median of 5), for a set whose learners share
// their tables and for one of each learner's own tables, which the page
// makes and runs again for each learner. Printed, never asserted. The
// goal: within one second.
//   node --harmony-json-parse-with-source bench/codes.mjs build/explain/tris-explain build-web/web/tris-sorts.html \
//     build-web/web/listing.js build-web/web/tris-web.js
import { pathToFileURL } from 'node:url';
import { launch, openPage } from '../tests/browser/browser.mjs';
import { native, wasmRuns } from '../tests/player/answers.mjs';
import { load } from '../tests/scripts.mjs';

const [explain, webPage, listing, wasm] = process.argv.slice(2);
if (!explain || !webPage || !listing || !wasm) {
  console.error('usage: node --harmony-json-parse-with-source bench/codes.mjs TRIS_EXPLAIN WEB_PAGE LISTING_JS TRIS_WEB_JS');
  process.exit(2);
}
const C = load('player/class/answercode.js');
const X = load('player/exercises/exercises.js');
const { source, answerOf, wrongOf } = native(explain, listing);
// The questions made by the page's own module, the quicker; their answers
// from the native steps.
Object.assign(source, await wasmRuns(wasm));

// 200 learners' codes of a mixed Test: some answers right, some wrong.
const classCodes = (set) => Array.from({ length: 200 }, (_, n) => {
  const name = `Learner ${String(n + 1).padStart(3, '0')}`;
  const questions = X.testSet(set.kind, set.own ? C.ownSeed(set.seed, name) : set.seed, source);
  return C.write(set, name, questions.map((ex, k) => C.answerOf(ex, (n + k) % 3 ? answerOf(ex) : wrongOf(ex) ?? answerOf(ex))));
});
const sets = [['200 codes, the tables shared', { kind: 'mixed', mode: 'test', seed: 2718 }],
  ['200 codes, each learner\'s own tables', { kind: 'mixed', mode: 'test', seed: 2718, own: true }]];

const sorted = (list) => [...list].sort((a, b) => a - b);
const median = (list) => sorted(list)[Math.floor(list.length / 2)];
const rows = [];
const { context, close } = await launch();
for (const [what, set] of sets) {
  const text = classCodes(set).join('\n');
  const times = [];
  for (let run = 0; run < 5; ++run) {
    // A fresh page each time: nothing made for one run helps the next.
    const { page, problems } = await openPage(context, pathToFileURL(webPage).href, { viewport: { width: 1280, height: 800 } });
    await page.waitForFunction(() => performance.getEntriesByName('tris-plotted').length > 0);
    times.push(await page.evaluate(async (codes) => {
      document.getElementById('tris-results-open').click();
      document.getElementById('tris-results-paste').value = codes;
      const rows = document.getElementById('tris-results-table').tBodies[0];
      const t0 = performance.now();
      document.getElementById('tris-results-form').requestSubmit();
      while (rows.children.length < 200) await new Promise((resume) => setTimeout(resume));
      document.body.getBoundingClientRect();
      await new Promise((resume) => requestAnimationFrame(() => resume()));
      return performance.now() - t0;
    }, text));
    if (problems.length) throw new Error(problems.join('\n'));
    await page.close();
  }
  rows.push([`${what}: "Grade" to the table drawn (median of 5)`, `${median(times).toFixed(0)} ms`]);
}
await close();
const width = Math.max(...rows.map(([what]) => what.length));
for (const [what, figure] of rows) console.log(`${what.padEnd(width)}  ${figure}`);
