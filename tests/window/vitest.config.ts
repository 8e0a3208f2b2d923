import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

// One real window at a time: the tests share the desktop, and each starts the program afresh.
export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  cacheDir: fileURLToPath(new URL('../../build/vite-cache-window', import.meta.url)),
  test: {
    include: ['**/*.test.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
