// The scripts' order, as ESLint checks it: each of the pages' scripts may
// use the globals of the scripts before it on its page, in the order the
// build puts them together, and no others, so that a script that uses one
// defined after it fails no-undef before any page is loaded.
//   node order.test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
let ESLint;
try {
  ({ ESLint } = await import('eslint'));
} catch {
  const required = Boolean(process.env.TRIS_CI);
  console.error(`${required ? 'FAIL' : 'SKIP'}: eslint is not installed (npm ci in the source folder)`);
  process.exit(required ? 1 : 77);
}
const { scriptGlobals } = await import(path.join(root, 'eslint.config.js'));
const { playerScripts, webScripts, definedBy, load } = await import(path.join(root, 'tests/scripts.mjs'));
const eslint = new ESLint({ cwd: root });

// The names no-undef reports in text, linted as the script at file.
const undefinedIn = async (file, text) => {
  const [result] = await eslint.lintText(text, { filePath: path.join(root, file) });
  return result.messages.filter((m) => m.ruleId === 'no-undef').map((m) => m.message.match(/'(\w+)'/)[1]);
};

test('a script may use the globals of those before it on its page, and no other', async () => {
  const use = (name) => `'use strict';\nwindow.used = ${name}.x;\n`;
  // [script, global it uses, reported]
  const cases = [
    ['player/shared/link.js', 'TrisText', false],
    ['player/shared/link.js', 'TrisExercises', true],
    ['player/shared/text.js', 'TrisLimits', false],
    ['player/shared/text.js', 'TrisListing', false],
    ['player/shared/text.js', 'TrisLink', true],
    ['player/exercises/exercises.js', 'TrisReplay', false],
    ['player/exercises/exercises.js', 'TrisNumbers', false],
    ['player/exercises/exercises.js', 'TrisLesson', true],
    ['player/lesson/learn.js', 'TrisExercises', false],
    ['player/stepper/layout.js', 'TrisTraceCheck', false],
    ['player/stepper/player.js', 'TrisPage', true],
    ['player/exercises/check.js', 'createTrisModule', true],
    ['web/library.js', 'createTrisModule', false],
    ['web/library.js', 'TrisPage', true],
    ['web/model.js', 'TrisLibrary', false],
    ['web/model.js', 'TrisNumbers', false],
    ['web/page.js', 'TrisPage', false],
    ['web/page.js', 'TrisUnknown', true],
  ];
  for (const [file, name, reported] of cases) {
    assert.deepEqual(await undefinedIn(file, use(name)), reported ? [name] : [], `${name} in ${file}`);
  }
});

// A script reads the globals before it, in the page and in node alike
// (tests/scripts.mjs loads it as the page does): one that would require()
// what it uses in node fails.
test('a script has no way of its own to load another in node: require and module are no globals of a script', async () => {
  const fallback = (name, file) => `'use strict';\nconst x = typeof ${name} === 'object' ? ${name} : require('./${file}');\nwindow.x = x;\n`;
  assert.deepEqual(await undefinedIn('player/lesson/lesson.js', fallback('TrisExercises', 'exercises.js')), ['require']);
  assert.deepEqual(await undefinedIn('player/shared/link.js', "'use strict';\nmodule.exports = {};\n"), ['module']);
});

test('the order is read from the build: every script listed, each model found by its global', () => {
  const player = playerScripts();
  const web = webScripts();
  for (const script of ['player/shared/text.js', 'player/stepper/replay.js', 'player/exercises/exercises.js', 'player/stepper/player.js', 'player/lesson/learn.js']) {
    assert.ok(player.includes(script), script);
  }
  assert.deepEqual(web, ['web/library.js', 'web/model.js', 'web/page.js']);
  const globalsOf = scriptGlobals();
  const all = [...player, ...web];
  for (const script of all) {
    const name = definedBy(readFileSync(path.join(root, script), 'utf8'));
    // Every script but the web page's last defines its global, which the
    // scripts after it see, and node's load() gives.
    assert.equal(name === null, script === 'web/page.js', script);
    if (!name) continue;
    for (const after of all.slice(all.indexOf(script) + 1)) assert.ok(globalsOf[after].includes(name), `${name} in ${after}`);
    assert.ok(!globalsOf[script].includes(name), `${name} in its own ${script}`);
  }
});

test('node loads a script as the page does: those it uses first, each once, its global given', () => {
  const exercises = load('player/exercises/exercises.js');
  assert.equal(typeof exercises.make, 'function');
  // What it uses was run before it, and is the same when asked for again.
  assert.equal(load('player/shared/numbers.js'), vm.runInThisContext('TrisNumbers'));
  assert.equal(load('player/exercises/exercises.js'), exercises);
  assert.equal(typeof vm.runInThisContext('TrisMistakes').catalogue, 'function');
  assert.throws(() => load('player/listing.cpp'), /player\/listing.cpp is no script of the pages'/);
});
