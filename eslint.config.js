// ESLint's checks of the project's JavaScript: the player's and the web
// page's scripts, which browsers run as classic scripts, and the tests and
// tools, which node runs as modules (the browser tests also hand functions
// to the page).
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import js from '@eslint/js';
import globals from 'globals';
import { definedBy, playerScripts, webScripts } from './tests/scripts.mjs';

const root = path.dirname(fileURLToPath(import.meta.url));
const read = (file) => readFileSync(path.join(root, file), 'utf8');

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
    files: ['player/**/*.js', 'web/*.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser } },
    // A script defines its own global, for the scripts after it: that is
    // not a redeclaration, nor unused.
    rules: { 'no-redeclare': ['error', { builtinGlobals: false }], 'no-unused-vars': ['error', { varsIgnorePattern: '^Tris[A-Z]' }] },
  },
  ...ordered,
  {
    files: ['**/*.mjs', 'eslint.config.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node } },
  },
  { files: ['tests/browser/*.mjs', 'docs/*.mjs', 'bench/*.mjs'], languageOptions: { globals: { ...globals.browser } } },
];
