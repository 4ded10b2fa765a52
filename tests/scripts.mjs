// The pages' scripts, as the build lists them, and the one way node loads
// one: as the page does, a classic script run after those before it on its
// page that it uses, so that it finds them as globals, each run once.
// ESLint's order of globals, the tests, the mutants and the model share
// read the lists from here.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const read = (file) => readFileSync(path.join(root, file), 'utf8');

// The scripts of each page in the order the page holds them, paths from the
// source folder: the player's in player/files.cmake, after limits.js and
// listing.js (made at build time); the web page's own in web/CMakeLists.txt,
// after the player's and the library compiled to JavaScript.
export function playerScripts() {
  const list = read('player/files.cmake').match(/set\(TRIS_PLAYER_MODULES\s+([^)]*)\)/);
  return list[1].split(/\s+/).filter(Boolean).map((name) => `player/${name}`);
}
export function webScripts() {
  const parts = read('web/CMakeLists.txt').match(/set\(TRIS_PAGE_PARTS[^)]*\)/)[0];
  return [...parts.matchAll(/PAGE_SCRIPTS=\$\{CMAKE_CURRENT_SOURCE_DIR\}\/(\S+\.js)/g)].map((m) => `web/${m[1]}`);
}

// The global a script defines for those after it (its `const TrisX =`
// line), or null for one that defines none.
export function definedBy(text) {
  return text.match(/^const (Tris\w+) =/m)?.[1] ?? null;
}

// The globals of the pages' scripts that text uses.
export function usedBy(text) {
  return [...new Set([...text.matchAll(/\b(Tris[A-Z]\w*)\b/g)].map((m) => m[1]))];
}

const loaded = new Map();

// What the script file (a path from the source folder) defines, run after
// the scripts it uses (the globals of the scripts before it on its page
// that its code names), each run once. Those the build makes,
// TrisListing and TrisLimits, are a test's to set on globalThis.
export function load(file) {
  if (loaded.has(file)) return loaded.get(file);
  const scripts = file.startsWith('web/') ? [...playerScripts(), ...webScripts()] : playerScripts();
  const at = scripts.indexOf(file);
  if (at < 0) throw new Error(`${file} is no script of the pages'`);
  const text = read(file);
  const before = new Map(scripts.slice(0, at).map((script) => [definedBy(read(script)), script]));
  for (const name of usedBy(text.replace(/\/\/.*$/gm, ''))) if (before.has(name)) load(before.get(name));
  vm.runInThisContext(text, { filename: path.join(root, file) });
  const name = definedBy(text);
  loaded.set(file, name ? vm.runInThisContext(name) : null);
  return loaded.get(file);
}
