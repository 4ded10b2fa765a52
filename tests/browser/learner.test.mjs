// What the pages offer a learner beyond watching, in headless Chromium: the
// link that keeps an example, examples made in one click, values typed with
// commas, both sorts side by side with the plot of their growth,
// predictions, and the pages in French. Every number shown is compared with
// a working of the sorts written here; no console error, no request.
//   node learner.test.mjs PAGE NATIVE_TRIS_EXPLAIN WORKDIR
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { checkAccessibility, checker, launch, missing, openPage } from './browser.mjs';
import { isOfKind } from '../web/kinds.mjs';
import { checkContrast, expectedStates, playerRegions, playerState } from './checks.mjs';

const [pagePath, explain, workdir] = process.argv.slice(2);
if (!existsSync(explain)) missing(`the native tris-explain (${explain}) is needed: build the web preset, which makes it`);
const url = pathToFileURL(pagePath).href;
const range = (n, f) => Array.from({ length: n }, (_, k) => f(k));
const sample = ['3', '2', '5', '1', '4'];

// The work of each sort on values, counted by a working of its own: the
// merge sort splits [first, size) at (first + size) / 2, takes the left head
// only when it is less, writes "Sous Tri fusion" for each range, "Malloc"
// and "CopySousTable" for each merge and "Tri fusion" at the end.
function workOf(values, sort) {
  const A = values.map(BigInt);
  const w = { comparisons: 0, writes: 0, copies: 0, allocations: 0, moves: 0, traceLines: 0 };
  if (sort === 'insertion') {
    for (let i = 1; i < A.length; ++i) {
      const cle = A[i];
      let j = i - 1;
      for (; j >= 0; --j) {
        ++w.comparisons;
        if (!(cle < A[j])) break;
        A[j + 1] = A[j];
        ++w.moves;
        ++w.writes;
      }
      A[j + 1] = cle;
      ++w.writes;
    }
    return w;
  }
  const sortRange = (first, size) => {
    if (size - first >= 2) {
      const middle = Math.floor((first + size) / 2);
      sortRange(first, middle);
      sortRange(middle, size);
      const left = A.slice(first, middle);
      const right = A.slice(middle, size);
      w.allocations += 2;
      w.copies += size - first;
      w.traceLines += 2;
      let [l, r] = [0, 0];
      for (let i = first; i < size; ++i) {
        if (l < left.length && r < right.length) ++w.comparisons;
        const fromLeft = r === right.length || (l < left.length && left[l] < right[r]);
        A[i] = fromLeft ? left[l++] : right[r++];
        ++w.writes;
      }
    }
    ++w.traceLines;
  };
  sortRange(0, A.length);
  ++w.traceLines;
  return w;
}

const nativeSteps = (values, sort) =>
  execFileSync(explain, ['-f', 'json', '-s', sort, '--', ...values], { encoding: 'utf8' });

// A page opened at hash, once it has shown its first step and drawn its plot.
async function open(context, hash = '', target = url) {
  const opened = await openPage(context, target + hash, { media: { reducedMotion: 'reduce' } });
  await opened.page.waitForFunction((web) => performance.getEntriesByName(web ? 'tris-plotted' : 'tris-first-step').length > 0,
    target === url);
  const p = opened.page;
  return {
    ...opened,
    values: p.getByRole('textbox', { name: 'Values' }),
    algorithm: p.getByRole('combobox', { name: 'Algorithm' }),
    sort: p.getByRole('button', { name: 'Sort', exact: true }),
    alert: p.getByRole('alert'),
    box: p.getByRole('group', { name: 'The table and its scratch tables' }),
    state: async () => playerState(p, await playerRegions(p)),
  };
}

const { check, failed } = checker();
const browser = await launch();
const problems = [];
const opened = [];
const track = (p) => {
  opened.push(p);
  return p;
};

await check('the link keeps the example', async () => {
  const p = track(await open(browser.context));
  await p.values.fill('38, 27,43 3,9 82 10');
  await p.algorithm.selectOption('insertion');
  await p.sort.click();
  await p.box.focus();
  for (let k = 0; k < 17; ++k) await p.page.keyboard.press('ArrowRight');
  await p.page.waitForURL((u) => u.hash.startsWith('#sort=insertion&values=38,27,43,3,9,82,10&step=17&by=every&'));
  const link = p.page.url();
  const shown = await p.state();
  const steps = (values, sort) => expectedStates(nativeSteps(values, sort)).length - 1;
  assert.equal(shown.count, `17 of ${steps(['38', '27', '43', '3', '9', '82', '10'], 'insertion')}`);
  const again = track(await open(browser.context, '', link));
  assert.deepEqual(await again.state(), shown, 'the same step of the same sort');
  assert.equal(await again.values.inputValue(), '38,27,43,3,9,82,10');
  assert.equal(await again.algorithm.inputValue(), 'insertion');
  await p.page.reload();
  await p.page.waitForFunction(() => performance.getEntriesByName('tris-plotted').length > 0);
  assert.deepEqual(await p.state(), shown, 'after a reload');
  // Fields in any order, the step left out; a link changed in place.
  const other = track(await open(browser.context, '#step=5&values=2,1&sort=merge'));
  assert.equal((await other.state()).count, '5 of 16');
  const unstepped = track(await open(browser.context, '#values=9,8,7'));
  assert.deepEqual((await unstepped.state()).table, ['9', '8', '7']);
  assert.equal((await unstepped.state()).count, `0 of ${steps(['9', '8', '7'], 'merge')}`);
  assert.equal(await unstepped.algorithm.inputValue(), 'merge');
  await unstepped.page.evaluate(() => { window.location.hash = '#sort=insertion&values=4,3&step=2'; });
  await unstepped.page.waitForFunction((count) => document.getElementById('tris-count').textContent === count,
    `2 of ${steps(['4', '3'], 'insertion')}`);
  assert.equal(await unstepped.algorithm.inputValue(), 'insertion');
  assert.deepEqual((await unstepped.state()).table, expectedStates(nativeSteps(['4', '3'], 'insertion'))[2].table);
});

await check('a link with bad values shows the alert and the sample', async () => {
  const cases = [
    ['#sort=merge&values=3,x,5&step=4', '3,x,5', "value 2: not an integer: 'x'"],
    ['#values=1,2147483648', '1,2147483648',
      "value 2: out of this page's range, -2147483648 to 2147483647: '2147483648'"],
    [`#sort=insertion&values=${range(65, String).join(',')}`, range(65, String).join(','),
      'value 65: too many values for a page (more than 64)'],
  ];
  const typing = track(await open(browser.context));
  for (const [hash, text, message] of cases) {
    const p = track(await open(browser.context, hash));
    assert.equal(await p.alert.textContent(), message, hash);
    assert.equal(await p.values.inputValue(), text, hash);
    assert.equal(await p.values.getAttribute('aria-invalid'), 'true');
    const shown = await p.state();
    assert.deepEqual(shown.table, sample, hash);
    // The link's step, on the table shown.
    assert.match(shown.count, hash.includes('step=4') ? /^4 of / : /^0 of /, hash);
    await typing.values.fill(text);
    await typing.sort.click();
    assert.equal(await typing.alert.textContent(), message, `${text.slice(0, 20)} typed`);
    await p.page.close();
  }
});

await check('values with commas', async () => {
  const p = track(await open(browser.context));
  for (const text of ['3, 2,5,1 ,4', '3,2,5,1,4', ' ,3 ,, 2 5,1,4, ']) {
    await p.values.fill(text);
    await p.sort.click();
    assert.equal(await p.alert.textContent(), '', text);
    const shown = await p.state();
    assert.deepEqual(shown.table, sample, text);
    assert.equal(shown.count, '0 of 56', text);
  }
});

await check('examples in one click', async () => {
  const p = track(await open(browser.context));
  const kind = p.page.getByRole('combobox', { name: 'Example' });
  const howMany = p.page.getByRole('spinbutton', { name: 'How many' });
  const make = p.page.getByRole('button', { name: 'Make' });
  assert.equal(await kind.inputValue(), 'random');
  assert.equal(await howMany.inputValue(), '16');
  for (const name of Object.keys(isOfKind)) {
    for (const n of [1, 2, 16, 64]) {
      await kind.selectOption(name);
      await howMany.fill(String(n));
      await make.click();
      const text = await p.values.inputValue();
      const table = text.split(' ').map(Number);
      const where = `${name}, ${n}: ${text}`;
      assert.equal(table.length, n, where);
      assert.ok(table.every((v) => Number.isInteger(v) && v >= 0 && v <= 99), where);
      assert.ok(isOfKind[name](table), where);
      assert.equal(await p.alert.textContent(), '', where);
      assert.deepEqual((await p.state()).table, table.map(String), where);
    }
  }
  const before = await p.state();
  for (const text of ['0', '65', '1.5', '-3', '']) {
    await howMany.fill(text);
    await make.click();
    assert.equal(await p.alert.textContent(), `How many: a whole number from 1 to 64, not “${text}”.`);
    assert.equal(await howMany.getAttribute('aria-invalid'), 'true');
    assert.deepEqual(await p.state(), before);
  }
  await howMany.fill('3');
  await howMany.press('Enter');
  assert.equal((await p.values.inputValue()).split(' ').length, 3);
  assert.equal(await howMany.getAttribute('aria-invalid'), null);
});

// The "Both sorts" table, by the names of its rows and columns.
const bothTable = (page) => page.getByRole('region', { name: 'Both sorts' }).getByRole('table').first()
  .evaluate((table) => {
    const heads = [...table.tHead.rows[0].cells].map((c) => c.textContent);
    return { heads, rows: [...table.tBodies[0].rows].map((r) => [...r.cells].map((c) => c.textContent)) };
  });
const countLabels = [['Comparisons', 'comparisons'], ['Writes to A', 'writes'], ['Copies to ag and ad', 'copies'],
  ['Allocations', 'allocations'], ['Moves', 'moves'], ['Trace lines', 'traceLines']];

await check('both sorts side by side', async () => {
  const p = track(await open(browser.context));
  for (const table of [sample, ['4', '4', '-1', '4', '0', '9', '2'], range(40, (k) => String((k * 17) % 23)), ['7']]) {
    await p.values.fill(table.join(' '));
    await p.algorithm.selectOption('insertion');
    await p.sort.click();
    const shown = await bothTable(p.page);
    assert.deepEqual(shown.heads, ['Count', 'Merge sort', 'Insertion sort']);
    const [merge, insertion] = [workOf(table, 'merge'), workOf(table, 'insertion')];
    assert.deepEqual(shown.rows, countLabels.map(([label, name]) => [label, String(merge[name]), String(insertion[name])]),
      table.join(' '));
  }
});

await check('the plot of the work as n grows', async () => {
  const p = track(await open(browser.context));
  const plot = p.page.getByRole('img', { name: 'Work as n grows' });
  assert.ok(await plot.isVisible());
  const numbers = p.page.getByRole('table').last();
  const details = p.page.locator('details');
  assert.equal(await details.evaluate((d) => d.open), false, 'the numbers are closed at first');
  await p.page.getByText('The numbers').click();
  assert.equal(await details.evaluate((d) => d.open), true);
  assert.ok(await numbers.isVisible());
  const kind = p.page.getByRole('combobox', { name: 'Example' });
  const heads = ['n', 'A[n − 1]', 'merge sort, comparisons', 'merge sort, writes to A', 'insertion sort, comparisons',
    'insertion sort, writes to A', 'n⌈log₂ n⌉', 'n(n − 1)/4'];
  for (const name of ['random', 'descending', 'few']) {
    if (name !== 'random') await kind.selectOption(name);
    const read = await numbers.evaluate((t) => ({
      heads: [...t.tHead.rows[0].cells].map((c) => c.textContent),
      rows: [...t.tBodies[0].rows].map((r) => [...r.cells].map((c) => c.textContent)),
    }));
    assert.deepEqual(read.heads, heads);
    assert.equal(read.rows.length, 64);
    const table = read.rows.map((r) => r[1]);
    assert.ok(isOfKind[name](table.map(Number)), `${name}: ${table.join(' ')}`);
    const expected = range(64, (k) => {
      const n = k + 1;
      const [m, i] = [workOf(table.slice(0, n), 'merge'), workOf(table.slice(0, n), 'insertion')];
      return [String(n), table[k], m.comparisons, m.writes, i.comparisons, i.writes, n * Math.ceil(Math.log2(n)),
        (n * (n - 1)) / 4].map(String);
    });
    assert.deepEqual(read.rows, expected, name);
    // Each line of the plot goes through its numbers: one scale for all.
    const lines = await plot.evaluate((svg) => [...svg.querySelectorAll('polyline')]
      .map((l) => l.getAttribute('points').split(' ').map((xy) => xy.split(',').map(Number))));
    assert.equal(lines.length, 6);
    const values = range(6, (s) => expected.map((row) => Number(row[s + 2])));
    // At n = 1 no sort does any work.
    const bottom = lines[0][0][1];
    const most = Math.max(...values.flat());
    const highest = Math.min(...lines.flat().map(([, y]) => y));
    const scale = (bottom - highest) / most;
    lines.forEach((points, s) => {
      assert.equal(points.length, 64);
      points.forEach(([x, y], k) => {
        assert.ok(Math.abs(bottom - y - values[s][k] * scale) < 0.2, `${name}, line ${s}, n = ${k + 1}`);
        if (k) assert.ok(x > points[k - 1][0]);
      });
    });
    if (name === 'descending') assert.equal(expected[63][4], '2016', 'every pair compared');
  }
});

// The fields of a page's link, read here without the page's reader.
const linkOf = (page) => Object.fromEntries(new URLSearchParams(new URL(page.url()).hash.slice(1)));
// The plot's numbers, as "The numbers" lists them, row by row.
const plotNumbers = (page) => page.locator('#tris-plot-table tbody').evaluate((b) =>
  [...b.rows].map((r) => [...r.cells].map((c) => c.textContent)));

// After each change the link says what the page shows, within a moment,
// at step 0 too; a reload or the link opened elsewhere gives the same page
// and the same plot.
await check('the link is always the page', async () => {
  const p = track(await open(browser.context));
  const kind = p.page.getByRole('combobox', { name: 'Example' });
  const by = p.page.getByRole('combobox', { name: 'Step by' });
  const settled = async (want) => {
    await p.page.waitForFunction((w) => {
      const f = new URLSearchParams(window.location.hash.slice(1));
      return Object.entries(w).every(([k, v]) => f.get(k) === v);
    }, want);
    return linkOf(p.page);
  };
  const first = await settled({ sort: 'merge', values: sample.join(','), step: '0', by: 'every', example: 'random' });
  assert.match(first.seed, /^\d+$/);

  await kind.selectOption('descending');
  await p.page.getByRole('spinbutton', { name: 'How many' }).fill('8');
  await p.page.getByRole('button', { name: 'Make' }).click();
  const made = (await p.values.inputValue()).split(' ');
  assert.ok(isOfKind.descending(made.map(Number)), made.join(' '));
  const afterMake = await settled({ sort: 'merge', values: made.join(','), step: '0', example: 'descending' });
  assert.notEqual(afterMake.seed, first.seed, 'a new table, a new seed');
  // The plot's table begins with the example, so its runs at n = 8 are the
  // counts of "Both sorts".
  const numbers = await plotNumbers(p.page);
  assert.deepEqual(numbers.slice(0, 8).map((r) => r[1]), made);
  const both = await bothTable(p.page);
  assert.deepEqual([numbers[7][2], numbers[7][4]], [both.rows[0][1], both.rows[0][2]]);

  await p.algorithm.selectOption('insertion');
  await settled({ sort: 'insertion', values: made.join(','), step: '0' });
  assert.match(await p.page.locator('#tris-title').textContent(), /^Insertion sort/);
  await by.selectOption('key');
  await settled({ sort: 'insertion', step: '0', by: 'key' });
  await p.box.focus();
  await p.page.keyboard.press('ArrowRight');
  await p.page.keyboard.press('ArrowRight');
  const stepped = (await p.state()).count.split(' ')[0];
  const link = await settled({ step: stepped, by: 'key', example: 'descending', seed: afterMake.seed });
  const shown = await p.state();

  for (const again of [track(await open(browser.context, `#${new URL(p.page.url()).hash.slice(1)}`)), null]) {
    const q = again ?? p;
    if (!again) {
      await p.page.reload();
      await p.page.waitForFunction(() => performance.getEntriesByName('tris-plotted').length > 0);
    }
    const where = again ? 'the link opened' : 'a reload';
    assert.deepEqual(await q.state(), shown, where);
    assert.equal(await q.values.inputValue(), made.join(','), where);
    assert.equal(await q.algorithm.inputValue(), 'insertion', where);
    assert.equal(await q.page.getByRole('combobox', { name: 'Step by' }).inputValue(), 'key', where);
    assert.equal(await q.page.getByRole('combobox', { name: 'Example' }).inputValue(), 'descending', where);
    assert.deepEqual(await plotNumbers(q.page), numbers, `the same plot: ${where}`);
    assert.deepEqual(linkOf(q.page), link, where);
  }

  // A new kind of example: a new plot, kept in the link.
  await kind.selectOption('few');
  const few = await settled({ example: 'few', values: made.join(',') });
  assert.notEqual(few.seed, afterMake.seed);
  assert.ok(isOfKind.few((await plotNumbers(p.page)).map((r) => Number(r[1]))));

  // A seed or a kind the page cannot use is said, and the default used:
  // random, and the seed of a link that gives none; the other one kept.
  for (const [fields, message, kept] of [['example=sorted&seed=3',
    'unknown example “sorted” in the link (random, ascending, descending, few or nearly): a random table is plotted',
    'example=random&seed=3'],
  ['example=few&seed=4294967296', 'seed “4294967296” in the link: a whole number from 0 to 4294967295; seed 0 is used',
    'example=few&seed=0']]) {
    const q = track(await open(browser.context, `#values=2,1&${fields}`));
    assert.equal(await q.alert.textContent(), message);
    assert.deepEqual((await q.state()).table, ['2', '1']);
    await q.page.waitForFunction((end) => window.location.hash.endsWith(end), `&${kept}`);
  }
});

// A link read field by field, in one page following each link as a changed
// fragment: the example and seed without values, the step on whatever
// table is shown, one plot for every link without a seed, and every field
// the page cannot use said in one alert, in English and in French, while
// the others apply.
await check('a link read field by field', async () => {
  const p = track(await open(browser.context, '#example=few&seed=12&step=3'));
  const kind = p.page.getByRole('combobox', { name: 'Example' });
  const by = p.page.getByRole('combobox', { name: 'Step by' });
  const stepsOf = (values, sort) => expectedStates(nativeSteps(values, sort)).length - 1;
  // The link as the page writes it back, once it has.
  const written = async (given) => {
    await p.page.waitForFunction((h) => window.location.hash !== h && window.location.hash.includes('&seed='), given);
    return linkOf(p.page);
  };
  const follow = async (hash) => {
    await p.page.evaluate((h) => { window.location.hash = h; }, hash);
    return written(hash);
  };
  let link = await written('#example=few&seed=12&step=3');
  assert.deepEqual(link, { sort: 'merge', values: sample.join(','), step: '3', by: 'every', example: 'few', seed: '12' });
  assert.equal(await kind.inputValue(), 'few');
  assert.equal((await p.state()).count, `3 of ${stepsOf(sample, 'merge')}`);
  assert.equal(await p.alert.textContent(), '');
  const few12 = await plotNumbers(p.page);
  assert.ok(isOfKind.few(few12.map((r) => Number(r[1]))));
  await follow('#values=9,8&example=few&seed=12');
  assert.deepEqual(await plotNumbers(p.page), few12, 'the plot of the same kind and seed, with values');

  // Without a seed, the plot is one and the same, and the link keeps it.
  link = await follow('#values=2,1');
  assert.match(link.seed, /^\d+$/);
  assert.equal(link.example, 'random');
  const seedless = await plotNumbers(p.page);
  const again = await follow('#sort=insertion&values=5,4,3&step=2');
  assert.equal(again.seed, link.seed);
  assert.deepEqual(await plotNumbers(p.page), seedless, 'another link without a seed');
  assert.equal((await p.state()).count, `2 of ${stepsOf(['5', '4', '3'], 'insertion')}`);

  // Every field refused, in one alert; the good values applied.
  const bad = '#sort=quick&values=2,1&step=x&by=fast&example=weird&seed=4294967296&exercise=bogus&mode=exam&set=abc';
  link = await follow(bad);
  const last = stepsOf(['2', '1'], 'merge');
  assert.equal(await p.alert.textContent(), [
    'unknown sort “quick” in the link (merge or insertion): the merge sort is shown',
    `step “x” in the link: a whole number from 0 to ${last}; the first step is shown`,
    'Step by “fast” in the link: not a choice for the merge sort; Step by is set to every step',
    'unknown example “weird” in the link (random, ascending, descending, few or nearly): a random table is plotted',
    'seed “4294967296” in the link: a whole number from 0 to 4294967295; seed 0 is used',
    'exercise “bogus” in the link: not a kind of exercise this page offers; no set of questions is opened from the link',
    'mode “exam” in the link: training or test; no set of questions is opened from the link',
    'set “abc” in the link: a whole number from 0 to 4294967295; no set of questions is opened from the link',
  ].join('\n'));
  assert.deepEqual(link, { sort: 'merge', values: '2,1', step: '0', by: 'every', example: 'random', seed: '0' });
  assert.deepEqual((await p.state()).table, ['2', '1']);
  assert.equal(await p.algorithm.inputValue(), 'merge');
  assert.equal(await by.inputValue(), 'every');
  assert.equal(await kind.inputValue(), 'random');
  assert.equal(await kind.getAttribute('aria-invalid'), 'true');
  assert.equal(await p.values.getAttribute('aria-invalid'), null);
  assert.ok(await p.alert.evaluate((e) => {
    const text = document.createRange();
    text.selectNodeContents(e);
    return new Set([...text.getClientRects()].map((r) => Math.round(r.top))).size >= 8;
  }), 'a line a field');
  await p.page.getByRole('combobox', { name: 'Language' }).selectOption('fr');
  assert.equal(await p.alert.textContent(), [
    'tri inconnu «\u202fquick\u202f» dans le lien (merge ou insertion)\u202f: le tri fusion le remplace',
    `étape «\u202fx\u202f» dans le lien\u202f: un entier de 0 à ${last}\u202f; la première étape est montrée`,
    'Avancer par «\u202ffast\u202f» dans le lien\u202f: pas un choix du tri fusion\u202f; on avance par chaque étape',
    'exemple inconnu «\u202fweird\u202f» dans le lien (random, ascending, descending, few ou nearly)\u202f: la courbe est celle d’un tableau au hasard',
    'graine «\u202f4294967296\u202f» dans le lien\u202f: un entier de 0 à 4294967295\u202f; la graine 0 la remplace',
    'exercice «\u202fbogus\u202f» dans le lien\u202f: pas un type d’exercice de cette page\u202f; aucune série de questions n’est ouverte à partir du lien',
    'mode «\u202fexam\u202f» dans le lien\u202f: training ou test\u202f; aucune série de questions n’est ouverte à partir du lien',
    'série «\u202fabc\u202f» dans le lien\u202f: un entier de 0 à 4294967295\u202f; aucune série de questions n’est ouverte à partir du lien',
  ].join('\n'));
  await p.page.getByRole('combobox', { name: 'Langue' }).selectOption('en');

  // A step past the last one, and a Step by of the other sort, which goes
  // back to every step.
  await by.selectOption('written');
  link = await follow('#sort=insertion&values=2,1&step=99&by=call&example=few&seed=12');
  const lastInsertion = stepsOf(['2', '1'], 'insertion');
  assert.equal(await p.alert.textContent(), [
    `step “99” in the link: a whole number from 0 to ${lastInsertion}; the last step is shown`,
    'Step by “call” in the link: not a choice for the insertion sort; Step by is set to every step'].join('\n'));
  assert.equal((await p.state()).count, `${lastInsertion} of ${lastInsertion}`);
  assert.deepEqual(link, { sort: 'insertion', values: '2,1', step: String(lastInsertion), by: 'every', example: 'few', seed: '12' });
  assert.deepEqual(await plotNumbers(p.page), few12);
  assert.equal(await kind.getAttribute('aria-invalid'), null);
});

// "The numbers" opened on a phone scroll in their own box: the page keeps
// the window's width.
await check('the numbers on a phone', async () => {
  const opened = await openPage(browser.context, url, { viewport: { width: 360, height: 740 } });
  const { page } = opened;
  await page.waitForFunction(() => performance.getEntriesByName('tris-plotted').length > 0);
  await page.getByText('The numbers').click();
  const region = page.getByRole('region', { name: 'The numbers' });
  assert.ok(await region.isVisible());
  const [page_, window_, box, table] = await region.evaluate((e) => [document.documentElement.scrollWidth,
    document.documentElement.clientWidth, e.getBoundingClientRect().right, e.scrollWidth]);
  assert.ok(page_ <= window_ && box <= window_, `the page ${page_} px wide, its box ending at ${box}, in ${window_}`);
  assert.ok(table > box, 'the numbers scroll in their box');
  assert.deepEqual(opened.problems, []);
  await page.close();
});

// The minus sign U+2212, as typeset text writes it, is a minus.
await check('the minus sign typed', async () => {
  const p = track(await open(browser.context));
  await p.values.fill('\u22125, 3 \u22122147483648');
  await p.sort.click();
  assert.equal(await p.alert.textContent(), '');
  assert.deepEqual((await p.state()).table, ['-5', '3', '-2147483648']);
  for (const [text, word] of [['\u2212', "'\u2212'"], ['\u2013 5', "'\u2013'"]]) {
    await p.values.fill(text);
    await p.sort.click();
    assert.equal(await p.alert.textContent(), `value 1: not an integer: ${word}`, text);
  }
  // The no-break spaces of pasted text separate values, as spaces do.
  await p.values.fill('3\u00a05\u202f\u22121');
  await p.sort.click();
  assert.equal(await p.alert.textContent(), '');
  assert.deepEqual((await p.state()).table, ['3', '5', '-1']);
});

// An empty table keeps the page's layout, and its sentence says what the
// sort does with it.
await check('an empty table', async () => {
  const p = track(await open(browser.context));
  const sentences = {
    merge: 'An empty table: triFusion(A, 0) touches no element, and writes only its two trace lines, “Sous Tri fusion” and “Tri fusion”.',
    insertion: 'An empty table: triInsertion(A, 0) has no value to insert, so it touches nothing and writes no trace line.',
  };
  for (const sort of ['merge', 'insertion']) {
    await p.algorithm.selectOption(sort);
    const places = async () => p.page.evaluate(() => ['.table-pane', '#tris-code-scroller', '#tris-counts',
      '#tris-trace-scroller', '.tris-both'].map((sel) => {
      const r = document.querySelector(sel).getBoundingClientRect();
      return [sel, Math.round(r.top + window.scrollY), Math.round(r.height)];
    }));
    await p.values.fill('7');
    await p.sort.click();
    const one = await places();
    await p.values.fill('');
    await p.sort.click();
    assert.equal(await p.alert.textContent(), '');
    assert.equal(await p.page.locator('#tris-sentence').textContent(), sentences[sort]);
    assert.deepEqual(await places(), one, `${sort}: the regions keep their room`);
    await p.box.focus();
    await p.page.keyboard.press('End');
    const trace = await p.page.locator('#tris-trace li').allTextContents();
    assert.deepEqual(trace, sort === 'merge' ? ['Sous Tri fusion', 'Tri fusion'] : []);
  }
});

// Predicts every choice of a sort of values, from the keyboard, right and
// wrong in turn, and checks what each answer shows.
async function predictAll(p, values, sort) {
  const { page } = p;
  const states = expectedStates(nativeSteps(values, sort));
  const last = states.length - 1;
  await p.box.focus();
  await page.keyboard.press('Home');
  const group = page.getByRole('group', { name: 'Your prediction' });
  // The room of the question and the verdict is kept: the table stays put.
  const tableTop = () => page.locator('.table-pane').evaluate((e) => e.getBoundingClientRect().top + window.scrollY);
  const top = await tableTop();
  let asked = 0;
  let right = 0;
  for (let guard = 0; guard < 4 * last; ++guard) {
    const before = await p.state();
    if (before.count === `${last} of ${last}`) break;
    await page.keyboard.press('ArrowRight');
    const question = await group.locator('.question').textContent();
    if (question === '') {
      assert.notEqual((await p.state()).count, before.count, 'a step without a question');
      continue;
    }
    // Asked before the step: the step shown has not moved, the focus is on
    // the first answer.
    const k = Number(before.count.split(' ')[0]) + 1;
    assert.equal((await p.state()).count, before.count);
    let expected;
    let names;
    if (sort === 'merge') {
      names = ['Left head', 'Right head'];
      const [l, r] = await Promise.all(names.map((n) => group.getByRole('button', { name: n }).textContent()));
      // A value with its copy's letter, where equal values are told apart.
      const [left, right2] = [l, r].map((t) => BigInt(t.replace(/^\D+/, '').replace(/[a-z]+$/, '')));
      expected = left < right2 ? 0 : 1;
      const [lName, rName] = [l, r].map((t) => t.replace(/^\D+/, ''));
      if (left === right2) assert.notEqual(lName, rName, `step ${k}: equal heads told apart`);
      const scratch = states[k].scratch;
      assert.ok(scratch, `step ${k}: a merge`);
    } else {
      names = ['Moves up', 'Stays'];
      const m = /cle = (-?\d+)[a-z]* is compared with A\[(\d+)\] = (-?\d+)/.exec(question);
      assert.ok(m, question);
      expected = BigInt(m[1]) < BigInt(m[3]) ? 0 : 1;
    }
    const focused = await page.evaluate(() => document.activeElement.textContent);
    assert.ok(focused.startsWith(names[0]), `the focus on ${names[0]}, not ${focused}`);
    const given = asked % 2 === 0 ? expected : 1 - expected;
    if (given === 1) await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    asked += 1;
    if (given === expected) right += 1;
    const after = await p.state();
    assert.equal(after.count, `${k} of ${last}`, 'the step the library took, shown');
    assert.deepEqual(after.table, states[k].table, `step ${k}: the table`);
    const verdict = await group.locator('.verdict').textContent();
    assert.ok(verdict.startsWith(given === expected ? 'Right.' : 'Not this time.'), verdict);
    if (given !== expected) {
      const rules = sort === 'merge'
        ? ['only when it is less than the right head', 'on equal heads the right run goes first']
        : ['moves up while cle is less than it', 'stays as soon as cle is not less than it'];
      assert.ok(verdict.includes(rules[expected]), verdict);
    }
    assert.equal(await group.locator('.score').textContent(), `${right} right of ${asked}`);
    assert.equal(await tableTop(), top, `step ${k}: the table moved`);
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')),
      'The table and its scratch tables', 'the focus back where it was');
  }
  assert.equal((await p.state()).count, `${last} of ${last}`);
  assert.equal(asked, workOf(values, sort).comparisons, 'one question a comparison');
}

await check('predicting the next step', async () => {
  const p = track(await open(browser.context));
  const { page } = p;
  const predict = page.getByRole('switch', { name: 'Predict' });
  assert.equal(await predict.isChecked(), false);
  assert.equal(await page.getByRole('group', { name: 'Your prediction' }).count(), 0);
  await predict.check();
  const group = page.getByRole('group', { name: 'Your prediction' });
  assert.equal(await group.locator('.score').textContent(), '', 'no score before the first answer');
  for (const [values, sort] of [[['2', '7', '2', '2', '7', '0', '2'], 'merge'], [['4', '1', '4', '3', '0'], 'insertion']]) {
    await p.values.fill(values.join(' '));
    await p.algorithm.selectOption(sort);
    await p.sort.click();
    await predictAll(p, values, sort);
  }
  // Play pauses at a question; "Previous step" and the slider go on as
  // ever, the question dropped.
  await p.values.fill(sample.join(' '));
  await p.algorithm.selectOption('merge');
  await p.sort.click();
  assert.equal(await group.locator('.score').textContent(), '', 'a new table, a new score, said from its first answer');
  const play = page.getByRole('button', { name: 'Play' });
  await page.getByRole('combobox', { name: 'Speed' }).selectOption('50');
  await play.click();
  await page.waitForFunction(() => document.getElementById('tris-question').textContent !== '');
  assert.equal(await play.getAttribute('aria-pressed'), 'false');
  const at = (await p.state()).count;
  await page.waitForTimeout(200);
  assert.equal((await p.state()).count, at, 'paused');
  // Play again while asked: still the question, and no playing on.
  await play.click();
  await page.waitForTimeout(200);
  assert.equal(await play.getAttribute('aria-pressed'), 'false');
  assert.equal((await p.state()).count, at);
  assert.notEqual(await group.locator('.question').textContent(), '');
  await page.getByRole('button', { name: 'Previous step' }).click();
  assert.equal(await group.locator('.question').textContent(), '');
  assert.equal((await p.state()).count, `${Number(at.split(' ')[0]) - 1} of 56`);
  await page.getByRole('slider', { name: 'Step' }).fill('30');
  assert.equal((await p.state()).count, '30 of 56');
  await predict.uncheck();
  assert.equal(await page.getByRole('group', { name: 'Your prediction' }).count(), 0);
  await page.getByRole('button', { name: 'Next step' }).click();
  assert.equal((await p.state()).count, '31 of 56');
});

mkdirSync(workdir, { recursive: true });
const explainPage = path.join(workdir, 'sample.html');
execFileSync(explain, ['-f', 'html', '-o', explainPage, '--', ...sample]);
const explainUrl = pathToFileURL(explainPage).href;

// The letters of equal values at each step, as the JSON steps alone give
// them: each element keeps the letter it started with, wherever a step
// moves it ('' for a value that stands once).
const lettersAtEachStep = (json) => expectedStates(json).map((state) => state.tags.map((tag) => tag ?? ''));

// Equal values carry their letters through every step of both sorts, and
// the last step says whether they kept their order.
await check('equal values told apart', async () => {
  const values = ['5', '3', '5', '1', '3', '8', '5'];
  for (const [sort, said] of [['merge', /not stable/], ['insertion', /is stable/]]) {
    const page = path.join(workdir, `equal-${sort}.html`);
    execFileSync(explain, ['-f', 'html', '-s', sort, '-o', page, '--', ...values]);
    const p = track(await open(browser.context, '', pathToFileURL(page).href));
    const expected = lettersAtEachStep(nativeSteps(values, sort));
    await p.box.focus();
    for (let k = 0; k < expected.length; ++k) {
      if (k) await p.page.keyboard.press('ArrowRight');
      const shown = await p.page.locator('#tris-cells li').evaluateAll((cells) =>
        cells.map((c) => c.querySelector('sub')?.textContent ?? ''));
      assert.deepEqual(shown, expected[k], `${sort}, step ${k}`);
    }
    assert.match(await p.page.locator('#tris-sentence').textContent(), said, sort);
  }
});

await check('predicting on a page of tris-explain', async () => {
  const p = track(await open(browser.context, '', explainUrl));
  await p.page.getByRole('switch', { name: 'Predict' }).check();
  await predictAll(p, sample, 'merge');
  await p.page.waitForURL(`${explainUrl}#step=56`);
});

// Every text a page shows, but the code, the trace and the values: its
// text nodes, accessible names and values, option texts, generated texts
// and title.
const textsOf = (page) => page.evaluate(() => {
  const found = new Set([document.title]);
  const skip = '#tris-code, #tris-trace, #tris-cells, .boxes, script, style, #tris-plot .tick';
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    if (!n.parentElement.closest(skip)) found.add(n.textContent.trim());
  }
  for (const e of document.querySelectorAll('[aria-label], [aria-valuetext], [title]')) {
    for (const name of ['aria-label', 'aria-valuetext', 'title']) if (e.hasAttribute(name)) found.add(e.getAttribute(name));
  }
  for (const e of document.querySelectorAll('*')) {
    const content = getComputedStyle(e, '::after').content;
    if (content.startsWith('"') && !e.closest(skip)) found.add(content.slice(1, -1).trim());
  }
  found.delete('');
  return [...found];
});

// What may be the same in both languages: names from the code, values,
// numbers, formulas and the languages' own names.
// The letters that tell equal values apart are neither language's.
const neutral = (text) => /^[^A-Za-zÀ-ÿ]*$/.test(text) || /^[a-z]{1,2}$/.test(text) ||
  /^(A|ag|ad|cle|i|j|n|n1|n2|indg|indd|first|middle|size|English|Français|n⌈log₂ n⌉|n\(n − 1\)\/4|A\[n − 1\])$/.test(text) ||
  /^(triFusion|triInsertion|sousTriFusion|fusion)\(A(, \d+)*\)$/.test(text) || /^(indg|indd) = \d+$/.test(text) ||
  /^(← )?[A-Za-z]+\[\d+\]$/.test(text);

// The same states of a page in either language: the first step, a merge
// step with a question and a verdict, the last step, an alert, and the
// insertion sort.
async function visit(p, collect) {
  const { page } = p;
  // Asked after step k, answered, then at the last step.
  const predictOnce = async (k, answer) => {
    await page.evaluate((step) => window.trisPlayer.go(step), k);
    await page.locator('[data-go="next"]').click();
    await collect();
    await page.locator(`[data-answer="${answer}"]`).click();
    await collect();
    await page.locator('[data-go="last"]').click();
    await collect();
  };
  await collect();
  await page.locator('#tris-predict').check();
  await predictOnce(11, 'left');
  await page.evaluate(() => window.trisPlayer.go(12));
  await collect();
  if (await page.locator('#tris-values').count()) {
    await page.locator('#tris-values').fill('4 3 x');
    await page.locator('#tris-sort').click();
    await collect();
    await page.locator('#tris-values').fill('4 3 5 1 2');
    await page.locator('#tris-algorithm').selectOption('insertion');
    await page.locator('#tris-sort').click();
    await predictOnce(1, 'stays');
    await page.locator('#tris-how-many').fill('0');
    await page.locator('#tris-make').click();
    await collect();
  }
}

// The texts of the French page that its English twin shows too, over the
// same states of both, and how many French texts were compared.
async function englishLeft(english, french) {
  const shown = [new Set(), new Set()];
  for (const [k, p] of [english, french].entries()) {
    await visit(p, async () => (await textsOf(p.page)).forEach((t) => shown[k].add(t)));
  }
  const [inEnglish, inFrench] = shown;
  return { left: [...inFrench].filter((t) => inEnglish.has(t) && !neutral(t)), compared: inFrench.size };
}

const french = await launch({ locale: 'fr-FR' });

await check('in French', async () => {
  const p = track(await open(french.context));
  const { page } = p;
  assert.equal(await page.getAttribute('html', 'lang'), 'fr');
  assert.equal(await page.title(), 'Les tris de tris dans votre navigateur, pas à pas');
  const controls = [
    ['form', 'Votre tableau'], ['textbox', 'Valeurs'], ['combobox', 'Algorithme'], ['button', 'Trier'],
    ['combobox', 'Exemple'], ['spinbutton', 'Combien'], ['button', 'Créer'], ['button', 'Première étape'],
    ['button', 'Étape précédente'], ['button', 'Lancer'], ['button', 'Étape suivante'], ['button', 'Dernière étape'],
    ['slider', 'Étape'], ['combobox', 'Vitesse'], ['combobox', 'Avancer par'], ['combobox', 'Langue'],
    ['switch', 'Prédire'], ['region', 'Tableau'], ['region', 'Le code'], ['region', 'Appels'],
    ['region', 'Décomptes'], ['region', 'La trace'], ['region', 'Les deux tris'], ['img', 'Le travail quand n croît'],
    ['group', 'Le tableau et ses tableaux de travail'],
  ];
  for (const [role, name] of controls) {
    assert.equal(await page.getByRole(role, { name, exact: true }).count(), 1, `${role} "${name}"`);
  }
  await page.getByRole('switch', { name: 'Prédire' }).check();
  for (const name of ['Tête gauche', 'Tête droite']) {
    assert.equal(await page.getByRole('group', { name: 'Votre prédiction' }).getByRole('button', { name }).count(), 1);
  }
  await page.getByRole('switch', { name: 'Prédire' }).uncheck();
  await page.getByRole('textbox', { name: 'Valeurs' }).fill('3 x');
  await page.getByRole('button', { name: 'Trier' }).click();
  assert.equal(await p.alert.textContent(), "valeur 2\u202f: pas un entier\u202f: 'x'");

  // No text of the English page is left in the French one.
  const again = track(await open(french.context));
  const { left, compared } = await englishLeft(track(await open(browser.context)), again);
  assert.deepEqual(left, [], 'English left in the French page');
  assert.ok(compared > 100, `${compared} texts compared`);

  // "Langue" switches, and back, the step kept.
  await again.page.evaluate(() => window.trisPlayer.go(7));
  await again.page.getByRole('combobox', { name: 'Langue' }).selectOption('en');
  assert.equal(await again.page.getAttribute('html', 'lang'), 'en');
  assert.equal(await again.page.getByRole('button', { name: 'Next step' }).count(), 1);
  assert.equal(await again.page.title(), 'The tris sorts in your browser, step by step');
  const last = expectedStates(nativeSteps(['4', '3', '5', '1', '2'], 'insertion')).length - 1;
  assert.equal((await again.state()).count, `7 of ${last}`);
  await again.page.getByRole('combobox', { name: 'Language' }).selectOption('fr');
  assert.equal(await again.page.getByRole('button', { name: 'Étape suivante' }).count(), 1);
});

await check('a page of tris-explain in French', async () => {
  const p = track(await open(french.context, '#step=3', explainUrl));
  assert.equal(await p.page.getAttribute('html', 'lang'), 'fr');
  assert.equal(await p.page.title(), 'Tri fusion de 5 valeurs, pas à pas');
  assert.equal(await p.page.getByRole('button', { name: 'Étape suivante' }).count(), 1);
  assert.equal(await p.page.locator('#tris-count').textContent(), '3 sur 56');
  const english = track(await open(browser.context, '', explainUrl));
  assert.deepEqual((await englishLeft(english, p)).left, [], 'English left in the French page');
});

await check('no accessibility fault while predicting', async () => {
  for (const [context, lang] of [[browser.context, 'en'], [french.context, 'fr']]) {
    for (const viewport of [{ width: 1280, height: 800 }, { width: 360, height: 740 }]) {
      const p = track(await open(context));
      await p.page.setViewportSize(viewport);
      await p.page.locator('#tris-predict').check();
      await p.page.evaluate(() => window.trisPlayer.go(11));
      await p.page.locator('[data-go="next"]').click();
      for (const scheme of ['light', 'dark']) {
        await p.page.emulateMedia({ colorScheme: scheme, reducedMotion: 'reduce' });
        assert.deepEqual(await checkAccessibility(p.page), [], `${lang}, ${viewport.width} px, ${scheme}, asked`);
      }
      // The question reads across the box, a line or two, and nothing
      // scrolls sideways.
      const [lines, wide] = await p.page.evaluate(() => {
        const q = document.getElementById('tris-question');
        const line = parseFloat(getComputedStyle(q).lineHeight);
        return [q.scrollHeight / line, document.documentElement.scrollWidth <= window.innerWidth];
      });
      assert.ok(lines <= 3, `${lang}, ${viewport.width} px: the question takes ${lines} lines`);
      assert.ok(wide, `${lang}, ${viewport.width} px: the page scrolls sideways`);
      await p.page.locator('[data-answer="left"]').click();
      assert.deepEqual(await checkAccessibility(p.page), [], `${lang}, ${viewport.width} px, answered`);
      assert.deepEqual(await checkContrast(p.page), [], `${lang}, ${viewport.width} px: the contrast`);
    }
  }
});

await check('no console error and no request', async () => {
  for (const p of opened) problems.push(...p.problems);
  assert.deepEqual(problems, []);
});

await french.close();
await browser.close();
process.exit(failed() ? 1 : 0);
