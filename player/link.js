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

  // Whether a link read gives a field beside the step and "Step by", the
  // two that the player follows by itself when the fragment changes: the
  // web page then opens the link anew.
  const beyondStep = (link) => fields.some((name) => name !== 'step' && name !== 'by' && link[name] !== null);

  // A step as a link gives it: a whole number of at most nine digits, else
  // null.
  const step = (text) => (/^\d{1,9}$/.test(String(text)) ? Number(text) : null);

  // A seed as a link gives it: a whole number below 2^32, else null.
  const seed = (text) => (/^\d{1,10}$/.test(String(text)) && Number(text) < 2 ** 32 ? Number(text) : null);

  // The set of exercises that a link read names, on a page that offers the
  // kinds given: {given, kind, mode, seed, problems}. given tells whether the
  // link gives any of its fields; kind, mode and seed are as the link gives
  // them, or null where it gives none or one the page cannot use; problems
  // lists each field given that the page cannot use, {field, text}. A set is
  // opened from the link only when problems is empty: any field of it
  // refused would give the class other questions than those handed out.
  const exerciseSet = (link, kinds) => {
    const problems = [];
    const take = (name, usable, value) => {
      if (link[name] === null) return null;
      if (usable) return value;
      problems.push({field: name, text: link[name]});
      return null;
    };
    return {
      given: exerciseFields.some((name) => link[name] !== null),
      kind: take('exercise', kinds.includes(link.exercise), link.exercise),
      mode: take('mode', link.mode === 'training' || link.mode === 'test', link.mode),
      seed: take('set', seed(link.set) !== null, seed(link.set)),
      problems,
    };
  };

  // A field of a link that a page cannot use, {field, text, ...}, in words,
  // in the texts t: the field and its text as the link gives them, what it
  // should be, and what the page does instead. The values' own refusal
  // ({field: 'values', refusal}) is the library's, worded as typing them
  // would be.
  const problemText = (t, p) => {
    switch (p.field) {
      case 'values': return t.refused(p.refusal);
      case 'sort': return t.badSort(p.text);
      case 'step': return p.past ? t.stepPast(p.text, p.last) : t.badStep(p.text, p.last);
      case 'by': return t.badBy(p.text, p.merge);
      case 'example': return t.badExample(p.text);
      case 'seed': return t.badSeed(p.text, p.used);
      case 'exercise': return t.badExercise(p.text);
      case 'mode': return t.badMode(p.text);
      default: return t.badSet(p.text);
    }
  };

  // Every such field of one link, a line each, in the order of the fields
  // above, whichever part of the page found it.
  const problemsText = (t, problems) => problems.slice()
    .sort((a, b) => fields.indexOf(a.field) - fields.indexOf(b.field))
    .map((p) => problemText(t, p)).join('\n');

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

  return {fields, read, beyondStep, write, step, seed, exerciseSet, problemText, problemsText};
})();

if (typeof module === 'object' && module.exports) module.exports = TrisLink;
