// The exercises fair and the player steady, readable and heard, in headless
// Chromium, on the web page or on pages of tris-explain's: which sort asked
// only on bars that tell the sorts apart, the bar just written marked, both
// read from the page and compared with a working of the JSON steps; the
// calls' numbers whole; a Test of questions that differ; the question, its
// answer and its verdict kept in another language; the review showing each
// question as it was asked; the forms the page writes accepted as answers;
// A still at 64 values while what a step names is in sight, letters beside
// digits, code lines whole; a cell's name as a screen reader says it, the
// rows' lists named; the arrows from every control of the player's bar that
// is not a field or a slider; the Overview's note true in both schemes; the
// verdict of a prediction in the window on a phone in French; printed, the
// letters and a finished Test.
//   node fair.test.mjs web PAGE NATIVE_TRIS_EXPLAIN WORKDIR
//   node fair.test.mjs explain NATIVE_TRIS_EXPLAIN WORKDIR
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { checker, launch, missing, openPage } from './browser.mjs';
import { lettersOf, parseSteps, statesOf, workingOf } from '../player/working.mjs';

const [which, ...rest] = process.argv.slice(2);
const web = which === 'web';
const [pagePath, explain, workdir] = web ? rest : [null, ...rest];
if (!existsSync(explain)) missing(`the native tris-explain (${explain}) is needed`);
mkdirSync(workdir, { recursive: true });

const jsonOf = (values, sort) => execFileSync(explain, ['-f', 'json', '-s', sort, '--', ...values], { encoding: 'utf8' })
  .trim().split('\n').map((line) => JSON.parse(line));
const working = (values, sort) => workingOf(values, jsonOf(values, sort));
// The element each write wrote, from the JSON steps: -1 for the table given.
const writtenOf = (values, sort) => [-1, ...jsonOf(values, sort).flatMap((e) =>
  ({ elementMerged: [e.i], keyMoved: [e.j + 1], keyStored: [e.to] })[e.event] ?? [])];
const range = (n, f) => Array.from({ length: n }, (_, k) => f(k));

function explainPage(values, sort) {
  const file = path.join(workdir, `${sort}-${values.length}-${values.slice(0, 3).join('_')}.html`);
  execFileSync(explain, ['-f', 'html', '-s', sort, '-o', file, '--', ...values]);
  return pathToFileURL(file).href;
}
// The page for values by sort: the web page with them in its link, or
// tris-explain's.
const pageFor = (values, sort, hash = '') => (web
  ? `${pathToFileURL(pagePath).href}#sort=${sort}&values=${values.join(',')}&step=0${hash}` : explainPage(values, sort) + (hash ? `#${hash.slice(1)}` : ''));

const { check, failed } = checker();
const browser = await launch({ locale: 'en-GB' });
const opened = [];
async function open(url, options = {}, context = browser.context) {
  const p = await openPage(context, url, { media: { reducedMotion: 'reduce' }, ...options });
  opened.push(p);
  await p.page.waitForFunction(() => window.trisPlayer && window.trisPlayer.replay
    && document.querySelector('#tris-exercise').childElementCount > 0);
  return p.page;
}

const region = (page) => page.locator('#tris-exercises');
// What the question shown holds, read from the page.
const shownOf = (page) => region(page).evaluate((r) => {
  const valueOf = (li) => [...li.childNodes].find((n) => n.nodeType === Node.TEXT_NODE).textContent;
  const form = r.querySelector('#tris-exercise form');
  const table = form?.querySelector('.exercise-table');
  return form && {
    ask: form.querySelector('.ask').textContent,
    values: table ? [...table.children].map(valueOf) : [],
    tags: table ? [...table.children].map((li) => li.querySelector('sub')?.textContent ?? null) : [],
    choices: [...form.querySelectorAll('.choice label')].map((l) => l.textContent),
    calls: [...form.querySelectorAll('.so-far li')].map((li) => li.textContent),
    answer: form.querySelector('input[type="text"]')?.value ?? form.querySelector('input:checked')?.value ?? '',
    verdict: [...form.querySelectorAll('.verdict p')].map((p) => p.textContent),
    alert: form.querySelector('.alert').textContent,
    position: document.getElementById('tris-exercise-position').textContent,
    note: r.querySelector('#tris-exercise > .note')?.textContent ?? '',
  };
});
// The bars of a question of which sort, at each write: their values and the
// one marked as just written (-1 for none).
async function framesOf(scope) {
  const slider = scope.locator('.replay-bars input[type="range"]');
  const last = Number(await slider.getAttribute('max'));
  const frames = [];
  for (let k = 0; k <= last; ++k) {
    await slider.fill(String(k));
    frames.push(await scope.locator('.bars').evaluate((bars) => {
      const li = [...bars.children];
      return { values: li.map((b) => b.dataset.value), written: li.findIndex((b) => b.classList.contains('written')) };
    }));
  }
  return frames;
}
// The tables the bars pass through, writes that change nothing left out.
const seen = (tables) => tables.map((t) => t.join(' ')).filter((t, k, all) => k === 0 || t !== all[k - 1]).join('|');

async function choose(page, kind, mode = 'training') {
  await page.locator('#tris-exercise-kind').selectOption(kind);
  await page.locator('#tris-exercise-mode').selectOption(mode);
}
// given: {choice} or {text}; or null for a question of a kind not worked
// out here, answered anyhow: the first of each choice, 1 in each field.
async function answer(page, given) {
  const form = region(page).locator('#tris-exercise form');
  if (given === null) {
    await form.evaluate((f) => {
      for (const set of f.querySelectorAll('fieldset')) set.querySelector('input[type="radio"]')?.click();
      for (const input of f.querySelectorAll('input[type="text"]')) input.value = '1';
    });
  } else if (given.choice !== undefined) await form.getByRole('radio', { name: given.choice, exact: true }).check();
  else await form.getByRole('textbox').fill(given.text);
  await form.getByRole('button', { name: /^(Check|Vérifier)$/ }).click();
}

// The right answer to the question shown, worked out here from what it
// shows, in the forms the page writes: a count with its sign, the equal
// values as the question names them (5c 5b 5a).
function rightTo(shown) {
  const sort = /merge/.test(shown.ask) ? 'merge' : 'insertion';
  if (/just after merge (\d+)/.test(shown.ask)) {
    return { text: working(shown.values, 'merge').afterMergesNamed[Number(shown.ask.match(/after merge (\d+)/)[1]) - 1].join(' ') };
  }
  if (/How many comparisons/.test(shown.ask)) return { text: `+${working(shown.values, sort).counts.comparisons}` };
  if (/Which call comes next/.test(shown.ask)) return { choice: working(shown.values, 'merge').calls[shown.calls.length] };
  if (/copies of (\S+) stand/.test(shown.ask)) {
    const value = shown.ask.match(/copies of (\S+) stand/)[1];
    return { text: working(shown.values, sort).final.filter(([v]) => v === value).map(([v, tag]) => `${v}${tag}`).join(' ') };
  }
  if (/fewest times/.test(shown.ask)) {
    const moves = shown.choices.map((c) => working(c.replace(/^Table \d+: /, '').split(' '), 'insertion').counts.moves);
    return { choice: shown.choices[moves.indexOf(Math.min(...moves))] };
  }
  return null;
}

if (web) {
  await check('which sort: bars that tell the sorts apart, the bar just written marked, as the JSON steps have them', async () => {
    const page = await open(pageFor(['3', '1', '2'], 'merge', '&exercise=whichSort&mode=training&set=251'));
    for (let q = 0; q < 6; ++q) {
      const shown = await shownOf(page);
      const frames = await framesOf(region(page).locator('#tris-exercise'));
      const matches = ['merge', 'insertion'].filter((sort) =>
        JSON.stringify(working(shown.values, sort).frames) === JSON.stringify(frames.map((f) => f.values)));
      assert.equal(matches.length, 1, `question ${q + 1}, ${shown.values}: the bars are one sort's`);
      const [sort] = matches;
      assert.deepEqual(frames.map((f) => f.written), writtenOf(shown.values, sort), `${shown.values}: the bar written marked`);
      const other = sort === 'merge' ? 'insertion' : 'merge';
      assert.notEqual(seen(frames.map((f) => f.values)), seen(working(shown.values, other).frames), `${shown.values}: told apart`);
      // The mark stands out: another colour than the other bars'.
      const colours = await region(page).locator('.bars li').evaluateAll((li) => li.map((b) => getComputedStyle(b).backgroundColor));
      if (frames.at(-1).written >= 0) {
        assert.equal(new Set(colours).size, 2, 'the bar written in a colour of its own');
      }
      // The sorts' names in the text's font, not the code's.
      const fonts = await region(page).locator('.choice label').evaluateAll((l) => l.map((e) => getComputedStyle(e).fontFamily));
      assert.ok(fonts.every((f) => !/mono/i.test(f)), `the choices' font: ${fonts}`);
      await answer(page, { choice: sort === 'merge' ? 'merge sort' : 'insertion sort' });
      assert.equal((await shownOf(page)).verdict[0], 'Right.');
      await region(page).getByRole('button', { name: 'Next question' }).click();
    }
  });

  await check('the calls so far: their numbers whole, at both widths', async () => {
    for (const width of [1280, 360]) {
      const page = await open(pageFor(['3', '1', '2'], 'merge', '&exercise=nextCall&mode=training&set=808'),
        { viewport: { width, height: 800 } });
      let shown = await shownOf(page);
      for (let guard = 0; shown.calls.length < 10 && guard < 60; ++guard) {
        await answer(page, { choice: shown.choices[0] });
        await region(page).getByRole('button', { name: 'Next question' }).click();
        shown = await shownOf(page);
      }
      assert.ok(shown.calls.length >= 10, `${shown.calls.length} calls so far`);
      assert.deepEqual(shown.calls, working(shown.values, 'merge').calls.slice(0, shown.calls.length));
      // The room left of each line holds its number and its dot, in the
      // list's own font, inside the region.
      const cut = await region(page).locator('.so-far ol').evaluate((ol) => {
        const probe = document.createElement('span');
        probe.style.font = getComputedStyle(ol).font;
        probe.style.position = 'absolute';
        document.body.append(probe);
        const cuts = [...ol.children].flatMap((li, k) => {
          probe.textContent = `${k + 1}. `;
          const room = li.getBoundingClientRect().left - ol.getBoundingClientRect().left;
          return room < probe.getBoundingClientRect().width ? [`${k + 1}: ${room} < ${probe.getBoundingClientRect().width}`] : [];
        });
        probe.remove();
        return cuts;
      });
      assert.deepEqual(cut, [], `at ${width} px`);
    }
  });
}

await check('another language keeps the question, its answer and its verdict; the set goes on', async () => {
  const values = ['5', '3', '5', '1', '3', '8', '5'];
  const page = await open(pageFor(values, 'merge', '&exercise=comparisons&mode=training&set=79'));
  const language = page.getByRole('combobox', { name: /^(Language|Langue)$/ });
  // Typed, refused, then the language switched: the answer and the refusal stay.
  await answer(page, { text: 'twelve' });
  await language.selectOption('fr');
  let shown = await shownOf(page);
  assert.equal(shown.answer, 'twelve');
  assert.equal(shown.alert, 'Un nombre entier, s’il vous plaît, pas «\u202ftwelve\u202f». Cette réponse n’est pas comptée.');
  // Answered, then switched back: the verdict stays, in English, and the
  // set goes on.
  const right = rightTo({ ...shown, ask: (await language.selectOption('en'), (await shownOf(page)).ask) });
  await answer(page, right);
  const answered = await shownOf(page);
  assert.equal(answered.verdict[0], 'Right.');
  await language.selectOption('fr');
  shown = await shownOf(page);
  assert.equal(shown.answer, right.text);
  assert.deepEqual(shown.verdict.slice(0, 2), ['Bonne réponse.', `La bonne réponse\u202f: ${right.text.slice(1)}.`]);
  assert.match(shown.position, /^Question n°\s1$/);
  assert.ok(await region(page).getByRole('textbox', { name: 'Votre réponse' }).isDisabled(), 'answered once');
  assert.equal(await page.locator('#tris-exercise-score').textContent(), '1 bonne réponse sur 1');
  await region(page).getByRole('button', { name: 'Question suivante' }).click();
  shown = await shownOf(page);
  assert.deepEqual([shown.answer, shown.verdict], ['', []]);
  await answer(page, { text: '1' });
  assert.equal((await shownOf(page)).verdict.length > 0, true, 'Vérifier grades');
  assert.equal(await page.locator('#tris-exercise-score').textContent(), '1 bonne réponse sur 2');
});

await check("a Test: questions that differ, as many as the table gives, said; the review as each was asked; printed", async () => {
  const values = ['5', '3', '5', '1', '3', '8', '5'];
  const targets = web ? [[values, 'merge', 'mixed', 10]]
    : [[values, 'insertion', 'mixed', 2], [['4', '2', '3'], 'insertion', 'comparisons', 1], [values, 'merge', 'mixed', 10]];
  for (const [table, sort, kind, length] of targets) {
    const page = await open(pageFor(table, sort, `&exercise=${kind}&mode=test&set=53`));
    const asked = [];
    for (let k = 0; k < length; ++k) {
      const shown = await shownOf(page);
      assert.ok(shown, `${sort} ${table}: question ${k + 1} shown`);
      assert.equal(shown.position, `Question ${k + 1} of ${length}`, `${sort} ${table}`);
      if (length < 10) assert.match(shown.note, new RegExp(`^This page’s table gives only ${length === 1 ? 'one question' : `${length} questions that differ`}, so the Test has ${length === 1 ? 'one' : length}\\.$`));
      else assert.equal(shown.note, '');
      const frames = shown.ask.startsWith('The bars') ? await framesOf(region(page).locator('#tris-exercise')) : null;
      const given = rightTo(shown);
      asked.push({ ...shown, frames, given });
      await answer(page, given);
    }
    // Every question differs from the others, by its words, its table,
    // its calls, its choices or its answer.
    const what = asked.map((q) => JSON.stringify([q.ask, q.values, q.calls, q.choices, q.given]));
    assert.equal(new Set(what).size, length, `${sort} ${table}: questions that differ`);
    const score = await page.locator('#tris-exercise-score').textContent();
    const rights = asked.filter((q) => rightTo(q) !== null).length;
    assert.match(score, /^Test over: \d+ right of \d+\.$/);
    assert.ok(Number(score.match(/(\d+) right/)[1]) >= rights, `${score}: the forms the page writes are right`);
    // The review: each question with its table and letters, its calls, its
    // bars, its choices, as asked.
    const review = await page.locator('#tris-exercise-review > ol > li').evaluateAll((items) => items.map((li) => {
      const valueOf = (e) => [...e.childNodes].find((n) => n.nodeType === Node.TEXT_NODE).textContent;
      const table = li.querySelector('.exercise-table');
      return {
        ask: li.querySelector('.ask').textContent,
        values: table ? [...table.children].map(valueOf) : [],
        tags: table ? [...table.children].map((e) => e.querySelector('sub')?.textContent ?? null) : [],
        calls: [...li.querySelectorAll('.so-far li')].map((e) => e.textContent),
        choices: [...li.querySelectorAll('.review-choices li')].map((e) => e.textContent),
        bars: li.querySelectorAll('.bars').length,
        verdict: li.querySelector('.verdict p').textContent,
      };
    }));
    assert.equal(review.length, length);
    for (const [k, q] of asked.entries()) {
      const r = review[k];
      assert.deepEqual([r.ask, r.values, r.tags, r.calls, r.choices], [q.ask, q.values, q.tags, q.calls, q.choices], `review ${k + 1}`);
      if (q.values.length) assert.deepEqual(r.tags, lettersOf(q.values), `review ${k + 1}: the letters`);
      if (/fewest/.test(q.ask)) assert.deepEqual([r.values, r.choices.length], [[], 4], 'the four tables, none as the question’s');
      assert.equal(r.bars, q.frames ? 1 : 0, `review ${k + 1}: the bars`);
      if (rightTo(q)) assert.equal(r.verdict, 'Right.', `review ${k + 1}: ${JSON.stringify(q.given)}`);
    }
    if (web || sort === 'merge') {
      const bars = asked.findIndex((q) => q.frames);
      if (bars >= 0) {
        const frames = await framesOf(page.locator('#tris-exercise-review > ol > li').nth(bars));
        assert.deepEqual(frames, asked[bars].frames, 'the review’s bars, write by write');
      }
      // Printed: the score and the review, under the handout; no control.
      await page.emulateMedia({ media: 'print' });
      const printed = await page.evaluate(() => ({
        score: document.getElementById('tris-exercise-score').checkVisibility() && document.getElementById('tris-exercise-score').textContent,
        review: [...document.querySelectorAll('#tris-exercise-review > ol > li')].filter((li) => li.checkVisibility()).length,
        tables: [...document.querySelectorAll('#tris-exercise-review .exercise-table')].filter((t) => t.checkVisibility()).length,
        controls: [...document.querySelectorAll('button, select, input')].filter((e) => e.checkVisibility()).map((e) => e.outerHTML),
      }));
      assert.deepEqual(printed, { score, review: length, tables: asked.filter((q) => q.values.length).length, controls: [] });
      await page.emulateMedia({ media: 'screen' });
    }
  }
});

await check('answers: a count with its sign, equal values as the page names them; the French fewest moves asks for moves', async () => {
  const values = ['13', '4', '13', '2', '13'];
  const page = await open(pageFor(values, 'insertion', '&exercise=equalEnd&mode=training&set=5'));
  const kinds = await page.locator('#tris-exercise-kind option').evaluateAll((o) => o.map((e) => e.value));
  for (const kind of ['comparisons', 'equalEnd']) {
    await choose(page, kind);
    const shown = await shownOf(page);
    const right = rightTo(shown);
    if (kind === 'equalEnd') {
      // The question names the copies as 13a 13b 13c; typed so, refused with none.
      const named = shown.ask.match(/order (.+)\. In what/)[1];
      assert.match(named, /^(\d+[a-z]+ )+\d+[a-z]+$/);
      assert.match(right.text, /^(\d+[a-z]+ )+\d+[a-z]+$/);
    }
    await answer(page, right);
    const after = await shownOf(page);
    assert.equal(after.alert, '', `${kind}: "${right.text}" read`);
    assert.equal(after.verdict[0], 'Right.', `${kind}: "${right.text}"`);
  }
  if (kinds.includes('leastMoves')) {
    await choose(page, 'leastMoves');
    await page.getByRole('combobox', { name: 'Language' }).selectOption('fr');
    assert.equal((await shownOf(page)).ask, 'Sur lequel de ces quatre tableaux le tri par insertion fait-il le moins de déplacements\u202f?');
    await page.getByRole('combobox', { name: 'Langue' }).selectOption('en');
  }
});

// The player. sixtyFour has many equal values, as the page's own examples
// of 64 values have.
const sixtyFour = range(64, (k) => String((k * 37) % 50));

await check('at 64 values: A still while what a step names is in sight, letters beside the digits, code lines whole', async () => {
  // The four walks side by side, each its own page.
  await Promise.all([1280, 360].flatMap((width) => ['merge', 'insertion'].map(async (sort) => {
    {
      const page = await open(pageFor(sixtyFour, sort), { viewport: { width, height: 800 } });
      const found = await page.evaluate(() => {
        const player = window.trisPlayer;
        const scrollers = [...document.querySelectorAll('#tris-player .row-scroll')];
        const problems = [];
        // The cells and boxes a step names, as the screen test has them.
        const named = () => [...document.querySelectorAll(
          '.cells li.written, .cells li.compared, .cells li.next, .box.head, .box.head-asked, .box.taken, #tris-key .box.key')]
          .filter((c) => c.getClientRects().length);
        const inSight = (cell) => {
          const r = cell.getBoundingClientRect();
          const row = cell.closest('.row-scroll').getBoundingClientRect();
          return r.left >= row.left - 0.5 && r.right <= row.right + 0.5;
        };
        const lefts = [];
        for (let k = 0; k <= player.lastStep(); ++k) {
          const before = scrollers.map((e) => e.scrollLeft);
          player.go(k);
          const after = scrollers.map((e) => e.scrollLeft);
          // A scrolled at a step that names cells of A alone, every one in
          // sight as the rows stood: a jump.
          const alone = named().length && named().every((c) => c.closest('#tris-cells'));
          if (after[0] !== before[0] && alone) {
            scrollers.forEach((e, j) => { e.scrollLeft = before[j]; });
            if (named().every(inSight)) problems.push(`step ${k}: the rows moved from ${before} to ${after}`);
            scrollers.forEach((e, j) => { e.scrollLeft = after[j]; });
          }
          lefts.push(after[0]);
          if (named().some((c) => !inSight(c))) problems.push(`step ${k}: a cell it names out of sight`);
          if (problems.length > 3) break;
        }
        // Sideways and back on neighbouring steps.
        const back = lefts.filter((l, k) => k >= 2 && l === lefts[k - 2] && l !== lefts[k - 1]).length;
        if (back) problems.push(`${back} steps moved A one way and back`);
        // Each letter clear of its digits, in every cell and box.
        for (const e of document.querySelectorAll('#tris-cells li, .box:not([hidden])')) {
          const sub = e.querySelector('sub');
          if (!sub) continue;
          if (e.firstChild.getBoundingClientRect().right > sub.getBoundingClientRect().left + 0.5) {
            problems.push(`${e.dataset.index}: the letter over the digits`);
          }
        }
        // Each line of code whole, inside its box.
        const code = document.getElementById('tris-code-scroller').getBoundingClientRect();
        for (const li of document.querySelectorAll('#tris-code li')) {
          const range = document.createRange();
          range.selectNodeContents(li);
          if ([...range.getClientRects()].some((r) => r.right > code.right + 0.5)) problems.push(`code cut: ${li.textContent}`);
        }
        return problems;
      });
      assert.deepEqual(found, [], `${sort} at ${width} px`);
    }
  })));
});

await check('heard: each cell named with its index, the rows named; the arrows from the switches and the settings', async () => {
  const values = ['3', '1', '3', '2'];
  const page = await open(pageFor(values, 'merge'));
  const table = page.getByRole('list', { name: 'Table A' });
  await page.evaluate(() => window.trisPlayer.go(1));
  // The range at work of step 1, sousTriFusion(A, 0, 4): every cell; then
  // at the step after the first merge's first write, the cell written.
  const events = jsonOf(values, 'merge');
  assert.deepEqual(events[1], { event: 'rangeStarted', first: 0, size: 4 });
  const tags = lettersOf(values);
  // What the accessibility tree gives a screen reader, each cell in one piece.
  const snapshot = await table.ariaSnapshot();
  assert.deepEqual(snapshot.split('\n').slice(1).map((l) => l.trim()),
    values.map((v, k) => `- listitem: A[${k}] = ${v}${tags[k] ?? ''}, the range at work`));
  // At the merge's first write, its scratch rows in use, named.
  await page.evaluate((k) => window.trisPlayer.go(k), events.findIndex((e) => e.event === 'elementMerged'));
  for (const name of ['Scratch table ag', 'Scratch table ad']) assert.equal(await page.getByRole('list', { name }).count(), 1, name);
  // Each control of the bar that is not a field or a slider: the arrows step.
  const count = () => page.locator('#tris-count').textContent();
  for (const control of [page.getByRole('switch', { name: 'Predict' }), page.getByRole('switch', { name: 'Sound' }),
    page.getByRole('combobox', { name: 'Speed' }), page.getByRole('combobox', { name: 'Step by' }),
    page.getByRole('button', { name: 'Next step' })]) {
    await page.evaluate(() => window.trisPlayer.go(3));
    await control.focus();
    const value = await control.evaluate((e) => (e.type === 'checkbox' ? e.checked : e.value ?? ''));
    await page.keyboard.press('ArrowRight');
    assert.equal(await count(), `4 of ${events.length - 2}`, await control.evaluate((e) => e.outerHTML.slice(0, 60)));
    await page.keyboard.press('ArrowLeft');
    assert.equal(await count(), `3 of ${events.length - 2}`);
    assert.equal(await control.evaluate((e) => (e.type === 'checkbox' ? e.checked : e.value ?? '')), value, 'the control unchanged');
  }
  // The size of the calls said to be where the range ends.
  assert.match(await page.locator('.calls-pane .note').first().textContent(), /size is where the range ends/);
});

await check('the Overview’s note true in both schemes; the verdict in the window on a phone in French', async () => {
  const values = ['38', '27', '43', '3', '9', '82', '10'];
  for (const colorScheme of ['light', 'dark']) {
    const page = await open(pageFor(values, 'merge'), { media: { colorScheme, reducedMotion: 'reduce' } });
    // At the step of the first write, the bar written has the buttons'
    // colour, as the note says.
    const first = jsonOf(values, 'merge').findIndex((e) => e.event === 'elementMerged');
    await page.evaluate((k) => window.trisPlayer.go(k), first);
    const i = jsonOf(values, 'merge')[first].i;
    const [bar, button] = await page.evaluate((index) => [
      getComputedStyle(document.querySelector(`#tris-bars li[data-index="${index}"]`), '::before').backgroundColor,
      getComputedStyle(document.querySelector('[data-go="next"]')).backgroundColor], i);
    assert.equal(bar, button, `${colorScheme}: the bar written`);
    assert.match(await page.locator('.overview-pane .note').textContent(), /just written in the buttons’ colour/);
  }
  // On a phone, in French, each question asked and its verdict in the
  // window, the window not scrolled.
  for (const sort of ['merge', 'insertion']) {
    const page = await open(pageFor(values, sort), { viewport: { width: 360, height: 740 } });
    await page.getByRole('combobox', { name: 'Language' }).selectOption('fr');
    await page.getByRole('switch', { name: 'Prédire' }).check();
    const out = await page.evaluate(() => {
      document.querySelector('.controls').scrollIntoView();
      const player = window.trisPlayer;
      const next = document.querySelector('[data-go="next"]');
      const y = scrollY;
      const faults = [];
      const inWindow = (id, k) => {
        const r = document.getElementById(id).getBoundingClientRect();
        if (r.top < 0 || r.bottom > innerHeight + 0.5) faults.push(`step ${k}: ${id} at ${Math.round(r.top)}..${Math.round(r.bottom)}`);
      };
      let asked = 0;
      for (let guard = 0; guard < 400 && player.step < player.lastStep() && faults.length < 3; ++guard) {
        next.click();
        if (player.session.asking < 0) continue;
        asked += 1;
        inWindow('tris-question', player.step);
        document.querySelector('[data-answer]:not([hidden])').click();
        for (const id of ['tris-verdict', 'tris-score']) inWindow(id, player.step);
        if (scrollY !== y) faults.push('the window scrolled');
      }
      return { faults, asked };
    });
    assert.ok(out.asked > 2, `${sort}: ${out.asked} questions`);
    assert.deepEqual(out.faults, [], sort);
  }
});

await check('printed: the handout keeps the letters', async () => {
  const values = ['5', '3', '5', '1', '5'];
  for (const sort of ['merge', 'insertion']) {
    const page = await open(pageFor(values, sort));
    await page.emulateMedia({ media: 'print' });
    // The table after each merge or key, each value with its letter, from
    // the working of the steps.
    const ends = statesOf(parseSteps(execFileSync(explain, ['-f', 'json', '-s', sort, '--', ...values], { encoding: 'utf8' })), values)
      .filter((st) => st.event === (sort === 'merge' ? 'mergeDone' : 'keyInserted'));
    const lines = await page.locator('#tris-handout-steps li').allTextContents();
    assert.deepEqual(lines.map((l) => l.replace(/^.*: /, '')), ends.map((st) => st.table.map((v, k) => `${v}${st.tags[k] ?? ''}`).join(' ')), sort);
    assert.equal(await page.locator('#tris-handout-values').textContent(), `The values: ${values.map((v, k) => `${v}${lettersOf(values)[k] ?? ''}`).join(' ')}.`);
  }
});

await check('the lesson of an empty table says so', async () => {
  const url = web ? `${pathToFileURL(pagePath).href}#sort=merge&values=&step=0` : (() => {
    const file = path.join(workdir, 'empty.html');
    execFileSync(explain, ['-f', 'html', '-o', file], { input: '' });
    return pathToFileURL(file).href;
  })();
  const p = await openPage(browser.context, url);
  opened.push(p);
  await p.page.waitForFunction(() => document.getElementById('tris-lesson-lead').textContent !== '');
  for (const lang of ['en', 'fr']) {
    await p.page.locator('#tris-language').selectOption(lang);
    const lead = await p.page.locator('#tris-lesson-lead').textContent();
    // No hole where the values go: "on :", "Your table, , has".
    assert.doesNotMatch(lead, /\b(on|sur)[\s\u202f]*:|, ,/, lead);
    if (!web) assert.match(lead, lang === 'en' ? /on an empty table:/ : /sur un tableau vide\u202f:/);
  }
});

await check('no console error and no request', async () => {
  assert.deepEqual(opened.flatMap((p) => p.problems), []);
});

await browser.close();
process.exit(failed() ? 1 : 0);
