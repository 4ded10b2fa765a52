// What the browser tests compare the pages with: the states the JSON steps
// lead to, worked out here on their own, what a page shows, and the contrast
// of its text.

// The JSON steps of tris-explain, numbers kept as their text: no string in
// them holds a digit, so quoting every number is exact.
export function parseSteps(json) {
  return json.split('\n').filter((l) => l !== '')
    .map((l) => JSON.parse(l.replace(/-?\d+/g, '"$&"')));
}

// The table, the trace lines, the calls under way and the scratch tables'
// boxes (null for a table not there) after each step: step 0 is the table
// given, step k the state after the k-th event between "start" and "end".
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
  const states = [{ table, trace, calls, scratch }];
  for (const e of events) {
    if (e.event === 'rangeStarted') {
      calls = [...calls, `sousTriFusion(A, ${e.first}, ${e.size})`];
    } else if (e.event === 'rangeSorted' || e.event === 'mergeDone') {
      calls = calls.slice(0, -1);
      scratch = { ag: null, ad: null };
    }
    if (e.event === 'mergeStarted') {
      runs = { left: table.slice(+e.first, +e.middle), right: table.slice(+e.middle, +e.size) };
      calls = [...calls, `fusion(A, ${e.first}, ${e.middle}, ${e.size})`];
      inPlace = false;
    } else if (e.event === 'mergedInPlace') {
      table = table.slice();
      table.splice(+e.first, e.values.length, ...e.values);
      inPlace = true;
    } else if (e.event === 'traceLine' && runs && !inPlace && e.line === 'Malloc') {
      scratch = { ag: runs.left.map(() => ''), ad: runs.right.map(() => '') };
    } else if (e.event === 'traceLine' && runs && !inPlace && e.line === 'CopySousTable') {
      scratch = { ag: runs.left, ad: runs.right };
    } else if (e.event === 'elementMerged') {
      table = table.slice();
      table[+e.i] = runs[e.run][+e.from];
    } else if (e.event === 'keyInserted') {
      table = table.slice();
      const [cle] = table.splice(+e.i, 1);
      if (cle !== e.cle) throw new Error(`keyInserted: A[${e.i}] is ${cle}, not ${e.cle}`);
      table.splice(+e.to, 0, cle);
    }
    if (e.event === 'traceLine') trace = [...trace, e.line];
    if (e.event === 'mergeDone') runs = null;
    states.push({ table, trace, calls, scratch });
  }
  states.sortedValues = end.values;
  return states;
}

// The Table, Calls and Trace regions and the status element, found by their
// roles and names.
export function playerRegions(page) {
  const find = (role, name) => page.getByRole(role, name ? { name, exact: true } : {}).elementHandle();
  return Promise.all([find('region', 'Table'), find('region', 'Trace'), find('region', 'Calls'),
    find('status')]);
}

// Their list items, the scratch tables' boxes (null for one not shown), the
// step counter and the sentence, read in one go.
export async function playerState(page, regions) {
  return page.evaluate(([table, trace, calls, status]) => {
    const items = (region) => [...region.querySelectorAll('li')].map((li) => li.textContent);
    const boxes = (name) => {
      const group = table.querySelector(`[role="group"][aria-label="Scratch table ${name}"]`);
      return group.hidden ? null : [...group.querySelectorAll('.box')].map((b) => b.textContent);
    };
    return {
      table: items(table.querySelector('ol')),
      trace: items(trace),
      calls: items(calls),
      scratch: { ag: boxes('ag'), ad: boxes('ad') },
      count: document.getElementById('tris-count').textContent,
      sentence: status.textContent,
    };
  }, regions);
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
