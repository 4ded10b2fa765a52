// ESLint's checks of the project's JavaScript: the player's and the web
// page's scripts, which browsers run as classic scripts, and the tests and
// tools, which node runs as modules (the browser tests also hand functions
// to the page).
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import js from '@eslint/js';
import globals from 'globals';

const root = path.dirname(fileURLToPath(import.meta.url));
const read = (file) => readFileSync(path.join(root, file), 'utf8');

// The scripts of each page in the order the page holds them, as the build
// lists them: the player's in player/files.cmake, after limits.js and
// listing.js (made at build time); the web page's own in web/CMakeLists.txt,
// after the library compiled to JavaScript.
export function playerScripts() {
  const list = read('player/files.cmake').match(/set\(TRIS_PLAYER_MODULES\s+([^)]*)\)/);
  return list[1].split(/\s+/).filter(Boolean).map((name) => `player/${name}`);
}
export function webScripts() {
  const parts = read('web/CMakeLists.txt').match(/set\(TRIS_PAGE_PARTS[^)]*\)/)[0];
  return [...parts.matchAll(/PAGE_SCRIPTS=\$\{CMAKE_CURRENT_SOURCE_DIR\}\/(\S+\.js)/g)].map((m) => `web/${m[1]}`);
}

// The global a script defines for those after it (its `const TrisX =`
// line), or null for a view, which defines none.
export function definedBy(text) {
  return text.match(/^const (Tris\w+) =/m)?.[1] ?? null;
}

// Each script's globals: those the scripts before it on its page define, and
// no others, so that no-undef fails on a script that uses one defined after
// it.
export function scriptGlobals() {
  const byScript = {};
  const walk = (scripts, before) => {
    const seen = [...before];
    for (const script of scripts) {
      byScript[script] = [...seen];
      const name = definedBy(read(script));
      if (name) seen.push(name);
    }
    return seen;
  };
  const player = walk(playerScripts(), ['TrisLimits', 'TrisListing']);
  walk(webScripts(), [...player, 'createTrisModule']);
  return byScript;
}

const ordered = Object.entries(scriptGlobals()).map(([script, names]) => ({
  files: [script],
  languageOptions: { globals: Object.fromEntries(names.map((name) => [name, 'readonly'])) },
}));

export default [
  // tests/mistakes/ holds a script the build makes, as expected bytes.
  { ignores: ['build*/', 'node_modules/', 'tests/mistakes/'] },
  js.configs.recommended,
  {
    files: ['player/*.js', 'web/*.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser } },
    // A script defines its own global: that is not a redeclaration.
    rules: { 'no-redeclare': ['error', { builtinGlobals: false }] },
  },
  ...ordered,
  // The models are also CommonJS modules for node.
  {
    files: ['player/*.js', 'web/*.js'],
    ignores: ['web/page.js'],
    languageOptions: { globals: { module: 'readonly', require: 'readonly' } },
  },
  {
    files: ['**/*.mjs', 'eslint.config.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node } },
  },
  { files: ['tests/browser/*.mjs', 'docs/*.mjs', 'bench/*.mjs'], languageOptions: { globals: { ...globals.browser } } },
];
