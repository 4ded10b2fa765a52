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
  // The texts, the replay and the page's model are also CommonJS modules for
  // node; the player and the page use what they define, and the page the
  // library compiled to JavaScript.
  {
    files: ['player/text.js', 'player/replay.js', 'web/model.js'],
    languageOptions: { globals: { module: 'readonly', require: 'readonly' } },
  },
  { files: ['player/replay.js'], languageOptions: { globals: { TrisText: 'readonly' } } },
  {
    files: ['player/player.js'],
    languageOptions: { globals: { TrisReplay: 'readonly', TrisListing: 'readonly', TrisText: 'readonly' } },
  },
  {
    files: ['web/page.js'],
    languageOptions: {
      globals: { createTrisModule: 'readonly', TrisText: 'readonly', TrisPage: 'readonly' },
    },
  },
  {
    files: ['**/*.mjs', 'eslint.config.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node } },
  },
  { files: ['tests/browser/*.mjs', 'docs/*.mjs'], languageOptions: { globals: { ...globals.browser } } },
];
