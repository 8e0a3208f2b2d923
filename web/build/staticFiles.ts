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

const THEME_SCRIPT = /[ \t]*<script src="\/appearance\.js"[^>]*><\/script>\n/;

/**
 * Moves the theme's script to the end of the head, behind the page's own script and style sheet:
 * the engine then asks for those while the theme's script loads, not once it has run. The theme's
 * script still runs before the body is read, and so before anything is drawn.
 */
export function themeScriptLast(html: string): string {
  const theme = THEME_SCRIPT.exec(html);
  if (!theme || !html.includes('</head>')) return html;
  return html
    .replace(THEME_SCRIPT, '')
    .replace(/^([ \t]*)<\/head>/m, (_end, indent: string) => `${theme[0]}${indent}</head>`);
}

/** Puts the theme's script last in the head of the built page. */
export function themeScriptAtEnd(): Plugin {
  return {
    name: 'corvani:theme-script-at-end',
    transformIndexHtml: { order: 'post', handler: themeScriptLast },
  };
}
