// ESLint's recommended rules over the page's modules (browser), the node tests, benchmarks and build
// tools: `make check-js`. The node scripts that drive the page hand functions to the browser
// (page.evaluate), so they see the browser's globals as well as node's.
import js from '@eslint/js';
import globals from 'globals';

export default [
    { ignores: ['build*/', 'node_modules/'] },
    js.configs.recommended,
    {
        files: ['web/site/**/*.mjs', 'web/site/**/*.js'],
        languageOptions: { globals: globals.browser },
    },
    {
        files: ['tests/web/**/*.mjs', 'bench/**/*.mjs', 'web/*.mjs', 'web/*.js'],
        languageOptions: { globals: { ...globals.node, ...globals.browser } },
    },
    {
        files: ['tests/web/**/*.js'],
        languageOptions: { sourceType: 'commonjs', globals: globals.node },
    },
];
