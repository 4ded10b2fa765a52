// A step seen whole, in headless Chromium, on a page of tris-explain's and
// on the web page, at 1280×800 and 360×740, for 7 and 64 values and both
// sorts: at every step, with the player in view, "Next step", the sentence,
// every cell the step names and the lit line of code are in the window,
// and in Predict the question and its answers; the window never scrolls by
// itself and the regions keep their place; the Overview's bars are A as
// the JSON steps leave it; each cell says its marks in words; the keys on a
// focused button; the announcements during Play; the sound's pitches; the
// printed handout.
//   node screen.test.mjs NATIVE_TRIS_EXPLAIN WORKDIR [WEB_PAGE]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { checkAccessibility, checker, launch, openPage } from './browser.mjs';
import { workingOf } from '../player/working.mjs';

const [explain, workdir, webPage] = process.argv.slice(2);
mkdirSync(workdir, { recursive: true });
const range = (n, f) => Array.from({ length: n }, (_, k) => f(k));
const seven = ['38', '27', '43', '3', '9', '82', '10'];
const sixtyFour = range(64, (k) => String(((k * 37) % 64) - 20));
const jsonOf = (values, sort) => execFileSync(explain, ['-f', 'json', '-s', sort, '--', ...values], { encoding: 'utf8' })
  .trim().split('\n').map((line) => JSON.parse(line));

function pageOf(values, sort) {
  const file = path.join(workdir, `${sort}-${values.length}.html`);
  execFileSync(explain, ['-f', 'html', '-s', sort, '-o', file, '--', ...values]);
  return pathToFileURL(file).href;
}

// Walks every step with "Next step" (and each question it asks, answered,
// in Predict) and returns what was out of the window or moved.
function walk(page) {
  return page.evaluate(async () => {
    const player = window.trisPlayer;
    const problems = [];
    const inWindow = (e, what) => {
      const r = e.getBoundingClientRect();
      if (r.top < -0.5 || r.bottom > innerHeight + 0.5 || r.left < -0.5 || r.right > innerWidth + 0.5) {
        problems.push(`step ${player.step}: ${what} out of the window (${Math.round(r.top)}..${Math.round(r.bottom)})`);
      }
    };
    // Whether e is within the part of its row's box that shows.
    const shown = (e, what) => {
      const box = e.closest('.row-scroll').getBoundingClientRect();
      const r = e.getBoundingClientRect();
      if (r.left < box.left - 0.5 || r.right > box.right + 0.5) problems.push(`step ${player.step}: ${what} scrolled out`);
      inWindow(e, what);
    };
    const places = () => ['.table-pane', '.code-pane', '.counts-pane', '.trace-pane', '.controls', '.settings']
      .map((s) => {
        const r = document.querySelector(s).getBoundingClientRect();
        return `${s} ${r.left},${r.top},${r.width},${r.height}`;
      }).join(' | ');
    const next = document.querySelector('[data-go="next"]');
    next.focus();
    const start = { y: scrollY, places: places() };
    const last = player.lastStep();
    for (let guard = 0; player.step < last && guard < 5000; ++guard) {
      next.click();
      const asked = player.session.asking >= 0;
      inWindow(next, 'Next step');
      inWindow(document.getElementById('tris-sentence'), 'the sentence');
      const lit = document.querySelector('#tris-code li[aria-current]');
      if (lit) inWindow(lit, 'the lit line');
      for (const cell of document.querySelectorAll(
        '.cells li.written, .cells li.compared, .cells li.next, .box.head, .box.head-asked, .box.taken, #tris-key .box.key')) {
        if (cell.getClientRects().length) shown(cell, `${cell.className} ${cell.dataset.index}`);
      }
      if (asked) {
        inWindow(document.getElementById('tris-question'), 'the question');
        for (const b of document.querySelectorAll('[data-answer]')) if (!b.hidden) inWindow(b, b.textContent);
        document.querySelector('[data-answer]:not([hidden])').click();
      }
      if (scrollY !== start.y) problems.push(`step ${player.step}: the window scrolled`);
      if (places() !== start.places) problems.push(`step ${player.step}: a region moved: ${places()}`);
      if (problems.length > 4) break;
    }
    return problems;
  });
}

const { check, failed } = checker();
const browser = await launch();
const opened = [];

const sizes = [{ width: 1280, height: 800 }, { width: 360, height: 740 }];
const targets = [];
for (const values of [seven, sixtyFour]) {
  for (const sort of ['merge', 'insertion']) targets.push({ name: `tris-explain, ${values.length} values, ${sort}`, url: pageOf(values, sort) });
}
if (webPage) {
  for (const values of [seven, sixtyFour]) {
    for (const sort of ['merge', 'insertion']) {
      targets.push({ name: `web page, ${values.length} values, ${sort}`,
        url: `${pathToFileURL(webPage).href}#sort=${sort}&values=${values.join(',')}&step=0` });
    }
  }
}

await check('every step seen whole, nothing moving, at both sizes, predicting or not', async () => {
  const problems = [];
  const walks = targets.flatMap(({ name, url }) => sizes.flatMap((viewport) => [false, true].map((predicting) => async () => {
    const p = await openPage(browser.context, url, { viewport, media: { reducedMotion: 'reduce' } });
    opened.push(p);
    await p.page.waitForFunction(() => window.trisPlayer && window.trisPlayer.replay);
    if (predicting) await p.page.locator('#tris-predict').check();
    // The player in view: its buttons at the top of the window.
    await p.page.evaluate(() => document.querySelector('.controls').scrollIntoView());
    const found = await walk(p.page);
    problems.push(...found.map((f) => `${name}, ${viewport.width} px${predicting ? ', predicting' : ''}: ${f}`));
    await p.page.close();
  })));
  // Four pages at a time, each in its own renderer.
  const worker = async () => {
    while (walks.length) await walks.shift()();
  };
  await Promise.all([worker(), worker(), worker(), worker()]);
  assert.deepEqual(problems.sort(), []);
});

await check('in French too, in the dark scheme, on a phone', async () => {
  const french = await launch({ locale: 'fr-FR' });
  try {
    const problems = [];
    for (const sort of ['merge', 'insertion']) {
      const p = await openPage(french.context, pageOf(seven, sort),
        { viewport: { width: 360, height: 740 }, media: { colorScheme: 'dark', reducedMotion: 'reduce' } });
      await p.page.locator('#tris-predict').check();
      await p.page.evaluate(() => document.querySelector('.controls').scrollIntoView());
      problems.push(...(await walk(p.page)).map((f) => `${sort}: ${f}`));
      assert.deepEqual(await checkAccessibility(p.page), [], `${sort}, in French, dark`);
      assert.deepEqual(p.problems, []);
    }
    assert.deepEqual(problems, []);
  } finally {
    await french.close();
  }
});

await check('the Overview is A at every step; each cell says its marks', async () => {
  for (const sort of ['merge', 'insertion']) {
    const values = ['5', '3', '5', '1', '-3', '8', '5'];
    const events = jsonOf(values, sort);
    const { frames } = workingOf(values, events);
    const p = await openPage(browser.context, pageOf(values, sort), { media: { reducedMotion: 'reduce' } });
    opened.push(p);
    const { page } = p;
    let frame = 0;
    for (let k = 1; k < events.length - 1; ++k) {
      await page.evaluate((n) => window.trisPlayer.go(n), k);
      const e = events[k];
      if (e.event === 'elementMerged' || e.event === 'keyMoved' || e.event === 'keyStored') frame += 1;
      const bars = await page.locator('#tris-bars li').evaluateAll((li) => li.map((b) => [b.dataset.index, b.dataset.value]));
      assert.deepEqual(bars, frames[frame].map((v, j) => [String(j), v]), `${sort}, step ${k}: the bars`);
      const said = await page.locator('#tris-cells li').evaluateAll((li) => li.map((c) => c.querySelector('.words')?.textContent ?? ''));
      if (e.event === 'elementMerged' || e.event === 'keyStored') {
        const at = e.event === 'elementMerged' ? e.i : e.to;
        assert.match(said[at], /just written/, `${sort}, step ${k}: A[${at}] says it was just written`);
      }
      if (e.event === 'keyCompared') assert.match(said[e.j], /compared with cle/, `${sort}, step ${k}`);
      // Each bar inside its box; the one compared with cle ringed, in the
      // colour of the heads, unlike a bar with no mark.
      const drawn = await page.locator('#tris-bars li').evaluateAll((li) => li.map((b) => {
        const bar = getComputedStyle(b, '::before');
        return { top: parseFloat(bar.top), bottom: parseFloat(bar.top) + parseFloat(bar.height), room: b.clientHeight,
          marks: b.className, colour: bar.backgroundColor };
      }));
      for (const [j, bar] of drawn.entries()) {
        assert.ok(bar.top >= -0.5 && bar.bottom <= bar.room + 0.5, `${sort}, step ${k}: bar ${j} at ${bar.top}..${bar.bottom} of ${bar.room}`);
      }
      if (e.event === 'keyCompared') {
        const plain = drawn.find((bar) => bar.marks === '');
        assert.match(drawn[e.j].marks, /\bcompared\b/, `${sort}, step ${k}: the bar compared`);
        if (plain) assert.notEqual(drawn[e.j].colour, plain.colour, `${sort}, step ${k}: the bar compared ringed`);
      }
      if (e.event === 'mergeStarted') {
        for (let j = 0; j < values.length; ++j) {
          const inside = j >= e.first && j < e.size;
          assert.equal(/the range at work/.test(said[j]), inside, `${sort}, step ${k}: A[${j}]`);
          if (!inside) {
            assert.ok(['', ', sorted', ', sorted, start of another sorted run'].includes(said[j]),
              `${sort}, step ${k}: A[${j}] outside says "${said[j]}"`);
          }
        }
      }
    }
    // While a question is open, the heads it names are marked, and said.
    if (sort === 'merge') {
      await page.locator('#tris-predict').check();
      await page.evaluate(() => window.trisPlayer.go(0));
      for (let asked = 0; asked < 6;) {
        await page.locator('[data-go="next"]').click();
        if (await page.locator('#tris-question').textContent() === '') continue;
        asked += 1;
        const [left, right] = await Promise.all(['left', 'right'].map((a) =>
          page.locator(`[data-answer="${a}"] .value`).textContent()));
        assert.equal(await page.locator('.box.head').count(), 0, 'no head compared yet');
        const heads = await page.locator('.box.head-asked').evaluateAll((b) => b.map((x) =>
          [...x.children].filter((c) => !c.classList.contains('said')).map((c) => c.textContent).join('')));
        assert.deepEqual(heads, [left, right], 'the heads asked about');
        const i = Number((await page.locator('#tris-question').textContent()).match(/A\[(\d+)\]/)[1]);
        assert.match(await page.locator(`#tris-cells li[data-index="${i}"] .words`).textContent(), /next to be written/);
        assert.deepEqual(await checkAccessibility(page), [], 'a question open');
        await page.locator('[data-answer="left"]').click();
        assert.notEqual(await page.locator('#tris-question').textContent(), '', 'the question stays beside its verdict');
      }
    }
  }
});

await check('the rows are lists that scroll by hand; the legend’s marks differ; what is said, and where', async () => {
  const p = await openPage(browser.context, pageOf(sixtyFour, 'merge'), { viewport: { width: 360, height: 740 } });
  opened.push(p);
  const { page } = p;
  const events = jsonOf(sixtyFour, 'merge');
  const copy = events.findIndex((e) => e.line === 'CopySousTable');
  await page.evaluate((k) => window.trisPlayer.go(k), copy);
  for (const [row, count] of [['#tris-cells', 64], ['#tris-ag ol.boxes', 1], ['#tris-ad ol.boxes', 1]]) {
    const indexes = await page.locator(`${row} > li:not([hidden])`).evaluateAll((li) => li.map((e) => e.dataset.index));
    assert.deepEqual(indexes, range(count, String), `${row}: a list in index order`);
  }
  // By hand: a sideways wheel, then a drag, on the row of A.
  const row = page.locator('#tris-cells').locator('..');
  const left = () => row.evaluate((e) => e.scrollLeft);
  const before = await left();
  const box = await row.boundingBox();
  await page.mouse.move(box.x + 100, box.y + 20);
  await page.mouse.wheel(120, 0);
  await page.waitForFunction(([e, was]) => e.scrollLeft > was, [await row.elementHandle(), before]);
  await page.mouse.move(box.x + 200, box.y + 20);
  await page.mouse.down();
  await page.mouse.move(box.x + 20, box.y + 20, { steps: 4 });
  await page.mouse.up();
  assert.ok(await left() > before + 120, 'a drag scrolls the row');

  for (const sort of ['merge', 'insertion']) {
    const q = await openPage(browser.context, pageOf(seven, sort));
    opened.push(q);
    for (const scheme of ['light', 'dark']) {
      await q.page.emulateMedia({ colorScheme: scheme });
      const looks = await q.page.locator('.legend .mark').evaluateAll((marks) => marks.filter((m) => m.getClientRects().length)
        .map((m) => {
          const s = getComputedStyle(m.querySelector('.swatch'));
          return [m.textContent, [s.backgroundColor, s.borderStyle, s.boxShadow, s.outlineStyle, s.textDecorationLine].join(' ')];
        }));
      const seen = new Map();
      for (const [name, look] of looks) {
        assert.ok(!seen.has(look), `${sort}, ${scheme}: "${name}" looks like "${seen.get(look)}"`);
        seen.set(look, name);
      }
      assert.ok(looks.length >= (sort === 'merge' ? 8 : 5), `${sort}: ${looks.length} marks`);
    }
  }
  // The answers are described by their question; the verdict and the score
  // are announced.
  assert.deepEqual(await page.locator('[data-answer]').evaluateAll((b) => b.map((e) => e.getAttribute('aria-describedby'))),
    ['tris-question', 'tris-question', 'tris-question', 'tris-question']);
  assert.equal(await page.locator('#tris-verdict').getAttribute('role'), 'status');
  assert.equal(await page.locator('#tris-score').getAttribute('aria-live'), 'polite');
  assert.equal(await page.locator('#tris-question').getAttribute('aria-live'), 'polite');
  if (webPage) {
    const web = await openPage(browser.context, pathToFileURL(webPage).href);
    opened.push(web);
    const first = await web.page.evaluate(() => {
      const h = document.querySelector('h1');
      return [h.textContent, h.nextElementSibling.textContent, h.compareDocumentPosition(document.querySelector('form')) & 4];
    });
    assert.deepEqual(first.slice(0, 1), ['The tris sorts in your browser']);
    assert.ok(first[1].length > 40 && first[2], 'a line under the heading, before the form');
  }
});

await check('the keys on a focused button; few announcements during Play', async () => {
  const p = await openPage(browser.context, pageOf(sixtyFour, 'merge'), { media: { reducedMotion: 'reduce' } });
  opened.push(p);
  const { page } = p;
  await page.locator('[data-go="next"]').click();
  const count = () => page.locator('#tris-count').textContent();
  assert.match(await count(), /^1 of /);
  for (const [key, wanted] of [['ArrowRight', /^2 of /], ['ArrowLeft', /^1 of /], ['End', /^(\d+) of \1$/], ['Home', /^0 of /]]) {
    await page.keyboard.press(key);
    assert.match(await count(), wanted, `${key} on "Next step"`);
  }
  await page.locator('#tris-speed').focus();
  await page.keyboard.press('ArrowDown');
  assert.match(await count(), /^0 of /, 'the arrows stay the select’s');
  await page.locator('#tris-speed').selectOption('50');
  await page.evaluate(() => {
    window.said = 0;
    new MutationObserver(() => { window.said += 1; }).observe(document.getElementById('tris-said'),
      { childList: true, characterData: true, subtree: true });
  });
  await page.locator('[data-go="play"]').click();
  await page.waitForTimeout(5000);
  const steps = Number((await count()).split(' ')[0]);
  await page.locator('[data-go="play"]').click();
  const said = await page.evaluate(() => window.said);
  assert.ok(steps > 50, `${steps} steps in 5 s`);
  assert.ok(said <= 7, `${said} announcements in 5 s of Play`);
  assert.equal(await page.locator('#tris-said').textContent(), await page.locator('#tris-sentence').textContent(),
    'the step reached is said when Play stops');
});

await check('the sound: off, no audio context; on, a tone a value written or compared', async () => {
  const values = ['5', '3', '9', '1', '-3'];
  for (const sort of ['merge', 'insertion']) {
    const page = await browser.context.newPage();
    await page.addInitScript(() => {
      window.tones = [];
      window.contexts = 0;
      window.AudioContext = class {
        constructor() { window.contexts += 1; this.currentTime = 0; this.destination = {}; this.state = 'running'; }
        createOscillator() {
          const tone = { frequency: { value: 0 }, connect() {}, start: () => window.tones.push(tone.frequency.value), stop() {} };
          return tone;
        }
        createGain() { return { gain: { setValueAtTime() {}, exponentialRampToValueAtTime() {} }, connect() {} }; }
        resume() {}
      };
    });
    await page.goto(pageOf(values, sort));
    await page.waitForFunction(() => window.trisPlayer && window.trisPlayer.replay);
    const last = await page.evaluate(() => window.trisPlayer.lastStep());
    for (let k = 0; k < 5; ++k) await page.locator('[data-go="next"]').click();
    assert.equal(await page.evaluate(() => window.contexts), 0, 'no audio context while off');
    await page.getByRole('switch', { name: 'Sound' }).check();
    await page.evaluate(() => window.trisPlayer.go(0));
    for (let k = 0; k < last; ++k) await page.locator('[data-go="next"]').click();
    const tones = await page.evaluate(() => window.tones);
    // The values written, or compared with cle, step by step, from the JSON.
    const sounded = workingOf(values, jsonOf(values, sort)).steps.map((st) => st.sounded).filter((v) => v !== null);
    const pitch = (v) => 220 * 2 ** ((2 * (Number(v) + 3)) / 12);
    assert.deepEqual(tones.map((f) => f.toFixed(3)), sounded.map((v) => pitch(v).toFixed(3)), `${sort}: the pitches`);
    assert.equal(await page.evaluate(() => window.contexts), 1);
    await page.close();
  }
});

await check('printed: a handout of at most two A4 pages, without controls', async () => {
  const values = range(16, (k) => String((k * 7) % 16 + 1));
  for (const sort of ['merge', 'insertion']) {
    const targetsToPrint = [pageOf(values, sort)];
    if (webPage) targetsToPrint.push(`${pathToFileURL(webPage).href}#sort=${sort}&values=${values.join(',')}`);
    for (const url of targetsToPrint) {
      const p = await openPage(browser.context, url);
      opened.push(p);
      await p.page.waitForFunction(() => window.trisPlayer && window.trisPlayer.replay);
      await p.page.waitForTimeout(200);
      const pdf = await p.page.pdf({ format: 'A4' });
      const pages = (pdf.toString('latin1').match(/\/Type\s*\/Page\b(?!s)/g) ?? []).length;
      assert.ok(pages >= 1 && pages <= 2, `${sort}, ${url.slice(-20)}: ${pages} pages`);
      await p.page.emulateMedia({ media: 'print' });
      const controls = await p.page.evaluate(() => [...document.querySelectorAll('button, select, input')]
        .filter((e) => e.getClientRects().length).map((e) => e.id || e.textContent));
      assert.deepEqual(controls, [], 'no control printed');
      const handout = await p.page.locator('#tris-handout-steps li').count();
      const events = jsonOf(values, sort);
      assert.equal(handout, events.filter((e) => e.event === (sort === 'merge' ? 'mergeDone' : 'keyInserted')).length);
      assert.ok(await p.page.locator('#tris-code').isVisible(), 'the code printed');
    }
  }
});

await check('no console error and no request', async () => {
  assert.deepEqual(opened.flatMap((p) => p.problems), []);
});

await browser.close();
process.exit(failed() ? 1 : 0);
