// What the browser tests compare the pages with: the states the JSON steps
// lead to, worked out on their own, what a page shows, and the contrast of
// its text.
import { parseSteps, statesOf } from '../player/working.mjs';

// The JSON steps of tris-explain, numbers kept as their text, and the
// states they lead to, worked out on their own (working.mjs).
export { parseSteps } from '../player/working.mjs';

// The states after each step of json, as statesOf in working.mjs gives them.
export function expectedStates(json) {
  return statesOf(parseSteps(json));
}

// The Table, Calls, Trace, Code and Counts regions, found by their roles and
// names, and the sentence.
export function playerRegions(page) {
  const find = (role, name) => page.getByRole(role, name ? { name, exact: true } : {}).elementHandle();
  return Promise.all([find('region', 'Table'), find('region', 'Trace'), find('region', 'Calls'),
    find('region', 'Code'), find('region', 'Counts'), page.locator('#tris-sentence').elementHandle()]);
}

// Their list items, the scratch tables' boxes (null for one not in use),
// the line of code marked (its index), the counts by name, the step counter
// and the sentence, read in one go.
export async function playerState(page, regions) {
  return page.evaluate(([table, trace, calls, code, counts, status]) => {
    // A cell's value, without its letter and what a screen reader is told.
    const value = (e) => [...e.childNodes].filter((c) => c.nodeName !== 'SUB' && !c.classList?.contains('words')
      && !c.classList?.contains('said'))
      .map((c) => c.textContent).join('');
    const items = (region) => [...region.querySelectorAll('li')].map(value);
    const boxes = (name) => {
      const group = table.querySelector(`[role="group"][aria-label="Scratch table ${name}"]`);
      const inUse = group.getClientRects().length && getComputedStyle(group.querySelector('.boxes')).visibility !== 'hidden';
      // The boxes shown, by their place in the layout, not by the page's say.
      return inUse ? [...group.querySelectorAll('.box')].filter((b) => b.getClientRects().length)
        .map(value) : null;
    };
    const lines = [...code.querySelectorAll('li')];
    return {
      table: items(table.querySelector('ol')),
      trace: items(trace),
      calls: items(calls),
      scratch: { ag: boxes('ag'), ad: boxes('ad') },
      code: lines.filter((li) => li.getAttribute('aria-current') === 'step').map((li) => lines.indexOf(li)),
      counts: Object.fromEntries([...counts.querySelectorAll('li')].map((li) => [li.firstChild.textContent,
        Number(li.lastChild.textContent)])),
      count: document.getElementById('tris-count').textContent,
      sentence: status.textContent,
    };
  }, regions);
}

// The counts a page shows, by the names it gives them, of the counts of a
// state.
export function shownCounts(sort, counts) {
  const names = sort === 'merge'
    ? [['Comparisons', 'comparisons'], ['Writes to A', 'writes'], ['Copies to ag and ad', 'copies'],
      ['Allocations', 'allocations'], ['Trace lines', 'traceLines']]
    : [['Comparisons', 'comparisons'], ['Writes to A', 'writes'], ['Moves', 'moves'], ['Trace lines', 'traceLines']];
  return Object.fromEntries(names.map(([label, name]) => [label, counts[name]]));
}

// Every text on the page, pseudo-elements included, whose contrast with what
// stands behind it is below 4.5:1.
export async function checkContrast(page) {
  return page.evaluate(() => {
    const rgb = (text) => {
      const m = /rgba?\(([\d.]+),? ([\d.]+),? ([\d.]+)(?:,? \/? ?([\d.]+))?\)/.exec(text);
      return m ? { c: [+m[1], +m[2], +m[3]], a: m[4] === undefined ? 1 : +m[4] } : null;
    };
    const luminance = ({ c }) => {
      const [r, g, b] = c.map((v) => {
        const s = v / 255;
        return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const background = (el) => {
      for (let e = el; e; e = e.parentElement) {
        const b = rgb(getComputedStyle(e).backgroundColor);
        if (b && b.a > 0) return b;
      }
      return rgb(getComputedStyle(document.documentElement).backgroundColor);
    };
    const low = [];
    const test = (el, style, text, behind) => {
      const fg = rgb(style.color);
      const bg = background(behind);
      const [a, b] = [luminance(fg), luminance(bg)].sort((x, y) => y - x);
      const ratio = (a + 0.05) / (b + 0.05);
      if (ratio < 4.5) low.push(`${text.trim().slice(0, 30)}: ${style.color} on ${bg.c}: ${ratio.toFixed(2)}`);
    };
    for (const el of document.body.querySelectorAll('*')) {
      if (!el.getClientRects().length) continue;
      const own = [...el.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE)
        .map((n) => n.textContent).join('');
      if (own.trim()) test(el, getComputedStyle(el), own, el);
      for (const pseudo of ['::before', '::after']) {
        const style = getComputedStyle(el, pseudo);
        if (style.content === 'none' || style.content === '""' || style.content === 'normal') continue;
        // A pseudo-element placed outside its box stands on what is behind it.
        test(el, style, style.content, style.position === 'absolute' ? el.parentElement : el);
      }
    }
    return low;
  });
}

// Walks every step of the page shown, and lists what is wrong with what it
// shows: a cell that the step names (the element written, the heads or the
// value compared, the element taken, the key) out of the visible part of
// its row; the Table region or the controls moved; the page wider than the
// window.
export async function checkInView(page) {
  return page.evaluate(() => {
    const player = window.trisPlayer;
    const last = player.replay.states.length - 1;
    const table = document.querySelector('.table-pane');
    const controls = document.querySelector('[role="group"][aria-label="Playback"]');
    const where = (e) => {
      const r = e.getBoundingClientRect();
      return `${r.left},${r.top},${r.width},${r.height}`;
    };
    const problems = [];
    let placed = null;
    for (let k = 0; k <= last; ++k) {
      player.go(k);
      const named = document.querySelectorAll(
        '.cells li.written, .cells li.compared, .box.head, .box.head-asked, .box.taken, #tris-key .box.key');
      for (const cell of named) {
        if (!cell.getClientRects().length) continue;
        const box = cell.closest('.row-scroll').getBoundingClientRect();
        const r = cell.getBoundingClientRect();
        if (r.left < box.left - 0.5 || r.right > box.right + 0.5) {
          problems.push(`step ${k}: ${cell.className} ${cell.dataset.index} out of sight`);
        }
      }
      const now = `${where(table)} ${where(controls)}`;
      if (placed !== null && now !== placed) problems.push(`step ${k}: the table or the controls moved`);
      placed = now;
      if (document.documentElement.scrollWidth > window.innerWidth) problems.push(`step ${k}: the page scrolls sideways`);
      if (problems.length > 5) break;
    }
    return problems;
  });
}
