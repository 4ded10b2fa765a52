// The answer code: a learner's answers to a set of exercises as a short
// text of digits, letters and "-", to hand to a teacher, who reads it back
// on the page and grades it again. It holds the set (its kind, mode and
// seed, and its settings), the learner's name and each answer as given,
// never a verdict. Writing is a pure function of those, so the same set and
// answers always give the same code. No page is needed: node loads this
// file as the pages do, as a script.
//
// The code is Crockford's base 32 (0-9 and the letters but I, L, O and U;
// read in either case, O as 0, I and L as 1), ten symbols a group between
// "-", which reading ignores, as it ignores spaces and line ends. Its first
// symbol is the version; the one before its last two, its length (the
// count of its symbols, L, as L mod 31 + 1), so that a symbol left out or
// typed twice before it is always caught; its last two, a check: the sum of
// each symbol's value, the length's too, times its place from 1, modulo the
// prime 1021, which any one symbol changed, and any two neighbours swapped,
// change, for codes of fewer than 1020 symbols. Between the version and the
// length, bits:
//   the kinds (varint count, then each kind's id, a varint, from
//   exercises.js's table kindIds: one kind, 'mixed', or several asked in
//   turn), mode (varint: 0 training, 1 test), seed (32 bits), the
//   settings (varint count, then each: tag varint, count varint, that many
//   zigzag varints), the name (text), the answers (varint count, then
//   each: a 2-bit form and its body), zeros to the last symbol.
// Varints are groups of 4 bits, lowest first, each followed by a bit that
// says whether another comes. An answer's forms: 0, whole numbers separated
// by single spaces (count varint, a bit for "some negative", a varint width,
// then each: its sign bit when some are negative, its magnitude in width
// bits); 1, a choice, by its place among the exercise's choices (varint);
// 2, text; 3, no answer. Text is 5-bit symbols: a-z (0-25), space (26), a
// capital (27, then the letter's 5 bits), a digit (28, then 4 bits), any
// other code point (29, then a varint), "-" (30), the end (31).
// A learner's identifier (a student number or an e-mail) is a setting of its
// own, its code points its values, so that a code without one is as it ever
// was, and a page that predates it calls a code with one "later", not
// unreadable.
'use strict';

const TrisAnswerCode = (() => {
  const {counts, sizeRange} = TrisLink;
  const version = 1;
  const alphabet = '0123456789ABCDEFGHJKMNPQRSTVWXYZ';
  const checkPrime = 1021;
  // The longest code read, in symbols: past it the check could miss.
  const longest = 1000;
  const groupSize = 10;

  // Each kind's id is its place here, as its descriptor in kinds.js
  // gives it ('mixed' 0), which never changes: the codes of a kind added
  // later, and of those before it, stay as they are.
  const {kindIds} = TrisExercises;
  const modes = ['training', 'test'];

  // The settings a code may carry, by tag. own: each learner's tables made
  // from the seed and their name (no values); page: the table of a page
  // that holds one, by its hash; started: how many times the learner
  // started the set on their device (the learner's, not the set's);
  // questions: how many questions the set has; sizes: the least and most
  // values of its tables; table: a table of the set's own (one setting
  // each); id: the learner's identifier, by its code points.
  const tags = {own: 1, page: 2, started: 3, questions: 4, sizes: 5, table: 6, id: 7};
  const learnerSettings = ['started'];

  // The name as a code keeps it: composed, trimmed, each run of spaces one
  // space and each line break one line feed; at most 80 code points.
  const nameMost = 80;
  const normalName = (text) => {
    const lines = String(text ?? '').normalize('NFC').split(/\s*(?:\r\n|[\n\r\u2028\u2029])\s*/)
      .map((line) => line.replace(/\s+/g, ' '));
    return [...lines.join('\n').trim()].slice(0, nameMost).join('').trim();
  };

  // An identifier as a code keeps it: composed, without spaces (a student
  // number typed in groups is one number; an e-mail holds none), at most 80
  // code points; '' for none.
  const idMost = 80;
  const normalId = (text) => [...String(text ?? '').normalize('NFC').replace(/\s+/gu, '')].slice(0, idMost).join('');

  // 32 bits of FNV-1a over the UTF-8 of text.
  const hash = (text) => {
    let h = 0x811c9dc5;
    for (const byte of new TextEncoder().encode(text)) h = Math.imul(h ^ byte, 0x01000193) >>> 0;
    return h;
  };

  // The seed of the tables of a learner named name in a set of seed's own
  // tables: a name in any case gives the same tables.
  const ownSeed = (seed, name) => hash(`${seed}\n${normalName(name).toLowerCase()}`);

  // The hash that names the table of a page that holds one, run by sort.
  const pageHash = (sort, values) => hash(`${sort} ${values.join(' ')}`);

  class Bits {
    constructor(bits = []) {
      this.bits = bits;
      this.at = 0;
    }

    put(value, width) {
      for (let k = 0; k < width; ++k) this.bits.push(Math.floor(value / 2 ** k) % 2);
    }

    take(width) {
      if (this.at + width > this.bits.length) throw new RangeError('past the end');
      let value = 0;
      for (let k = 0; k < width; ++k) value += this.bits[this.at++] * 2 ** k;
      return value;
    }

    putVarint(value) {
      let rest = value;
      do {
        this.put(rest % 16, 4);
        rest = Math.floor(rest / 16);
        this.put(rest > 0 ? 1 : 0, 1);
      } while (rest > 0);
    }

    takeVarint() {
      let value = 0;
      for (let scale = 1; ; scale *= 16) {
        if (scale > 2 ** 40) throw new RangeError('varint too long');
        value += this.take(4) * scale;
        if (!this.take(1)) return value;
      }
    }

    putBig(value, width) {
      for (let k = 0n; k < BigInt(width); ++k) this.bits.push(Number((value >> k) & 1n));
    }

    takeBig(width) {
      if (this.at + width > this.bits.length) throw new RangeError('past the end');
      let value = 0n;
      for (let k = 0n; k < BigInt(width); ++k) value |= BigInt(this.bits[this.at++]) << k;
      return value;
    }
  }

  const zigzag = (n) => (n < 0 ? -2 * n - 1 : 2 * n);
  const unzigzag = (z) => (z % 2 ? -(z + 1) / 2 : z / 2);

  const putText = (bits, text) => {
    for (const c of text) {
      const p = c.codePointAt(0);
      if (c >= 'a' && c <= 'z') bits.put(p - 97, 5);
      else if (c === ' ') bits.put(26, 5);
      else if (c >= 'A' && c <= 'Z') {
        bits.put(27, 5);
        bits.put(p - 65, 5);
      } else if (c >= '0' && c <= '9') {
        bits.put(28, 5);
        bits.put(p - 48, 4);
      } else if (c === '-') bits.put(30, 5);
      else {
        bits.put(29, 5);
        bits.putVarint(p);
      }
    }
    bits.put(31, 5);
  };

  const takeText = (bits) => {
    let text = '';
    for (;;) {
      const s = bits.take(5);
      if (s < 26) text += String.fromCodePoint(97 + s);
      else if (s === 26) text += ' ';
      else if (s === 27) {
        const letter = bits.take(5);
        if (letter > 25) throw new RangeError('not a letter');
        text += String.fromCodePoint(65 + letter);
      } else if (s === 28) {
        const digit = bits.take(4);
        if (digit > 9) throw new RangeError('not a digit');
        text += String(digit);
      } else if (s === 29) {
        const p = bits.takeVarint();
        if (p > 0x10ffff || (p >= 0xd800 && p <= 0xdfff)) throw new RangeError('not a code point');
        text += String.fromCodePoint(p);
      } else if (s === 30) text += '-';
      else return text;
    }
  };

  // Whole numbers as the exercises write them, each without leading zeros,
  // separated by single spaces: what form 0 holds exactly.
  const wholeNumbers = /^-?(0|[1-9]\d*)( -?(0|[1-9]\d*))*$/;

  const putAnswer = (bits, answer) => {
    if (answer.choice !== undefined) {
      bits.put(1, 2);
      bits.putVarint(answer.choice);
    } else if (answer.text === undefined || answer.text === null) {
      bits.put(3, 2);
    } else if (wholeNumbers.test(answer.text) && !/(^| )-0( |$)/.test(answer.text)) {
      const numbers = answer.text.split(' ').map(BigInt);
      const negative = numbers.some((n) => n < 0n);
      const magnitudes = numbers.map((n) => (n < 0n ? -n : n));
      const width = Math.max(...magnitudes.map((m) => m.toString(2).length));
      bits.put(0, 2);
      bits.putVarint(numbers.length);
      bits.put(negative ? 1 : 0, 1);
      bits.putVarint(width);
      numbers.forEach((n, k) => {
        if (negative) bits.put(n < 0n ? 1 : 0, 1);
        bits.putBig(magnitudes[k], width);
      });
    } else {
      bits.put(2, 2);
      putText(bits, answer.text);
    }
  };

  const takeAnswer = (bits) => {
    const form = bits.take(2);
    if (form === 1) return {choice: bits.takeVarint()};
    if (form === 2) return {text: takeText(bits)};
    if (form === 3) return {none: true};
    const count = bits.takeVarint();
    if (count < 1 || count > longest) throw new RangeError('too many numbers');
    const negative = bits.take(1);
    const width = bits.takeVarint();
    if (width > 256) throw new RangeError('too wide');
    const numbers = [];
    for (let k = 0; k < count; ++k) {
      const sign = negative ? bits.take(1) : 0;
      const m = bits.takeBig(width);
      if (sign && m === 0n) throw new RangeError('minus zero');
      numbers.push((sign ? '-' : '') + m.toString());
    }
    return {text: numbers.join(' ')};
  };

  const symbolsOf = (bits) => {
    const symbols = [];
    for (let k = 0; k < bits.bits.length; k += 5) {
      let v = 0;
      for (let b = 0; b < 5; ++b) v += (bits.bits[k + b] ?? 0) << b;
      symbols.push(v);
    }
    return symbols;
  };

  const lengthOf = (count) => (count % 31) + 1;
  const checkOf = (symbols) => symbols.reduce((sum, v, k) => (sum + v * (k + 1)) % checkPrime, 0);

  // The code of set, name and answers, and the learner's identifier if any:
  // set {kind, mode, seed, own, page, started, questions, sizes: [least,
  // most], tables: [[values]]}, each of own to tables left out when not
  // used; answers each {text}, the answer as read (TrisExercises.read, its
  // values joined by spaces), {choice}, its place among the exercise's
  // choices, or {} for none.
  const write = (set, name, answers, id = '') => {
    const kinds = set.kind.split(',').map((kind) => kindIds.indexOf(kind));
    const mode = modes.indexOf(set.mode);
    if (kinds.includes(-1) || mode < 0) throw new Error(`no code for a set of kind ${set.kind}, mode ${set.mode}`);
    const bits = new Bits();
    bits.putVarint(kinds.length);
    for (const kind of kinds) bits.putVarint(kind);
    bits.putVarint(mode);
    bits.put(set.seed >>> 0, 32);
    const settings = [];
    if (set.own) settings.push([tags.own]);
    if (set.page !== undefined && set.page !== null) settings.push([tags.page, set.page]);
    if (set.started !== undefined) settings.push([tags.started, set.started]);
    if (set.questions !== undefined) settings.push([tags.questions, set.questions]);
    if (set.sizes !== undefined) settings.push([tags.sizes, ...set.sizes]);
    for (const table of set.tables ?? []) settings.push([tags.table, ...table.map(Number)]);
    const identifier = normalId(id);
    if (identifier) settings.push([tags.id, ...[...identifier].map((c) => c.codePointAt(0))]);
    bits.putVarint(settings.length);
    for (const [tag, ...values] of settings) {
      bits.putVarint(tag);
      bits.putVarint(values.length);
      for (const v of values) bits.putVarint(zigzag(v));
    }
    putText(bits, normalName(name));
    bits.putVarint(answers.length);
    for (const answer of answers) putAnswer(bits, answer);
    const payload = [version, ...symbolsOf(bits)];
    const symbols = [...payload, lengthOf(payload.length + 3)];
    const check = checkOf(symbols);
    const text = [...symbols, check >> 5, check & 31].map((v) => alphabet[v]).join('');
    const groups = [];
    for (let k = 0; k < text.length; k += groupSize) groups.push(text.slice(k, k + groupSize));
    return groups.join('-');
  };

  // The symbols of text, a code as pasted: {symbols} or {refused:
  // 'character', character}, a character no code holds.
  const symbolsIn = (text) => {
    const symbols = [];
    for (const c of String(text).replace(/[\s-]+/g, '').toUpperCase()) {
      const v = alphabet.indexOf(c === 'O' ? '0' : c === 'I' || c === 'L' ? '1' : c);
      if (v < 0) return {refused: 'character', character: c};
      symbols.push(v);
    }
    return {symbols};
  };

  // A code read back: {set, name, answers, id} as write() takes them (set
  // with version, and own false when not set; answers {text}, {choice} or
  // {none}; id '' when the code holds none), or {refused, ...}: 'empty'; 'character' (the character);
  // 'length' (too short or too long to be one); 'check' (a character is
  // wrong: the check does not hold); 'later' (a code of a later version of
  // the page, or one whose kind or settings this page does not know);
  // 'unreadable' (the check holds, but what it holds is not a code).
  const read = (text) => {
    const {symbols, refused, character} = symbolsIn(text);
    if (refused) return {refused, character};
    if (!symbols.length) return {refused: 'empty'};
    if (symbols.length < 5 || symbols.length > longest) return {refused: 'length'};
    const body = symbols.slice(0, -2);
    const check = symbols.at(-2) * 32 + symbols.at(-1);
    if (check !== checkOf(body) || body.at(-1) !== lengthOf(symbols.length)) return {refused: 'check'};
    if (body[0] !== version) return {refused: 'later', version: body[0]};
    const bits = new Bits();
    for (const v of body.slice(1, -1)) bits.put(v, 5);
    try {
      const count = bits.takeVarint();
      if (count < 1 || count > kindIds.length * 4) return {refused: 'unreadable'};
      const kinds = Array.from({length: count}, () => kindIds[bits.takeVarint()]);
      const mode = modes[bits.takeVarint()];
      if (kinds.includes(undefined) || mode === undefined) return {refused: 'later', version};
      const set = {version, kind: kinds.join(','), mode, seed: bits.take(32), own: false};
      // How many values each setting holds, and whether they are within
      // what a link may ask (the page makes the set a code names: a count
      // or a size no link gives would have it make thousands of questions,
      // or tables of any length, for one code).
      const fits = {own: 0, page: 1, started: 1, questions: 1, sizes: 2};
      const within = {
        started: ([n]) => n >= 1,
        questions: ([n]) => n >= counts.least && n <= counts.most,
        sizes: ([least, most]) => least >= sizeRange.least && most <= sizeRange.most && least <= most,
      };
      let id = '';
      const settings = bits.takeVarint();
      for (let k = 0; k < settings; ++k) {
        const tag = bits.takeVarint();
        const n = bits.takeVarint();
        if (n > longest) return {refused: 'unreadable'};
        const values = Array.from({length: n}, () => unzigzag(bits.takeVarint()));
        const setting = Object.keys(tags).find((key) => tags[key] === tag);
        if (setting === undefined) return {refused: 'later', version};
        if (setting === 'table') (set.tables ??= []).push(values.map(String));
        else if (setting === 'id') {
          if (id || !values.every((p) => p >= 0 && p <= 0x10ffff && (p < 0xd800 || p > 0xdfff))) return {refused: 'unreadable'};
          id = String.fromCodePoint(...values);
          if (!id || id !== normalId(id)) return {refused: 'unreadable'};
        } else if (values.length !== fits[setting] || !(within[setting]?.(values) ?? true)) return {refused: 'unreadable'};
        else if (setting === 'own') set.own = true;
        else set[setting] = setting === 'sizes' ? values : values[0];
      }
      const name = takeText(bits);
      const answers = Array.from({length: bits.takeVarint()}, () => takeAnswer(bits));
      if (bits.bits.length - bits.at >= 5 || bits.bits.slice(bits.at).some((b) => b)) return {refused: 'unreadable'};
      if (name !== normalName(name)) return {refused: 'unreadable'};
      return {set, name, answers, id};
    } catch (error) {
      if (error instanceof RangeError) return {refused: 'unreadable'};
      throw error;
    }
  };

  // What a code holds of an answer given to exercise, as read (the text of
  // TrisExercises.read's given, or grade's): its choice's place, for an
  // exercise of choices, else the text itself.
  // A table whose equal values carry their letters is written, where each
  // value given is one of the table's, as "t" and a letter a value, its
  // place in the table: letters are shorter in a code than digits, and no
  // answer as read begins with a letter.
  const answerOf = (exercise, given) => {
    const k = (exercise.choices ?? []).indexOf(given);
    if (k >= 0) return {choice: k};
    const named = namedValues(exercise);
    const places = named ? given.split(' ').map((w) => named.indexOf(w)) : [];
    return places.length && places.every((p) => p >= 0 && p < 26)
      ? {text: `t${places.map((p) => String.fromCharCode(97 + p)).join('')}`} : {text: given};
  };

  // The values of an exercise's table as an answer names them, where its
  // answer is a table with equal values, else null.
  const namedValues = (exercise) => (exercise.answer?.type === 'values' && Object.keys(exercise.answer.copies ?? {}).length
    ? exercise.values.map((v, k) => `${v}${exercise.tags[k] ?? ''}`) : null);

  // The answer that a code's answer stands for, on exercise: the text to
  // grade, or null for none, or a choice the exercise does not have.
  const givenOf = (exercise, answer) => {
    if (answer.choice !== undefined) return exercise.choices?.[answer.choice] ?? null;
    const named = namedValues(exercise);
    if (named && /^t[a-z]+$/.test(answer.text ?? '')) {
      const words = [...answer.text.slice(1)].map((c) => named[c.charCodeAt(0) - 97]);
      return words.includes(undefined) ? null : words.join(' ');
    }
    return answer.text ?? null;
  };

  // Whether a code's answer to exercise is a table after a merge written
  // before such a table was graded with the letters of its equal values:
  // values alone, none with a letter, one at least a value with copies
  // (which an answer now always letters). Such a code stays readable, and
  // is graded as it was when sent, by its values.
  const unlettered = (exercise, answer) => {
    const words = namedValues(exercise) && /^-?\d+( -?\d+)*$/.test(answer.text ?? '') ? answer.text.split(' ') : [];
    return words.some((w) => Object.hasOwn(exercise.answer.copies, w));
  };

  // What identifies a set among codes: all of it but the learner's own
  // settings, as one string.
  const setKey = (set) => JSON.stringify(Object.entries(set).filter(([k]) => !learnerSettings.includes(k))
    .sort(([a], [b]) => (a < b ? -1 : 1)));

  return {version, kindIds, modes, normalName, nameMost, normalId, idMost, hash, ownSeed, pageHash, write, read, answerOf, givenOf, unlettered, setKey};
})();
