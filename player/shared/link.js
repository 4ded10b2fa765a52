// The link that keeps what a page shows, in its fragment, written and read
// here alone. A page of tris-explain's keeps the step, and "Step by" when it
// is not every step: "#step=4&by=call". The web page keeps what it shows as
// well: "#sort=merge&values=3,2,5&step=4&by=every&example=random&seed=7",
// the sort and the values sorted, the step, "Step by", and the kind and
// seed of its plot's table. Either may keep a set of exercises too, by its
// kind, mode and seed: "&exercise=mixed&mode=test&set=42", and a set made
// for a class by its count of questions and its tables' sizes too where
// they are not the usual ten and 4 to 12: "&count=12&sizes=5-8" (the kind
// may then be several, "afterMerge,nextCall"); and "&own=1" when each
// learner's tables are made from the seed and their name; "&id=1" when it
// asks each learner's student number or e-mail; and the lesson's
// stop, by its sort and its key, last: "&lesson=merge.equal". The pages load
// this file as a script; node the same way.
'use strict';

const TrisLink = (() => {
  const fields = ['sort', 'values', 'step', 'by', 'example', 'seed', 'exercise', 'mode', 'set', 'count', 'sizes', 'own', 'id', 'lesson'];
  const exerciseFields = ['exercise', 'mode', 'set'];
  // A set's own fields, written when it has them.
  const setFields = ['count', 'sizes', 'own', 'id'];
  // What a set for a class may ask: 5 to 20 questions, tables of 4 to 12
  // values.
  const counts = {least: 5, most: 20};
  const sizeRange = {least: 4, most: 12};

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
      kind: take('exercise', kinds.includes(link.exercise) || kindList(link.exercise, kinds) !== null, link.exercise),
      mode: take('mode', link.mode === 'training' || link.mode === 'test', link.mode),
      seed: take('set', seed(link.set) !== null, seed(link.set)),
      problems,
    };
  };

  // The kinds a link's exercise field names, when it names several: each
  // one of kinds (those the page offers), none twice, else null.
  const kindList = (text, kinds) => {
    const list = String(text).split(',');
    return list.length > 1 && list.every((k) => k !== 'mixed' && kinds.includes(k)) && new Set(list).size === list.length
      ? list : null;
  };

  // A count of questions as a link gives it: a whole number of 5 to 20,
  // else null.
  const count = (text) => (/^\d{1,2}$/.test(String(text)) && Number(text) >= counts.least && Number(text) <= counts.most
    ? Number(text) : null);

  // Tables' sizes as a link gives them, "5-8" or "6" for 6 to 6: {least,
  // most} within 4 to 12, least not above most, else null.
  const sizes = (text) => {
    const m = /^(\d{1,2})(?:-(\d{1,2}))?$/.exec(String(text));
    if (!m) return null;
    const [least, most] = [Number(m[1]), Number(m[2] ?? m[1])];
    return least >= sizeRange.least && most <= sizeRange.most && least <= most ? {least, most} : null;
  };
  const sizesText = (s) => (s.least === s.most ? String(s.least) : `${s.least}-${s.most}`);

  // What a link read asks of its set beyond its kind, mode and seed:
  // {given, count, sizes, own, id, problems}, as exerciseSet gives its own
  // fields; count and sizes are null where the link gives none; own and id,
  // whether it gives own=1 and id=1 (0 is the same as none).
  const setOptions = (link) => {
    const problems = [];
    const take = (name, value) => {
      if (link[name] === null) return null;
      if (value === null) problems.push({field: name, text: link[name]});
      return value;
    };
    return {
      given: setFields.some((name) => link[name] !== null),
      count: take('count', count(link.count)),
      sizes: take('sizes', sizes(link.sizes)),
      own: take('own', link.own === '1' ? true : link.own === '0' ? false : null) ?? false,
      id: take('id', link.id === '1' ? true : link.id === '0' ? false : null) ?? false,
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
      case 'count': return t.badCount(p.text, counts.least, counts.most);
      case 'sizes': return t.badSizes(p.text, sizeRange.least, sizeRange.most);
      case 'own': return t.badOwn(p.text);
      case 'id': return t.badId(p.text);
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
      ? `&${[...exerciseFields, ...setFields.filter((name) => link[name] !== undefined)].map(field).join('&')}` : '';
    const kept = `${exercises}${typeof link.lesson === 'string' ? `&${field('lesson')}` : ''}`;
    if (link.sort === undefined) return `#${field('step')}${link.by === 'every' ? '' : `&${field('by')}`}${kept}`;
    return `#${fields.filter((name) => !exerciseFields.includes(name) && !setFields.includes(name) && name !== 'lesson').map(field).join('&')}${kept}`;
  };

  return {fields, counts, sizeRange, read, beyondStep, write, step, seed, count, sizes, sizesText, kindList, exerciseSet,
    setOptions, problemText, problemsText};
})();
