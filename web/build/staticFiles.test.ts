import { describe, expect, it } from 'vitest';
import { themeScriptLast } from './staticFiles';

const built = `<!doctype html>
<html lang="en">
  <head>
    <title>Corvani</title>
    <script src="/appearance.js" ></script>
    <script type="module" crossorigin src="/assets/index-a.js"></script>
    <link rel="stylesheet" crossorigin href="/assets/index-b.css">
  </head>
  <body>
    <div id="app"></div>
  </body>
</html>
`;

describe('themeScriptLast', () => {
  it('puts the theme script behind the page script and style sheet, still in the head', () => {
    const page = themeScriptLast(built);
    const at = (text: string) => page.indexOf(text);
    expect(at('/assets/index-a.js')).toBeLessThan(at('/appearance.js'));
    expect(at('/assets/index-b.css')).toBeLessThan(at('/appearance.js'));
    expect(at('/appearance.js')).toBeLessThan(at('</head>'));
    expect(page.match(/appearance\.js/g)).toHaveLength(1);
    expect(page).toContain('    <script src="/appearance.js" ></script>\n  </head>');
  });

  it('leaves a page without the theme script as it is', () => {
    const page = built.replace(/ *<script src="\/appearance.js" ><\/script>\n/, '');
    expect(themeScriptLast(page)).toBe(page);
  });
});
