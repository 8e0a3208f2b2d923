import { describe, expect, it } from 'vitest';
import { readOpenSource, textPieces } from './openSource';

describe('the open-source list', () => {
  it('keeps the packages it can name, with the licence text they point to', () => {
    const texts = ['MIT text', 7, ''];
    expect(
      readOpenSource({
        texts,
        packages: [
          { name: 'vue', version: '3.5.0', licence: 'MIT', from: 'javascript', text: 0 },
          { name: 'curl', version: '7.88', from: 'c++', text: 1 },
          { name: 'fmt', version: '9', licence: 'MIT', from: 'c++', text: 2 },
          { name: 'odd', version: '1', from: 'c++', text: '0' },
          { name: 'lost', version: '1', from: 'c++', text: 9 },
          { name: 'rust', version: '1', from: 'rust' },
          { name: 'unnamed', version: 1, from: 'c++' },
        ],
      }),
    ).toEqual([
      { name: 'vue', version: '3.5.0', licence: 'MIT', from: 'javascript', text: 'MIT text' },
      { name: 'curl', version: '7.88', licence: 'Unknown', from: 'c++', text: null },
      { name: 'fmt', version: '9', licence: 'MIT', from: 'c++', text: null },
      { name: 'odd', version: '1', licence: 'Unknown', from: 'c++', text: null },
      { name: 'lost', version: '1', licence: 'Unknown', from: 'c++', text: null },
    ]);
  });

  it.each([[{ packages: [] }], [{ texts: [] }], [[]], [null]])(
    'counts a file without both lists as absent: %j',
    (json) => expect(readOpenSource(json)).toBeNull(),
  );

  it('cuts a long licence text into pieces of whole lines that make it up again', () => {
    const text = Array.from({ length: 450 }, (_, n) => `line ${n + 1}`).join('\n');
    const pieces = textPieces(`${text}\n`);
    expect(pieces.map((piece) => piece.split('\n').length)).toEqual([200, 200, 51]);
    expect(pieces.join('\n')).toBe(`${text}\n`);
    expect(textPieces('one line')).toEqual(['one line']);
  });
});
