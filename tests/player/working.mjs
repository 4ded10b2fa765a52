// What the steps of a sort report, worked out on their own, for the tests of
// the exercises and of the page: A after each write (each element a value
// and the letter of its copy), after each merge, the calls in the order they
// began, and what each step compared and sounded.

// The letter of each copy of a value that stands more than once: a, b...
// z, then aa, ab... from left to right; null for the others.
export function lettersOf(values) {
  const alphabet = 'abcdefghijklmnopqrstuvwxyz';
  return values.map((v, k) => {
    if (values.filter((x) => x === v).length < 2) return null;
    const copy = values.slice(0, k).filter((x) => x === v).length;
    return copy < 26 ? alphabet[copy] : alphabet[Math.floor(copy / 26) - 1] + alphabet[copy % 26];
  });
}

// A value as the page names it: with its copy's letter, where it has one.
export const named = ([value, tag]) => (tag ? `${value}${tag}` : value);

// events: the JSON steps, parsed; values: the table, as text. steps[k] is
// what event k compared ({heads: [left, right]} for a merge's two heads,
// with named, the two as the page names them; {compared, cle} for the
// insertion sort) and the value it sounds (the one it writes, or the one
// compared with cle), or null.
export function workingOf(values, events) {
  const tags = lettersOf(values);
  let a = values.map((v, k) => [v, tags[k]]);
  const frames = [a.map(([v]) => v)];
  const afterMerges = [];
  const calls = [];
  const steps = [];
  let runs = null;
  let key = null;
  let merge = null;
  const write = (i, element) => {
    a = a.slice();
    a[i] = element;
    frames.push(a.map(([v]) => v));
    return element[0];
  };
  for (const e of events) {
    const step = { sounded: null };
    if (e.event === 'rangeStarted') calls.push(`sousTriFusion(A, ${e.first}, ${e.size})`);
    if (e.event === 'mergeStarted') merge = e;
    if (e.event === 'traceLine' && e.line === 'CopySousTable') {
      runs = { left: a.slice(merge.first, merge.middle), right: a.slice(merge.middle, merge.size), l: 0, r: 0 };
    }
    if (e.event === 'elementMerged') {
      if (runs.l < runs.left.length && runs.r < runs.right.length) {
        step.heads = [runs.left[runs.l][0], runs.right[runs.r][0]];
        step.named = [named(runs.left[runs.l]), named(runs.right[runs.r])];
      }
      const from = e.run === 'left' ? runs.left[runs.l++] : runs.right[runs.r++];
      step.sounded = write(e.i, from);
    }
    if (e.event === 'mergeDone') afterMerges.push(a.map(([v]) => String(v)));
    if (e.event === 'keyTaken') key = a[e.i];
    if (e.event === 'keyCompared') {
      step.compared = a[e.j][0];
      step.cle = key[0];
      step.sounded = step.compared;
    }
    if (e.event === 'keyMoved') step.sounded = write(e.j + 1, a[e.j]);
    if (e.event === 'keyStored') step.sounded = write(e.to, key);
    steps.push(step);
  }
  const end = events.at(-1);
  return { frames: frames.map((f) => f.map(String)), afterMerges, calls, steps, final: a, counts: end.counts };
}
