// Makes the README's screenshots of the step-through page, in headless
// Chromium:
//   node docs/screenshots.mjs build/explain/tris-explain
// writes docs/step-through.png: tris-explain's page for 3 2 5 1 4, at the
// step of the last merge where its third element is written.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launch, openPage } from '../tests/browser/browser.mjs';
import { parseSteps } from '../tests/browser/checks.mjs';

const docs = path.dirname(fileURLToPath(import.meta.url));
const [explain] = process.argv.slice(2);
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
await opened.page.screenshot({ path: path.join(docs, 'step-through.png'), fullPage: true });
if (opened.problems.length) throw new Error(opened.problems.join('\n'));
await browser.close();
rmSync(work, { recursive: true, force: true });
console.log(`docs/step-through.png: step ${step}`);
