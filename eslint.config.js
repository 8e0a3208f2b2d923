import vue from 'eslint-plugin-vue';
import typescript from 'typescript-eslint';

/** Keeps a room of the page from importing the named rooms. */
function mayNotImport(room, rooms) {
  const pattern = {
    regex: `^(@|\\.\\.(/\\.\\.)*)/(${rooms.join('|')})(/|$)`,
    message: 'Imports point one way: features, store, bridge; ui knows none of them.',
  };
  return {
    files: [`web/src/${room}/**`],
    rules: { 'no-restricted-imports': ['error', { patterns: [pattern] }] },
  };
}

export default typescript.config(
  { ignores: ['build/'] },
  typescript.configs.recommended,
  vue.configs['flat/recommended-error'],
  { rules: vue.configs['no-layout-rules'].rules },
  {
    files: ['**/*.vue'],
    languageOptions: { parserOptions: { parser: typescript.parser } },
  },
  {
    rules: {
      eqeqeq: ['error', 'always', { null: 'ignore' }],
      '@typescript-eslint/no-non-null-assertion': 'error',
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
      // Names come from units and the web, and are only ever shown as text.
      'vue/no-v-html': 'error',
      'vue/require-default-prop': 'off',
    },
  },
  mayNotImport('store', ['features']),
  mayNotImport('bridge', ['features', 'store', 'ui']),
  mayNotImport('ui', ['features', 'store', 'bridge']),
);
