// The link that keeps what a page shows, in its fragment, written and read
// here alone. A page of tris-explain's keeps the step, and "Step by" when it
// is not every step: "#step=4&by=call". The web page keeps what it shows as
// well: "#sort=merge&values=3,2,5&step=4&by=every&example=random&seed=7",
// the sort and the values sorted, the step, "Step by", and the kind and
// seed of its plot's table. Either may keep a set of exercises too, by its
// kind, mode and seed: "&exercise=mixed&mode=test&set=42". The pages load
// this file as a script; node as a module.
'use strict';

const TrisLink = (() => {
  const fields = ['sort', 'values', 'step', 'by', 'example', 'seed', 'exercise', 'mode', 'set'];
  const exerciseFields = ['exercise', 'mode', 'set'];

  // Every field of a fragment, in any order, as its text, or null where it
  // is absent.
  const read = (hash) => {
    const given = new URLSearchParams(String(hash).replace(/^#/, ''));
    return Object.fromEntries(fields.map((name) => [name, given.get(name)]));
  };

  // Whether a link read names a table to show, by its sort or its values:
  // the web page then opens it.
  const namesTable = (link) => link.sort !== null || link.values !== null;

  // A step as a link gives it: a whole number of at most nine digits, else
  // null.
  const step = (text) => (/^\d{1,9}$/.test(String(text)) ? Number(text) : null);

  // A seed as a link gives it: a whole number below 2^32, else null.
  const seed = (text) => (/^\d{1,10}$/.test(String(text)) && Number(text) < 2 ** 32 ? Number(text) : null);

  // The fragment for link: with a sort, every field in the order above;
  // without, the step and "Step by" alone; the exercises' fields after
  // either, when given. Values are written as they are but for what a
  // fragment cannot hold as such, so that the commas and digits of a table
  // stay readable.
  const write = (link) => {
    const field = (name) => `${name}=${encodeURIComponent(String(link[name])).replace(/%2C/g, ',')}`;
    const exercises = exerciseFields.every((name) => link[name] !== undefined)
      ? `&${exerciseFields.map(field).join('&')}` : '';
    if (link.sort === undefined) return `#${field('step')}${link.by === 'every' ? '' : `&${field('by')}`}${exercises}`;
    return `#${fields.filter((name) => !exerciseFields.includes(name)).map(field).join('&')}${exercises}`;
  };

  return {fields, read, namesTable, write, step, seed};
})();

if (typeof module === 'object' && module.exports) module.exports = TrisLink;
