// The share of the pages' JavaScript lines that are in models node's tests
// load: the pages' scripts as the build lists them (the text.js of each
// folder, every text, and the files the build makes aside), those that a test of tests/ loads, or
// that such a script uses in its turn (a global of another it names in its
// code), counted as models.
//   node bench/model-share.mjs
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { definedBy, playerScripts, usedBy, webScripts } from '../tests/scripts.mjs';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const read = (file) => readFileSync(path.join(root, file), 'utf8');
const lines = (file) => read(file).split('\n').length - 1;

const pages = [...playerScripts(), ...webScripts()];
const scripts = pages.filter((file) => path.basename(file) !== 'text.js');
const tests = ['tests/player', 'tests/web'].flatMap((dir) => readdirSync(path.join(root, dir))
  .filter((name) => name.endsWith('.mjs')).map((name) => `${dir}/${name}`));
// The script that defines each global.
const definer = new Map(pages.map((file) => [definedBy(read(file)), file]));
// The scripts a test loads, or a script uses, by their paths from the root.
const required = (file) => (file.endsWith('.mjs')
  ? [...read(file).matchAll(/load\('([^']+\.js)'\)/g)].map((m) => m[1])
  : usedBy(read(file).replace(/\/\/.*$/gm, '')).map((name) => definer.get(name)).filter((f) => f && f !== file));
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
