// "Find the mistake" as a learner who knows the sort answers it, worked out
// from the native tris-explain alone, for the browser tests: which mistake
// the run shown is (the one whose native run has the tables the page shows
// at every step), the first step where it departs from the library's run,
// and the line of the code shown that it changed; and how an answer is
// given, by the keyboard or the pointer.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { departureOf, parseSteps, readMistakes, statesOf } from '../player/working.mjs';

export const described = readMistakes();

// The native steps of a run, parsed, once each.
export function stepsFor(explain) {
  const runs = new Map();
  return (args) => {
    const key = args.join(' ');
    if (!runs.has(key)) runs.set(key, parseSteps(execFileSync(explain, ['-f', 'json', ...args], { encoding: 'utf8' })));
    return runs.get(key);
  };
}

export const runSlider = (region) => region.getByRole('slider', { name: /^(Step of the run|Étape du déroulement)$/ });

// What the run shows at each of its steps, read from the page by setting
// its slider to each in turn: A's values, their letters, and the call
// under way.
const shownSteps = (region) => region.locator('.mistake-run').evaluate((run) => {
  const slider = run.querySelector('input[type="range"]');
  const shown = [];
  for (let k = 0; k <= Number(slider.max); ++k) {
    slider.value = String(k);
    slider.dispatchEvent(new Event('input'));
    const cells = [...run.querySelector('.mistake-rows .mistake-cells').children];
    shown.push({ values: cells.map((li) => li.firstChild.textContent),
      letters: cells.map((li) => li.querySelector('sub')?.textContent ?? null),
      call: run.querySelector('.mistake-rows .mistake-call').textContent });
  }
  slider.value = '0';
  slider.dispatchEvent(new Event('input'));
  return shown;
});

// The same of a mistake's run, from its native steps: the values as they
// give them, the letters and the call as worked out here (the letters only
// where the tables worked out are the run's at every step: a run that
// copies from elsewhere has no letters to follow).
function stepsOfRun(run, values) {
  const states = statesOf(run, values);
  const tables = states.map((state, k) => (k === 0 ? values : run[k].values));
  const followed = states.every((state, k) => state.table.join(' ') === tables[k].join(' '));
  return states.map((state, k) => ({ values: tables[k], letters: followed ? state.tags : null, call: state.calls.at(-1) }));
}
const sameStep = (page, ours) => page.values.join(' ') === ours.values.join(' ') && page.call === ours.call
  && (ours.letters === null || JSON.stringify(page.letters) === JSON.stringify(ours.letters));

// The answer to the question shown in region, on the table values of sort:
// {name, step, line, lines, code}, line the first changed line's number,
// lines all of them, code the texts of the lines shown.
export async function findAnswer(region, steps, values, sort) {
  const shown = await shownSteps(region);
  const code = await region.locator('.mistake-code .code-line code').allTextContents();
  // Two mistakes may run alike on a table: the code shown tells them apart,
  // by the lines each puts in place of the listing's, in their order (a
  // mistake may only reorder lines), and the listing's lines gone.
  const within = (lines) => code.some((_, k) => lines.every((line, j) => code[k + j] === line));
  const matches = described.filter((m) => m.sort === sort && within(m.new) && !within(m.old)).filter((m) => {
    const ours = stepsOfRun(steps(['--mistake', m.name, '--', ...values]), values);
    return ours.length === shown.length && ours.every((step, k) => sameStep(shown[k], step));
  });
  assert.equal(matches.length, 1, `the run shown is one mistake's: ${matches.map((m) => m.name)}`);
  const [m] = matches;
  const step = departureOf(steps(['-s', sort, '--', ...values]), steps(['--mistake', m.name, '--', ...values]), values);
  const changed = m.new.filter((line, k) => line !== m.old[k]);
  const lines = changed.map((text) => code.indexOf(text) + 1);
  assert.ok(lines.every((l) => l > 0), `${m.name}: its lines among the code shown`);
  return { name: m.name, step, line: lines[0], lines, code };
}

// Gives "STEP LINE" by the keyboard: the slider moved with the arrow keys,
// the line reached with the arrow keys in the group of lines, and Enter.
export async function giveByKeyboard(page, region, step, line) {
  const slider = runSlider(region);
  await slider.focus();
  await page.keyboard.press('Home');
  for (let k = 0; k < step; ++k) await page.keyboard.press('ArrowRight');
  const radios = region.locator('.mistake-code input[type="radio"]');
  const values = await radios.evaluateAll((inputs) => inputs.map((i) => Number(i.value)));
  await radios.first().focus();
  await page.keyboard.press('Space');
  for (let k = 0; k < values.indexOf(line); ++k) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
}

// Gives "STEP LINE" by the pointer: the run's buttons clicked from its
// first step, the line's label clicked, and Check.
export async function giveByPointer(region, step, line) {
  const next = region.getByRole('button', { name: /^(Next step of the run|Étape suivante du déroulement)$/ });
  const previous = region.getByRole('button', { name: /^(Previous step of the run|Étape précédente du déroulement)$/ });
  let at = Number(await runSlider(region).inputValue());
  for (; at > step; --at) await previous.click();
  for (; at < step; ++at) await next.click();
  await region.locator('.mistake-code label').filter({ has: region.page().locator(`.number:text-is("${line}")`) }).click();
  await region.getByRole('button', { name: /^(Check|Vérifier)$/ }).click();
}
