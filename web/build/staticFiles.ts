import { readFileSync } from 'node:fs';
import type { Plugin } from 'vite';

/** Serves files that live elsewhere in the project: path in the page → file on disk. */
export function borrowedFiles(files: Record<string, string>): Plugin {
  return {
    name: 'corvani:borrowed-files',
    generateBundle() {
      for (const [fileName, file] of Object.entries(files)) {
        this.emitFile({ type: 'asset', fileName, source: readFileSync(file) });
      }
    },
  };
}

/** Serves the finished entry page under further names. */
export function entryPageCopies(fileNames: string[]): Plugin {
  return {
    name: 'corvani:entry-page-copies',
    enforce: 'post',
    generateBundle(_options, bundle) {
      const page = bundle['index.html'];
      if (page?.type !== 'asset') return this.error('The entry page was not built.');
      for (const fileName of fileNames) {
        this.emitFile({ type: 'asset', fileName, source: page.source });
      }
    },
  };
}
