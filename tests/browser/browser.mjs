// Headless Chromium through playwright-core, for the browser tests and the
// screenshots: the Chromium on PATH (or TRIS_CHROMIUM), never a download.
// What is missing makes the caller skip, with status 77 and a line naming it,
// or fail when TRIS_CI is set, so that CI never passes by skipping.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

export const SKIP = 77;

export function missing(what) {
  const required = Boolean(process.env.TRIS_CI);
  console.error(`${required ? 'FAIL' : 'SKIP'}: ${what}`);
  process.exit(required ? 1 : SKIP);
}

function findChromium() {
  if (process.env.TRIS_CHROMIUM) return process.env.TRIS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  return null;
}

// Starts the browser, with the options of its context (locale: the
// language it prefers); returns it with a function that closes it and
// removes its profile.
export async function launch(options = {}) {
  let chromium;
  try {
    ({ chromium } = await import('playwright-core'));
  } catch {
    missing('playwright-core is not installed (npm ci in the source folder)');
  }
  const executablePath = findChromium();
  if (!executablePath) missing('chromium is not on PATH (Debian: apt-get install chromium)');
  const profile = mkdtempSync(path.join(tmpdir(), 'tris-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    ...options,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens url in a new page that records every console error, page error and
// request other than the page itself, in problems; options.init, [script,
// arg], runs in the page before its own scripts.
export async function openPage(context, url, options = {}) {
  const page = await context.newPage();
  if (options.viewport) await page.setViewportSize(options.viewport);
  if (options.media) await page.emulateMedia(options.media);
  if (options.init) await page.addInitScript(...options.init);
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') problems.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('request', (r) => {
    if (r.url().split('#')[0] !== url.split('#')[0]) problems.push(`request: ${r.url()}`);
  });
  await page.goto(url);
  return { page, problems };
}

// Runs named checks one after the other or side by side, printing each one's
// outcome and time; failed() tells whether any failed.
export function checker() {
  let failures = 0;
  const check = async (name, body) => {
    const started = Date.now();
    try {
      await body();
      console.log(`ok: ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      ++failures;
      console.log(`FAILED: ${name}\n${error.stack}`);
    }
  };
  return { check, failed: () => failures !== 0 };
}

// The accessibility rules axe-core (from npm, pinned in the lock file) finds
// broken on the page as it stands: their ids and the elements at fault.
let axeSource = null;
export async function checkAccessibility(page) {
  if (axeSource === null) {
    const { createRequire } = await import('node:module');
    const { readFileSync } = await import('node:fs');
    try {
      axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
    } catch {
      missing('axe-core is not installed (npm ci in the source folder)');
    }
  }
  // Run from the test's side, where the page's policy on scripts does not
  // reach.
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}
