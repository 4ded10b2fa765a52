// What the browser tests compare the pages with: the states the JSON steps
// lead to, worked out here on their own, what a page shows, and the contrast
// of its text.

// The JSON steps of tris-explain, numbers kept as their text: no string in
// them holds a digit, so quoting every number is exact.
export function parseSteps(json) {
  return json.split('\n').filter((l) => l !== '')
    .map((l) => JSON.parse(l.replace(/-?\d+/g, '"$&"')));
}

// The table, the trace lines, the calls under way, the scratch tables'
// boxes (null for a table not there), the key of the line of code that made
// the step and the work counted, after each step: step 0 is the table given,
// step k the state after the k-th event between "start" and "end".
export function expectedStates(json) {
  const events = parseSteps(json);
  const start = events.shift();
  const end = events.pop();
  let table = start.values.slice();
  let trace = [];
  let runs = null;
  let calls = [`${start.sort === 'merge' ? 'triFusion' : 'triInsertion'}(A, ${table.length})`];
  let scratch = { ag: null, ad: null };
  let inPlace = false;
  let counts = { comparisons: 0, writes: 0, copies: 0, allocations: 0, moves: 0, traceLines: 0 };
  const lineKeys = { 'Tri fusion': 'triFusionLine', 'Sous Tri fusion': 'sousTriFusionLine',
    Malloc: 'mallocLine', CopySousTable: 'copyLine' };
  const states = [{ table, trace, calls, scratch, counts,
    code: start.sort === 'merge' ? 'mergeStart' : 'insertionStart' }];
  for (const e of events) {
    let code = e.event;
    counts = { ...counts };
    if (e.event === 'rangeStarted') {
      calls = [...calls, `sousTriFusion(A, ${e.first}, ${e.size})`];
    } else if (e.event === 'rangeSorted' || e.event === 'mergeDone') {
      calls = calls.slice(0, -1);
      scratch = { ag: null, ad: null };
    }
    if (e.event === 'mergeStarted') {
      runs = { left: table.slice(+e.first, +e.middle), right: table.slice(+e.middle, +e.size), taken: { left: 0, right: 0 } };
      calls = [...calls, `fusion(A, ${e.first}, ${e.middle}, ${e.size})`];
      inPlace = false;
    } else if (e.event === 'mergedInPlace') {
      table = table.slice();
      table.splice(+e.first, e.values.length, ...e.values);
      inPlace = true;
    } else if (e.event === 'traceLine') {
      code = lineKeys[e.line];
      counts.traceLines += 1;
      if (runs && !inPlace && e.line === 'Malloc') {
        scratch = { ag: runs.left.map(() => ''), ad: runs.right.map(() => '') };
        counts.allocations += 2;
      } else if (runs && !inPlace && e.line === 'CopySousTable') {
        scratch = { ag: runs.left, ad: runs.right };
        counts.copies += runs.left.length + runs.right.length;
      }
    } else if (e.event === 'elementMerged') {
      table = table.slice();
      table[+e.i] = runs[e.run][+e.from];
      const leftDone = runs.taken.left === runs.left.length;
      const rightDone = runs.taken.right === runs.right.length;
      if (!leftDone && !rightDone) counts.comparisons += 1;
      counts.writes += 1;
      code = e.run === 'right' ? (leftDone ? 'leftUsedUp' : 'rightNotGreater')
        : rightDone ? 'rightUsedUp' : 'leftLess';
      runs.taken[e.run] += 1;
    } else if (e.event === 'keyCompared') {
      counts.comparisons += 1;
    } else if (e.event === 'keyMoved') {
      table = table.slice();
      table[+e.j + 1] = table[+e.j];
      counts.writes += 1;
      counts.moves += 1;
    } else if (e.event === 'keyStored') {
      table = table.slice();
      table[+e.to] = e.cle;
      counts.writes += 1;
    }
    if (e.event === 'traceLine') trace = [...trace, e.line];
    if (e.event === 'mergeDone') runs = null;
    states.push({ table, trace, calls, scratch, counts, code, event: e.event });
  }
  states.sortedValues = end.values;
  states.totals = Object.fromEntries(Object.entries(end.counts).map(([k, v]) => [k, +v]));
  return states;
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
    // A cell's value, without its letter and the words of its marks.
    const value = (e) => [...e.childNodes].filter((c) => c.nodeName !== 'SUB' && !c.classList?.contains('words'))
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
        '.cells li.written, .cells li.compared, .box.head, .box.taken, #tris-key .box.key');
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
