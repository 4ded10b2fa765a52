// The share of the pages' JavaScript lines that are in models node's tests
// load: the pages' scripts as the build lists them (text.js, every text, and
// the files the build makes aside), those that a test of tests/ requires,
// or that such a script requires in its turn, counted as models.
//   node bench/model-share.mjs
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { playerScripts, webScripts } from '../eslint.config.js';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const read = (file) => readFileSync(path.join(root, file), 'utf8');
const lines = (file) => read(file).split('\n').length - 1;

const scripts = [...playerScripts(), ...webScripts()].filter((file) => file !== 'player/text.js');
const tests = ['tests/player', 'tests/web'].flatMap((dir) => readdirSync(path.join(root, dir))
  .filter((name) => name.endsWith('.mjs')).map((name) => `${dir}/${name}`));
// The scripts a file requires, by their paths from the root.
const required = (file) => [...read(file).matchAll(/require\('([^']+\.js)'\)/g)]
  .map((m) => path.relative(root, path.resolve(path.dirname(path.join(root, file)), m[1])));
const loaded = new Set();
const visit = (file) => {
  for (const script of required(file)) {
    if (!loaded.has(script)) {
      loaded.add(script);
      visit(script);
    }
  }
};
tests.forEach(visit);
const models = scripts.filter((file) => loaded.has(file));
const views = scripts.filter((file) => !loaded.has(file));
const sum = (files) => files.reduce((n, file) => n + lines(file), 0);
for (const [name, files] of [['models', models], ['views', views]]) {
  console.log(`${name}: ${files.map((file) => `${file} ${lines(file)}`).join(', ')}`);
}
const [m, all] = [sum(models), sum(scripts)];
console.log(`${m} of ${all} lines in models, ${Math.round((100 * m) / all)} %`);
