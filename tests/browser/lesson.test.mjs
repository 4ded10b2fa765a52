// The lesson beside its step, and the marks true to the steps, in headless
// Chromium, on the web page or on pages tris-explain writes: at 1280×800
// and at 360×740, every stop of both sorts shows its words, the table and
// the lit line in one window, still, its step and every number it quotes
// those of a working of the JSON steps written here; its questions graded
// right on the working's answers; the stop kept in the link; the learner's
// own table kept, or brought back; and the marks: neighbouring sorted runs
// told apart, heads ringed only where compared, what the last step says
// of equal values as the letters show it.
//   node lesson.test.mjs NATIVE_TRIS_EXPLAIN WORKDIR [WEB_PAGE]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { checkAccessibility, checker, launch, missing, openPage } from './browser.mjs';
import { lettersOf, parseSteps, statesOf, workingOf } from '../player/working.mjs';

const [explain, workdir, webPage] = process.argv.slice(2);
if (!existsSync(explain)) missing(`the native tris-explain (${explain}) is needed`);
const web = Boolean(webPage);
mkdirSync(workdir, { recursive: true });

const outputs = new Map();
const jsonOf = (values, sort) => {
  const key = `${sort} ${values.join(' ')}`;
  if (!outputs.has(key)) outputs.set(key, parseSteps(execFileSync(explain, ['-f', 'json', '-s', sort, '--', ...values], { encoding: 'utf8' })));
  return outputs.get(key);
};
// A page of tris-explain's for values by sort.
const explainPage = (values, sort) => {
  const target = path.join(workdir, `${sort}-${values.length}-${values[0]}.html`);
  execFileSync(explain, ['-f', 'html', '-s', sort, '-o', target, '--', ...values]);
  return pathToFileURL(target).href;
};

const lessonTable = ['5', '3', '5', '1', '3', '8', '5'];
const seven = ['38', '27', '43', '3', '9', '82', '10'];
const sixtyFour = Array.from({ length: 64 }, (_, k) => String((k * 37 + 11) % 101));
const width = (e) => e.size - e.first;

const { check, failed } = checker();
const browser = await launch();
const opened = [];
async function open(url, viewport = { width: 1280, height: 800 }) {
  const p = await openPage(browser.context, url, { viewport, media: { reducedMotion: 'reduce' } });
  opened.push(p);
  await p.page.waitForFunction((w) => performance.getEntriesByName(w ? 'tris-plotted' : 'tris-first-step').length > 0, web);
  return p.page;
}
// Puts values, by sort, in the web page's player, as a learner does.
async function sortOnWeb(page, values, sort) {
  await page.getByRole('textbox', { name: 'Values' }).fill(values.join(' '));
  await page.getByRole('combobox', { name: 'Algorithm' }).selectOption(sort);
  await page.getByRole('button', { name: 'Sort', exact: true }).click();
  await page.waitForFunction((v) => window.trisPlayer.replay.values.join(' ') === v
    && document.querySelector('#tris-count').textContent.startsWith('0 of'), values.join(' '));
}
const goTo = (page, k) => page.evaluate((n) => window.trisPlayer.go(n), k);

// What the window shows of the player and the lesson: the step, the stop's
// words and where they stand, the table's cells, the lit line, the
// buttons, the heads ringed, the cell compared, the Counts.
const shown = (page) => page.evaluate(() => {
  const rect = (e) => {
    if (!e || !e.getClientRects().length) return null;
    const r = e.getBoundingClientRect();
    return { top: r.top, bottom: r.bottom };
  };
  // A cell's or a box's value as seen, and its letter.
  const seen = (e) => e.querySelector(':scope > span[aria-hidden="true"]')?.textContent ?? '';
  const text = (e) => `${seen(e)}${e.querySelector(':scope > sub')?.textContent ?? ''}`;
  const stop = document.getElementById('tris-stop');
  return {
    height: window.innerHeight,
    step: Number(document.getElementById('tris-count').textContent.split(' of ')[0]),
    position: document.getElementById('tris-lesson-position').textContent,
    title: stop.hidden ? null : document.getElementById('tris-stop-title').textContent,
    body: document.getElementById('tris-stop-body').textContent,
    ask: document.querySelector('#tris-stop-question .ask')?.textContent ?? '',
    stop: rect(stop),
    table: rect(document.getElementById('tris-cells')),
    lit: rect(document.querySelector('#tris-code [aria-current]')),
    next: rect(document.getElementById('tris-lesson-next')),
    question: rect(document.querySelector('#tris-stop-question .ask')),
    wide: window.innerWidth >= 56 * parseFloat(getComputedStyle(document.documentElement).fontSize),
    buttons: rect(document.querySelector('#tris-player .controls')),
    values: [...document.querySelectorAll('#tris-cells li')].map(seen),
    // The table the player runs, as it was before the sort.
    table0: window.trisPlayer.replay.values,
    tags: [...document.querySelectorAll('#tris-cells li')].map((c) => c.querySelector('sub')?.textContent ?? null),
    heads: [...document.querySelectorAll('.box.head')].map(text),
    asked: [...document.querySelectorAll('.box.head-asked')].map(text),
    compared: [...document.querySelectorAll('#tris-cells li')].findIndex((c) => c.classList.contains('compared')),
    counts: Object.fromEntries([...document.querySelectorAll('#tris-counts li')].map((e) => [e.firstChild.textContent, Number(e.lastChild.textContent)])),
    theory: document.getElementById('tris-theory').textContent,
  };
});
const inWindow = (r, height) => r !== null && r.top >= 0 && r.bottom <= height + 0.5;

// Each stop, by its title, checked against the steps: s what the page
// shows, events the JSON steps of the table it stands on, states and w
// their working, values that table.
function checkStop(sort, s, { events, states, w, values }) {
  const k = s.step;
  const e = events[k];
  const where = `${sort}, ${s.title} at step ${k}`;
  const n = values.length;
  const next = w.steps[k + 1];
  switch (s.title) {
    case 'The split':
      assert.ok(e.event === 'rangeStarted' && width(e) >= 2, where);
      assert.ok(s.body.startsWith(`sousTriFusion(A, ${e.first}, ${e.size}) sorts`) && s.body.includes(`here ${events[k + 1].size}.`), s.body);
      return String(w.calls.length);
    case 'The base case':
      assert.ok(e.event === 'rangeStarted' && width(e) === 1, where);
      assert.ok(s.body.startsWith(`[${e.first}, ${e.size}) holds one value`), s.body);
      return null;
    case 'The copy to ag and ad': {
      assert.equal(e.line, 'CopySousTable', where);
      const m = events.slice(0, k).findLast((x) => x.event === 'mergeStarted');
      assert.ok(s.body.includes(`ag for [${m.first}, ${m.middle})`) && s.body.includes(`ad for [${m.middle}, ${m.size})`), s.body);
      assert.deepEqual(s.heads, [], `${where}: nothing compared, no head ringed`);
      return null;
    }
    case 'The merge’s rule':
    case 'Equal values': {
      if (sort === 'insertion') {
        // Asked before the comparison of equal values, which the words do
        // not answer.
        const c = events[k + 1];
        assert.equal(c.event, 'keyCompared', where);
        assert.equal(w.steps[k + 1].compared, w.steps[k + 1].cle, where);
        const value = [states[k].table[c.j], states[k].tags[c.j]];
        assert.ok(s.body.startsWith(`cle = ${w.steps[k + 1].cle}`) && s.body.includes(`and A[${c.j}] = ${value[0]}${value[1] ?? ''} are equal`), s.body);
        assert.doesNotMatch(s.body, /stays|stops here/, where);
        assert.equal(s.compared, Number(c.j), `${where}: the cell asked about`);
        assert.notEqual(events[k + 2].event, 'keyMoved', where);
        return 'Stays';
      }
      // Asked before the comparison: the player rings the heads named, as
      // heads to compare, none as compared.
      assert.equal(events[k + 1].event, 'elementMerged', where);
      assert.equal(next.heads[0] === next.heads[1], s.title === 'Equal values', where);
      assert.deepEqual(s.asked, next.named, `${where}: the heads ringed`);
      assert.deepEqual(s.heads, [], `${where}: no head compared yet`);
      for (const head of next.named) assert.ok(s.body.includes(head), `${where}: ${s.body}`);
      if (s.title === 'Equal values') assert.ok(s.body.startsWith(`Both heads are ${next.heads[0]}: ${next.named[0]}, the head of ag`), s.body);
      assert.ok(s.ask.includes(s.title === 'Equal values' ? `Both heads are ${next.heads[0]}` : `A[${events[k + 1].i}]`), s.ask);
      if (s.title === 'Equal values') return next.named[1];
      return `${events[k + 1].run === 'left' ? 'Left' : 'Right'} head`;
    }
    case 'A run used up':
      assert.match(states[k].code, /UsedUp$/, where);
      assert.equal(s.counts.Comparisons, states[k].counts.comparisons, where);
      assert.equal(states[k].counts.comparisons, states[k - 1].counts.comparisons, `${where}: nothing compared`);
      assert.ok(s.body.startsWith(`A[${e.i}] = ${e.run === 'left' ? 'ag' : 'ad'}[${e.from}]`) && s.body.endsWith(`stay at ${states[k].counts.comparisons}.`), s.body);
      assert.deepEqual(s.heads, [], `${where}: nothing compared, no head ringed`);
      return null;
    case 'The trace, in post-order': {
      assert.equal(e.line, 'Sous Tri fusion', where);
      const range = events.slice(0, k).findLast((x) => x.event === 'rangeSorted');
      const m = events.slice(0, k).findLast((x) => x.event === 'mergeStarted');
      assert.ok(s.body.includes(`halves [${range.first}, ${m.middle}) and [${m.middle}, ${range.size})`), s.body);
      assert.ok(states.slice(0, k).some((st) => st.code === 'copyLine'), `${where}: after a copy`);
      return String(w.counts.traceLines);
    }
    case 'Stable or not': {
      assert.equal(k, events.findLastIndex((x) => x.event === 'mergeDone'), where);
      const given = lettersOf(values);
      const reversed = [...new Set(values)].filter((v) => values.filter((x) => x === v).length > 1).every((v) =>
        s.tags.filter((tag, j) => s.values[j] === v).join('') === given.filter((tag, j) => values[j] === v).reverse().join(''));
      assert.equal(/reverse order, b before a/.test(s.body), reversed && given.some(Boolean), s.body);
      return null;
    }
    case 'The cost, n log n': {
      const log = Math.ceil(Math.log2(n));
      const most = n * log - 2 ** log + 1;
      assert.equal(k, events.length - 2, where);
      assert.equal(s.counts.Comparisons, w.counts.comparisons, where);
      assert.ok(s.body.startsWith(`The sort is done: ${w.counts.comparisons} comparisons for ${n} values`), s.body);
      assert.ok(s.body.includes(`n⌈log₂ n⌉ − 2^⌈log₂ n⌉ + 1 = ${most},`) && s.body.includes(`n log₂ n ≈ ${(n * Math.log2(n)).toFixed(1)};`), s.body);
      assert.ok(s.theory.includes(`= ${most} comparisons`), s.theory);
      return null;
    }
    case 'The key':
      assert.equal(e.event, 'keyTaken', where);
      assert.ok(s.body.includes(`cle = A[${e.i}] = ${states[k - 1].table[e.i]}`), s.body);
      return null;
    case 'The shift':
    case 'The stop':
      assert.equal(events[k + 1].event, 'keyCompared', where);
      assert.equal(events[k + 2].event === 'keyMoved', s.title === 'The shift', where);
      assert.equal(s.compared, Number(events[k + 1].j), `${where}: the cell asked about`);
      return s.title === 'The shift' ? 'Moves up' : 'Stays';
    case 'One key in place':
      assert.equal(e.event, 'keyInserted', where);
      assert.ok(s.body.startsWith(`The key of A[${e.i}], cle = ${e.cle}`) && s.body.includes(`, is in place: A[0..${e.i}] is sorted.`), s.body);
      return String(w.counts.moves);
    case 'Moves and inversions': {
      const keys = events.filter((x) => x.event === 'keyTaken').length;
      assert.equal(k, events.length - 2, where);
      assert.equal(s.counts.Moves, w.counts.moves, where);
      assert.ok(s.body.startsWith(`${w.counts.moves} moves: `) && s.body.includes(`${w.counts.comparisons} comparisons: `)
        && s.body.includes(`${w.counts.comparisons - w.counts.moves} of the ${keys} keys`), s.body);
      return null;
    }
    case 'The best case': {
      const total = w.counts.comparisons;
      assert.equal(e.event, 'keyCompared', where);
      assert.ok(s.counts.Comparisons < total, `${where}: the Counts do not say it yet`);
      assert.ok(s.body.includes(`here ${values.join(' ')}:`), s.body);
      assert.doesNotMatch(s.body.replace(values.join(' '), ''), new RegExp(`\\b${total}\\b`), s.body);
      return String(total);
    }
    case 'The worst case':
      assert.equal(k, events.length - 2, where);
      assert.equal(s.counts.Moves, (n * (n - 1)) / 2, where);
      assert.equal(s.counts.Moves, w.counts.moves, where);
      assert.ok(s.body.includes(`${w.counts.moves} moves for ${n} values`) && s.body.includes(`comparisons, ${w.counts.comparisons},`), s.body);
      return null;
    default:
      assert.fail(`${where}: a stop this test does not know`);
  }
  return null;
}

// Walks every stop of sort, from "Start the lesson": in one window, still;
// the step and the words as checked above; each question answered, in
// the first window size only, and graded right.
async function walk(page, sort, { answer }) {
  const lesson = page.getByRole('region', { name: 'Lesson' });
  await lesson.getByRole('combobox', { name: 'Lesson on' }).selectOption(sort);
  await lesson.getByRole('button', { name: 'Start the lesson' }).click();
  const seen = [];
  let ownTable = null;
  for (;;) {
    const s = await shown(page);
    const where = `${sort}, ${s.position}: ${s.title}`;
    assert.ok(s.title, `${where}: the stop's words in the sentence's place`);
    const values = s.table0;
    ownTable ??= values;
    const events = jsonOf(values, sort);
    const w = workingOf(values, events);
    w.counts = Object.fromEntries(Object.entries(w.counts).map(([name, c]) => [name, Number(c)]));
    const result = checkStop(sort, s, { events, states: statesOf(events, values), w, values });
    if (values.join() === ownTable.join() && seen.length) assert.ok(s.step > seen.at(-1), `${where}: a step of its own, after the last`);
    if (values.join() === ownTable.join()) seen.push(s.step);
    for (const [part, r] of [['the stop', s.stop], ['the table', s.table], ['the lit line', s.lit]]) {
      assert.ok(inWindow(r, s.height), `${where}: ${part} at ${JSON.stringify(r)} of ${s.height}`);
    }
    assert.ok(s.buttons.top >= 0 && s.buttons.top < 40, `${where}: the player's buttons at the top, ${s.buttons.top}`);
    // On a wide window, the stop's buttons and its question too, under the
    // table.
    if (s.wide) {
      for (const [part, r] of [['Next stop', s.next], ['the question', s.question ?? s.next]]) {
        assert.ok(inWindow(r, s.height) && r.top >= s.table.bottom, `${where}: ${part} at ${JSON.stringify(r)}, under the table`);
      }
    }
    await page.waitForTimeout(100);
    assert.deepEqual((await shown(page)).stop, s.stop, `${where}: still`);
    await page.bringToFront();
    await page.waitForFunction((w) => new URLSearchParams(window.location.hash.slice(1)).get('lesson')?.startsWith(`${w}.`), sort,
      { polling: 50 });
    if (answer && result !== null) {
      const ask = page.locator('#tris-stop-question .learn-question');
      if (await ask.getByRole('radio').count()) await ask.getByRole('radio', { name: new RegExp(`^${result}`) }).check();
      else await ask.getByRole('textbox', { name: 'Your answer' }).fill(result);
      await ask.getByRole('button', { name: 'Check' }).click();
      assert.equal(await ask.locator('.verdict p').first().textContent(), 'Right.', where);
    }
    const next = page.getByRole('button', { name: 'Next stop' });
    if (await next.getAttribute('aria-disabled') === 'true') break;
    await next.click();
  }
  return seen;
}

const lessonUrl = web ? pathToFileURL(webPage).href : null;

await check('every stop of both sorts, at 1280×800 and 360×740: its words, the table and the lit line in one window', async () => {
  const pages = web ? { merge: await open(lessonUrl), insertion: null }
    : { merge: await open(explainPage(lessonTable, 'merge')), insertion: await open(explainPage(lessonTable, 'insertion')) };
  pages.insertion ??= pages.merge;
  for (const viewport of [{ width: 1280, height: 800 }, { width: 360, height: 740 }]) {
    for (const sort of ['merge', 'insertion']) {
      const page = pages[sort];
      await page.setViewportSize(viewport);
      const lesson = page.getByRole('region', { name: 'Lesson' });
      if (!web) {
        const offered = await lesson.getByRole('combobox', { name: 'Lesson on' }).locator('option:not([disabled])').evaluateAll((o) => o.map((x) => x.value));
        assert.deepEqual(offered, [sort]);
      }
      const steps = await walk(page, sort, { answer: viewport.width === 1280 });
      assert.ok(steps.length >= (sort === 'merge' ? 9 : 6), `${sort}: ${steps.length} stops`);
    }
  }
  assert.deepEqual(await checkAccessibility(pages.merge), [], 'a stop shown');
});

await check('"Show it in the player" on a phone: the buttons at the top, the lit line in the window', async () => {
  const page = web ? await open(lessonUrl, { width: 360, height: 740 }) : await open(explainPage(lessonTable, 'merge'), { width: 360, height: 740 });
  await page.getByRole('button', { name: 'Start the lesson' }).click();
  const ask = page.locator('#tris-stop-question .learn-question');
  await ask.getByRole('textbox', { name: 'Your answer' }).fill('12');
  await ask.getByRole('button', { name: 'Check' }).click();
  await ask.getByRole('button', { name: 'Show it in the player' }).click();
  const s = await shown(page);
  const events = jsonOf(lessonTable, 'merge');
  assert.equal(s.step, events.findLastIndex((e) => e.line === 'Sous Tri fusion'), 'the whole table’s “Sous Tri fusion”');
  assert.ok(s.buttons.top >= 0 && s.buttons.top < 40, `the buttons at ${s.buttons.top}`);
  assert.ok(inWindow(s.lit, s.height) && inWindow(s.table, s.height), `the table ${JSON.stringify(s.table)}, the lit line ${JSON.stringify(s.lit)}`);
  // The stop the link keeps, opened again from it.
  await page.getByRole('button', { name: 'Next stop' }).click();
  await page.waitForFunction(() => /lesson=merge\.base/.test(window.location.hash));
  const before = await shown(page);
  await page.reload();
  await page.waitForFunction((w) => performance.getEntriesByName(w ? 'tris-plotted' : 'tris-first-step').length > 0, web);
  const after = await shown(page);
  assert.equal(after.title, 'The base case');
  assert.equal(after.step, before.step);
  assert.equal(after.position, before.position);
});

if (web) {
  await check('the learner’s own table kept when it has every stop, else changed, said, and brought back', async () => {
    const page = await open(lessonUrl);
    const lesson = page.getByRole('region', { name: 'Lesson' });
    const many = ['2', '7', '2', '2', '7', '0', '2', '9', '1', '2', '7', '4'];
    await sortOnWeb(page, many, 'merge');
    assert.equal(await page.locator('#tris-lesson-lead').textContent(),
      `A guided tour of the sort on your table, ${many.join(' ')}: each stop sets the player at one step and says one idea in place of the step’s sentence; some end in a question.`);
    await lesson.getByRole('button', { name: 'Start the lesson' }).click();
    assert.deepEqual((await shown(page)).table0, many, 'the table kept');
    assert.equal(await page.getByRole('button', { name: 'Back to my table' }).count(), 0);
    await page.getByRole('button', { name: 'End the lesson' }).click();
    assert.equal(await page.getByRole('button', { name: 'Next stop' }).isVisible(), false, 'the lesson ended');

    await sortOnWeb(page, seven, 'insertion');
    await page.getByRole('slider', { name: 'Step' }).fill('5');
    assert.equal(await page.locator('#tris-lesson-lead').textContent(),
      `Your table, ${seven.join(' ')}, has no step for “Equal values”, so the lesson runs on ${lessonTable.join(' ')}: starting it changes the table the player shows, and “Back to my table” brings yours back.`);
    await lesson.getByRole('button', { name: 'Start the lesson' }).click();
    assert.deepEqual((await shown(page)).table0, lessonTable);
    await page.getByRole('button', { name: 'Next stop' }).click();
    await page.getByRole('button', { name: 'Back to my table' }).click();
    const s = await shown(page);
    assert.deepEqual(s.table0, seven);
    assert.equal(s.step, 5);
    assert.equal(await page.getByRole('combobox', { name: 'Algorithm' }).inputValue(), 'insertion');
    await page.waitForFunction((v) => {
      const link = new URLSearchParams(window.location.hash.slice(1));
      return link.get('values') === v && link.get('sort') === 'insertion' && link.get('step') === '5' && !link.has('lesson');
    }, seven.join(','));
  });
}

// The sorted runs a step's sentences have called so, worked out from the
// steps: a run starts where a range was said sorted and ends where a merge
// or a key takes it up; those that start where another ends.
function runStarts(events) {
  let ranges = [];
  const apart = (r, first, size) => r[1] <= first || r[0] >= size;
  return events.map((e) => {
    if (e.event === 'rangeSorted' || e.event === 'mergeDone') ranges = [...ranges.filter((r) => apart(r, +e.first, +e.size)), [+e.first, +e.size]];
    if (e.event === 'mergeStarted') ranges = ranges.filter((r) => apart(r, +e.first, +e.size));
    const runs = ranges.filter(([f, z]) => f < z);
    return runs.filter(([f]) => runs.some(([, z]) => z === f)).map(([f]) => f).sort((a, b) => a - b);
  });
}

await check('marks: neighbouring sorted runs told apart, heads ringed only where compared, equal values as the letters show', async () => {
  const pageOf = async (values, sort) => {
    if (!web) return open(explainPage(values, sort));
    const page = opened.at(-1)?.page ?? await open(lessonUrl);
    await sortOnWeb(page, values, sort);
    return page;
  };
  if (web) await open(lessonUrl);
  for (const values of [seven, sixtyFour]) {
    const page = await pageOf(values, 'merge');
    const events = jsonOf(values, 'merge');
    const w = workingOf(values, events);
    const starts = runStarts(events);
    let told = 0;
    for (let k = 1; k < events.length - 1; ++k) {
      if (values.length > 7 && !['rangeSorted', 'mergeDone', 'mergeStarted', 'traceLine'].includes(events[k].event)) continue;
      await goTo(page, k);
      const drawn = await page.locator('#tris-cells li').evaluateAll((cells) => cells.flatMap((c, j) => {
        if (!c.classList.contains('sorted-start')) return [];
        const bar = getComputedStyle(c, '::after');
        return [{ j, bar: bar.content !== 'none' && parseFloat(bar.width) >= 3 && bar.backgroundColor !== 'rgba(0, 0, 0, 0)',
          said: c.querySelector('.words')?.textContent ?? '' }];
      }));
      assert.deepEqual(drawn.map((d) => d.j), starts[k], `${values.length} values, step ${k}: where a run starts after another`);
      for (const d of drawn) {
        assert.ok(d.bar, `step ${k}: a bar between the runs at A[${d.j}]`);
        assert.match(d.said, /start of another sorted run/);
      }
      told += drawn.length;
      const compared = w.steps[k].heads ? w.steps[k].named : [];
      assert.deepEqual((await shown(page)).heads, compared, `${values.length} values, step ${k} (${events[k].event} ${events[k].line ?? ''}): the heads ringed`);
    }
    assert.ok(told > 0, `${values.length} values: neighbouring runs shown`);
  }
  // At step 60 of 38 27 43 3 9 82 10, A is 27 38 43 3 9 10 82: three runs
  // side by side, [0, 3), [3, 5) and [5, 7), not one block.
  assert.deepEqual(runStarts(jsonOf(seven, 'merge'))[60], [3, 5]);
  for (const [sort, letters, said, not] of [['merge', 'cba', /this merge sort writes the right run’s first, so it reverses the order of equal values/, /kept their order/],
    ['insertion', 'abc', /the key moves down past A\[j\], and A\[j\] up, only while cle is strictly less/, /moves up past/]]) {
    const page = await pageOf(lessonTable, sort);
    const events = jsonOf(lessonTable, sort);
    await goTo(page, events.length - 2);
    const s = await shown(page);
    const fives = s.tags.filter((tag, j) => s.values[j] === '5').join('');
    assert.equal(fives, letters, `${sort}: the 5s' letters at the end`);
    assert.equal(fives, workingOf(lessonTable, events).final.filter(([v]) => v === '5').map(([, tag]) => tag).join(''));
    const sentence = await page.locator('#tris-sentence').textContent();
    assert.match(sentence, said, sort);
    assert.doesNotMatch(sentence, not, sort);
  }
});

// Through every stop by the keyboard alone, at both widths: "Previous
// stop" and "Next stop" stand still from one stop to the next, so that a
// second press lands where the first did; each press says the stop, not
// the step's sentence, which the stop hides.
await check('"Next stop" by Enter: the stop said once, the buttons still', async () => {
  for (const viewport of [{ width: 1280, height: 800 }, { width: 360, height: 740 }]) {
    for (const sort of ['merge', 'insertion']) {
      const page = await open(web ? lessonUrl : explainPage(lessonTable, sort), viewport);
      const lesson = page.getByRole('region', { name: 'Lesson' });
      await lesson.getByRole('combobox', { name: 'Lesson on' }).selectOption(sort);
      await lesson.getByRole('button', { name: 'Start the lesson' }).click();
      const next = page.getByRole('button', { name: 'Next stop' });
      const places = async () => Promise.all(['Previous stop', 'Next stop'].map((name) =>
        page.getByRole('button', { name }).evaluate((e) => {
          const r = e.getBoundingClientRect();
          return [Math.round(r.left + window.scrollX), Math.round(r.top + window.scrollY)];
        })));
      const first = await places();
      const said = () => page.locator('#tris-said').textContent();
      await next.focus();
      for (let k = 2; await next.getAttribute('aria-disabled') !== 'true'; ++k) {
        const before = await said();
        await page.keyboard.press('Enter');
        await page.waitForFunction((n) => /\d+/.exec(document.getElementById('tris-lesson-position').textContent)?.[0] === String(n), k);
        const where = `${sort} at ${viewport.width} px, stop ${k}`;
        assert.deepEqual(await places(), first, `${where}: the stop's buttons where they were`);
        assert.equal(await said(), before, `${where}: the step's sentence not said`);
        assert.equal(await page.locator('#tris-stop').isVisible(), true, where);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'tris-lesson-next', where);
      }
    }
  }
});

await check('no console error and no request', async () => {
  const problems = opened.flatMap((p) => p.problems);
  assert.deepEqual(problems, []);
});

for (const p of opened) await p.page.close();
await browser.close();
process.exit(failed() ? 1 : 0);
