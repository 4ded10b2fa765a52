// The answers to the exercises, worked out from the native tris-explain's
// JSON steps alone (working.mjs), for the tests of the answer codes and
// the class's results, in node and in the browser: the exercises' own
// tables, made from a seed by exercises.js with a source that runs the
// native program (and its mistakes, given the page's listing.js, as the web
// page offers them), and for each exercise the right answer as one gives
// it, whether an answer given is right, and a wrong one of the right form.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';
import { departureOf, workingOf } from './working.mjs';
import { load } from '../scripts.mjs';

const { parseLine, Replay } = load('player/stepper/replay.js');
const X = load('player/exercises/exercises.js');
const M = load('player/exercises/mistakes.js');

// The mistakes the page offers, from its listing.js.
export const catalogueOf = (listingPath) =>
  M.catalogue(JSON.parse(JSON.stringify(vm.runInNewContext(`${readFileSync(listingPath, 'utf8')}\nTrisListing`, {}))));

export function native(explain, listingPath = null) {
  const outputs = new Map();
  // The JSON lines of a run: of the sort (-s SORT) or of a mistake
  // (--mistake NAME).
  const linesOf = (args) => {
    const key = args.join(' ');
    if (!outputs.has(key)) outputs.set(key, execFileSync(explain, ['-f', 'json', ...args], { encoding: 'utf8' }).trim().split('\n'));
    return outputs.get(key);
  };
  const stepsOf = (values, sort) => linesOf(['-s', sort, '--', ...values]);
  const runs = new Map();
  const run = (values, sort) => {
    const key = `${sort} ${values.join(' ')}`;
    if (!runs.has(key)) runs.set(key, new Replay(stepsOf(values, sort).map(parseLine)));
    return runs.get(key);
  };
  const working = (values, sort) => workingOf(values, stepsOf(values, sort).map((line) => JSON.parse(line)));
  const events = (args) => linesOf(args).map((l) => JSON.parse(l.replace(/-?\d+/g, '"$&"')));
  const source = { fresh: true, sorts: ['merge', 'insertion'], table: X.freshTable, run };
  if (listingPath) {
    source.mistakes = catalogueOf(listingPath);
    const mistakeRuns = new Map();
    source.mistakeRun = (values, name) => {
      const key = `${name} ${values.join(' ')}`;
      if (!mistakeRuns.has(key)) mistakeRuns.set(key, M.replayOf(linesOf(['--mistake', name, '--', ...values]).map(parseLine)));
      return mistakeRuns.get(key);
    };
  }
  // Where the mistake's run of ex first departs from the sort's, worked out
  // from both runs' steps, and the lines the mistake changes, from 1.
  const departs = (ex) => departureOf(events(['-s', ex.sort, '--', ...ex.values]),
    events(['--mistake', ex.mistake, '--', ...ex.values]), ex.values);
  const changed = (ex) => source.mistakes.find((m) => m.name === ex.mistake).changed.map((k) => String(k + 1));

  // The right answer to ex, as typed or chosen (the first of the tables
  // with the fewest moves, where several have them).
  const answerOf = (ex) => {
    switch (ex.kind) {
      case 'afterMerge':
        return working(ex.values, 'merge').afterMergesNamed[ex.k - 1].join(' ');
      case 'comparisons':
        return String(working(ex.values, ex.sort).counts.comparisons);
      case 'nextCall':
        return working(ex.values, 'merge').calls[ex.calls.length];
      case 'whichSort':
        return ['merge', 'insertion'].find((sort) =>
          JSON.stringify(working(ex.values, sort).frames) === JSON.stringify(ex.frames.map((f) => f.table)));
      case 'equalEnd':
        return working(ex.values, ex.sort).final.filter(([v]) => v === ex.value).map(([, tag]) => tag).join(' ');
      case 'leastMoves': {
        const moves = ex.tables.map((t) => working(t, 'insertion').counts.moves);
        return String(moves.indexOf(Math.min(...moves)) + 1);
      }
      case 'findMistake':
        return `${departs(ex)} ${changed(ex)[0]}`;
      default:
        throw new Error(`no working for ${ex.kind}`);
    }
  };

  // Whether given, an answer as read, is right for ex.
  const isRight = (ex, given) => {
    if (ex.kind === 'findMistake') {
      const [step, line] = given.split(' ');
      return Number(step) === departs(ex) && changed(ex).includes(line);
    }
    if (ex.kind !== 'leastMoves') return given === answerOf(ex);
    const moves = ex.tables.map((t) => working(t, 'insertion').counts.moves);
    return moves[Number(given) - 1] === Math.min(...moves);
  };

  // An answer of the right form that is not right, the k-th of a few.
  const wrongOf = (ex, k = 0) => {
    const right = answerOf(ex);
    if (ex.choices) return ex.choices.filter((c) => !isRight(ex, c))[k % ex.choices.filter((c) => !isRight(ex, c)).length];
    if (ex.kind === 'comparisons') return String(Number(right) + 1 + k);
    if (ex.kind === 'findMistake') {
      const [step, line] = right.split(' ').map(Number);
      return k % 2 ? `${step} ${line === 1 ? 2 : 1}` : `${step > 1 ? step - 1 : step + 1} ${line}`;
    }
    const words = right.split(' ');
    const turned = [...words.slice(1 + (k % (words.length - 1))), ...words.slice(0, 1 + (k % (words.length - 1)))];
    if (turned.join(' ') !== right) return turned.join(' ');
    return ex.kind === 'afterMerge' ? [String(Number(words[0]) + 1 + k), ...words.slice(1)].join(' ') : null;
  };

  return { source, working, answerOf, isRight, wrongOf };
}

// The runs of the library compiled to WebAssembly (the web page's module,
// tris-web.js, loaded in node), as the web page makes its exercises with
// them: {run, mistakeRun}, to make many sets quickly; the answers are
// still worked out from the native steps above.
export async function wasmRuns(modulePath) {
  globalThis.window ??= globalThis;
  globalThis.document ??= { currentScript: { src: '' } };
  const loaded = { exports: {} };
  vm.runInThisContext(`(function (module, exports) {${readFileSync(modulePath, 'utf8')}\n})`, { filename: modulePath })(
    loaded, loaded.exports);
  const library = load('web/library.js').wrap(await loaded.exports());
  const replayed = (text, make) => make(text.split('\n').filter(Boolean).map(parseLine));
  const runs = new Map();
  const cached = (key, make) => {
    if (!runs.has(key)) runs.set(key, make());
    return runs.get(key);
  };
  return {
    run: (values, sort) => cached(`${sort} ${values.join(' ')}`,
      () => replayed(library.steps(values.join(' '), sort).steps, (lines) => new Replay(lines))),
    mistakeRun: (values, name) => cached(`${name} ${values.join(' ')}`,
      () => replayed(library.mistakeSteps(values.join(' '), name).steps, (lines) => M.replayOf(lines))),
  };
}
