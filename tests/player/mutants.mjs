// Seeded mutants of the pages' models, against their node tests: each mutant
// is one small change to one model (a bound moved by one, a comparison
// turned, a condition inverted, a flag flipped) made in a copy of the
// sources, and the node tests of the page are run on that copy; a mutant is
// killed when one of them fails. Prints each mutant, killed or survived, and
// the share killed. Not run by CI: it runs the node tests once a mutant.
//   node tests/player/mutants.mjs BUILD [--rev REV] [--count N] [--seed S] [--jobs J]
// BUILD: a build folder of the default preset, for tris-explain and the
// scripts it makes; REV: the sources to mutate, as committed (default HEAD),
// or "worktree" for the files as they are.
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { definedBy, load } from '../scripts.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const k = args.indexOf(`--${name}`);
  return k < 0 ? fallback : args[k + 1];
};
const build = path.resolve(args[0] ?? '');
if (!args[0] || !existsSync(path.join(build, 'explain/tris-explain'))) {
  console.error('usage: node tests/player/mutants.mjs BUILD [--rev REV] [--count N] [--seed S] [--jobs J]');
  process.exit(2);
}
const rev = option('rev', 'HEAD');
const count = Number(option('count', '60'));
const seed = Number(option('seed', '1'));
const jobs = Number(option('jobs', '4'));

// The sources: the models and the tests, from git or the work tree.
const copyOf = () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'tris-mutant-'));
  const parts = ['player', 'web', 'tests/scripts.mjs', 'tests/player', 'tests/web', 'tests/browser/checks.mjs', 'tests/expected'];
  if (rev === 'worktree') {
    for (const part of parts) cpSync(path.join(root, part), path.join(dir, part), { recursive: true });
  } else {
    const tar = execFileSync('git', ['-C', root, 'archive', rev, ...parts], { maxBuffer: 1 << 28 });
    execFileSync('tar', ['-x', '-C', dir], { input: tar });
  }
  return dir;
};

// The scripts node's tests may load: every one that defines a global, the
// texts aside (their mutants change words, which the tests of the views
// check, not these).
const pristine = copyOf();
const models = ['player', 'web'].flatMap((folder) => readdirSync(path.join(pristine, folder), { recursive: true })
  .filter((f) => f.endsWith('.js') && path.basename(f) !== 'text.js').map((f) => `${folder}/${f}`))
  .filter((f) => definedBy(readFileSync(path.join(pristine, f), 'utf8')));

// The node tests and what each is given, read from its usage line; a test
// that needs more than a default build holds (the library compiled to
// WebAssembly) is left out, said.
const explain = path.join(build, 'explain/tris-explain');
const scratchless = path.join(build, 'tests/tris-explain-without-scratch');
const given = {
  TRIS_EXPLAIN: explain, LISTING_JS: path.join(build, 'player/listing.js'), LIMITS_JS: path.join(build, 'player/limits.js'),
  '[WITHOUT_SCRATCH]': existsSync(scratchless) ? scratchless : null,
};
// The mistakes as the build read them, which the tests of the mistakes load.
const env = { ...process.env, TRIS_MISTAKES: path.join(build, 'mistakes/mistakes.json') };
const argsOf = {};
const tests = ['tests/player', 'tests/web'].flatMap((folder) => readdirSync(path.join(pristine, folder))
  .filter((f) => f.endsWith('.test.mjs')).map((f) => `${folder}/${f}`)).filter((test) => {
  const usage = readFileSync(path.join(pristine, test), 'utf8').match(/^\/\/ {3}node .*?\.test\.mjs(.*)$/m);
  const words = usage ? usage[1].trim().split(/\s+/).filter(Boolean) : [];
  const unknown = words.filter((w) => !(w in given));
  if (unknown.length) console.log(`left out: ${test}, which needs ${unknown.join(' ')}`);
  argsOf[test] = words.map((w) => given[w]).filter(Boolean);
  return unknown.length === 0;
});

// The changes a mutant makes, each a pattern and what replaces it, found
// outside strings and comments.
const operators = [
  [/<=/g, '<'], [/>=/g, '>'], [/(?<![<=!>])<(?![=<])/g, '<='], [/(?<![=!>-])>(?![=>])/g, '>='],
  [/===/g, '!=='], [/!==/g, '==='], [/&&/g, '||'], [/\|\|/g, '&&'],
  [/\+ 1\b/g, '+ 2'], [/- 1\b/g, '- 2'], [/\b1 \+ /g, ''], [/\btrue\b/g, 'false'], [/\bfalse\b/g, 'true'],
  [/\bMath\.min\b/g, 'Math.max'], [/\bMath\.max\b/g, 'Math.min'],
];
// The line with its strings, regular expressions and comment blanked, so
// that only code matches.
const codeOf = (line) => line
  .replace(/\/\/.*$/, (c) => ' '.repeat(c.length))
  .replace(/'(?:[^'\\]|\\.)*'|"(?:[^"\\]|\\.)*"|`(?:[^`\\]|\\.)*`/g, (s) => ' '.repeat(s.length))
  .replace(/\/(?![/*])(?:[^/\\\n]|\\.)+\/[gimsuy]*(?=[.,;)\s])/g, (s) => (/[=(,:]\s*$/.test(line) ? s : ' '.repeat(s.length)));
const sites = [];
for (const file of models) {
  const lines = readFileSync(path.join(pristine, file), 'utf8').split('\n');
  lines.forEach((line, k) => {
    // Comments.
    if (/^\s*(\/\/|\*)/.test(line)) return;
    const code = codeOf(line);
    for (const [pattern, by] of operators) {
      for (const m of code.matchAll(pattern)) sites.push({ file, line: k, at: m.index, from: m[0], by });
    }
  });
}

// A seeded sample of the sites (mulberry32, as the pages draw).
const { seeded } = load('player/shared/numbers.js');
const random = seeded(seed);
const pool = sites.slice();
for (let k = pool.length - 1; k > 0; --k) {
  const j = Math.floor(random() * (k + 1));
  [pool[k], pool[j]] = [pool[j], pool[k]];
}
const chosen = pool.slice(0, count);

// Runs the node tests on dir: the first that fails, or null.
const run = (dir) => new Promise((resolve) => {
  let left = tests.length;
  let failed = null;
  const children = tests.map((test) => {
    const child = spawn('node', ['--harmony-json-parse-with-source', path.join(dir, test), ...argsOf[test]],
      { stdio: 'ignore', timeout: 120000, env });
    child.on('exit', (code) => {
      if (code !== 0 && !failed) {
        failed = test;
        for (const c of children) c.kill();
      }
      if (--left === 0) resolve(failed);
    });
    return child;
  });
});

const baseline = await run(pristine);
if (baseline) {
  console.error(`the tests fail on the sources as they are: ${baseline}`);
  process.exit(1);
}
console.log(`${sites.length} sites in ${models.length} models; ${chosen.length} mutants, seed ${seed}`);
const results = [];
const queue = chosen.slice();
await Promise.all(Array.from({ length: jobs }, async () => {
  const dir = copyOf();
  while (queue.length) {
    const site = queue.shift();
    const file = path.join(dir, site.file);
    const text = readFileSync(file, 'utf8');
    const lines = text.split('\n');
    const line = lines[site.line];
    lines[site.line] = line.slice(0, site.at) + site.by + line.slice(site.at + site.from.length);
    writeFileSync(file, lines.join('\n'));
    const killer = await run(dir);
    writeFileSync(file, text);
    const said = `${site.file}:${site.line + 1}: ${line.trim().slice(0, 90)}  [${site.from} -> ${site.by || '(none)'}]`;
    results.push({ said, killer });
    console.log(`${killer ? 'killed  ' : 'SURVIVED'} ${said}${killer ? `  by ${path.basename(killer)}` : ''}`);
  }
  rmSync(dir, { recursive: true, force: true });
}));
rmSync(pristine, { recursive: true, force: true });
const byFile = new Map();
for (const r of results) {
  const file = r.said.slice(0, r.said.indexOf(':'));
  const [k, of] = byFile.get(file) ?? [0, 0];
  byFile.set(file, [k + (r.killer ? 1 : 0), of + 1]);
}
for (const [file, [k, of]] of [...byFile].sort()) console.log(`${file}: ${k} of ${of} killed`);
const killed = results.filter((r) => r.killer).length;
console.log(`${killed} of ${results.length} killed (${Math.round((100 * killed) / results.length)} %)`);
