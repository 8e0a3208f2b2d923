// Node 20 runs no TypeScript by itself, and the benchmark shares the window tests' helpers, which
// are TypeScript: Vite's module runner loads them.
import { fileURLToPath } from 'node:url';
import { runnerImport } from 'vite';

await runnerImport(fileURLToPath(new URL('./main.ts', import.meta.url)));
