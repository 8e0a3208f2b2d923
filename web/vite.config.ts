import { fileURLToPath } from 'node:url';
import vue from '@vitejs/plugin-vue';
import { defineConfig } from 'vitest/config';
import { openSourceFile } from './build/openSource.ts';
import { readSettings } from './build/settings.ts';
import { borrowedFiles, entryPageCopies, themeScriptAtEnd } from './build/staticFiles.ts';

const inProject = (path: string) => fileURLToPath(new URL(`../${path}`, import.meta.url));

export default defineConfig({
  root: inProject('web'),
  cacheDir: inProject('build/vite-cache'),
  plugins: [
    vue({ features: { optionsAPI: false } }),
    borrowedFiles({
      'favicon.png': inProject('icons/corvani-32.png'),
      'licences/figtree.txt': inProject('node_modules/@fontsource-variable/figtree/LICENSE'),
      'licences/geist-mono.txt': inProject('node_modules/@fontsource-variable/geist-mono/LICENSE'),
    }),
    themeScriptAtEnd(),
    entryPageCopies(['200.html', '404.html']),
    openSourceFile(),
  ],
  resolve: { alias: { '@': inProject('web/src') } },
  define: { __BUILD_SETTINGS__: JSON.stringify(readSettings(inProject('settings.conf'))) },
  build: {
    // The oldest engine that the program meets: Qt's, on Debian 12.
    target: 'chrome102',
    outDir: inProject('build/page'),
    emptyOutDir: true,

    modulePreload: { polyfill: false },
    reportCompressedSize: false,
  },
  test: {
    environment: 'happy-dom',
    include: ['{src,build}/**/*.test.ts'],
    restoreMocks: true,
    unstubGlobals: true,
  },
});
