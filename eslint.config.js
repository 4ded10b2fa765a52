// ESLint's checks of the project's JavaScript: the player's and the web
// page's scripts, which browsers run as classic scripts, and the tests and
// tools, which node runs as modules (the browser tests also hand functions
// to the page).
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['build*/', 'node_modules/'] },
  js.configs.recommended,
  {
    files: ['player/*.js', 'web/*.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser } },
  },
  // Each script defines one global, Tris-something, for the scripts after
  // it; the models among them are also CommonJS modules for node, and the
  // page uses the library compiled to JavaScript.
  {
    files: ['player/*.js', 'web/*.js'],
    languageOptions: {
      globals: {
        TrisListing: 'readonly', TrisText: 'readonly', TrisLink: 'readonly', TrisReplay: 'readonly',
        TrisSession: 'readonly', TrisLayout: 'readonly', TrisLimits: 'readonly',
        TrisExercises: 'readonly', TrisLesson: 'readonly', TrisTraceCheck: 'readonly',
        TrisPage: 'readonly', TrisLibrary: 'readonly', createTrisModule: 'readonly',
      },
    },
    // A script defines its own global: that is not a redeclaration.
    rules: { 'no-redeclare': ['error', { builtinGlobals: false }] },
  },
  {
    files: ['player/*.js', 'web/*.js'],
    ignores: ['player/player.js', 'player/learn.js', 'player/check.js', 'web/page.js'],
    languageOptions: { globals: { module: 'readonly', require: 'readonly' } },
  },
  {
    files: ['**/*.mjs', 'eslint.config.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node } },
  },
  { files: ['tests/browser/*.mjs', 'docs/*.mjs', 'bench/*.mjs'], languageOptions: { globals: { ...globals.browser } } },
];
