// What the steps of a sort report, worked out on their own, for the tests of
// the exercises: A after each write (each element a value and the letter of
// its copy), after each merge, and the calls in the order they began.
// events: the JSON steps, parsed; values: the table, as text.
export function workingOf(values, events) {
  const seen = new Map();
  for (const v of values) seen.set(v, (seen.get(v) ?? 0) + 1);
  const given = new Map();
  let a = values.map((v) => {
    if (seen.get(v) < 2) return [v, null];
    const k = given.get(v) ?? 0;
    given.set(v, k + 1);
    return [v, 'abcdefghijkl'[k]];
  });
  const frames = [a.map(([v]) => v)];
  const afterMerges = [];
  const calls = [];
  let ag = [];
  let ad = [];
  let key = null;
  let merge = null;
  const write = (i, element) => {
    a = a.slice();
    a[i] = element;
    frames.push(a.map(([v]) => v));
  };
  for (const e of events) {
    if (e.event === 'rangeStarted') calls.push(`sousTriFusion(A, ${e.first}, ${e.size})`);
    if (e.event === 'mergeStarted') merge = e;
    if (e.event === 'traceLine' && e.line === 'CopySousTable') {
      ag = a.slice(merge.first, merge.middle);
      ad = a.slice(merge.middle, merge.size);
    }
    if (e.event === 'elementMerged') write(e.i, (e.run === 'left' ? ag : ad)[e.from]);
    if (e.event === 'mergeDone') afterMerges.push(a.map(([v]) => String(v)));
    if (e.event === 'keyTaken') key = a[e.i];
    if (e.event === 'keyMoved') write(e.j + 1, a[e.j]);
    if (e.event === 'keyStored') write(e.to, key);
  }
  const end = events.at(-1);
  return { frames: frames.map((f) => f.map(String)), afterMerges, calls, final: a, counts: end.counts };
}

