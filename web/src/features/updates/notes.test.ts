import { describe, expect, it } from 'vitest';
import { readNotes, readSpans } from './markdown';
import { compareVersions, isVersion } from './versions';

describe('release notes', () => {
  it('joins a continuation line to its item, and reads bold and italic words', () => {
    expect(readNotes('- First\n   goes on\n* Has **bold** and *slanted* words')).toEqual([
      {
        kind: 'list',
        items: [
          [{ kind: 'text', text: 'First goes on' }],
          [
            { kind: 'text', text: 'Has ' },
            { kind: 'bold', spans: [{ kind: 'text', text: 'bold' }] },
            { kind: 'text', text: ' and ' },
            { kind: 'italic', spans: [{ kind: 'text', text: 'slanted' }] },
            { kind: 'text', text: ' words' },
          ],
        ],
      },
    ]);
  });

  it('reads headings, paragraphs and numbered lists, and ends them at blank lines', () => {
    const blocks = readNotes('## Fixed ##  \r\nOne line\r  and the next\n\n1. a\n2) b\n   \nAfter');
    expect(blocks.map((block) => block.kind)).toEqual([
      'heading',
      'paragraph',
      'list',
      'paragraph',
    ]);
    expect(blocks[0]).toEqual({ kind: 'heading', spans: [{ kind: 'text', text: 'Fixed' }] });
    expect(blocks[1]).toEqual({
      kind: 'paragraph',
      spans: [{ kind: 'text', text: 'One line and the next' }],
    });
  });

  it.each([
    [
      'a link shows its words only',
      '[the *site*](https://x.example)',
      [
        {
          kind: 'link',
          spans: [
            { kind: 'text', text: 'the ' },
            { kind: 'italic', spans: [{ kind: 'text', text: 'site' }] },
          ],
        },
      ],
    ],
    ['code keeps what is in it', '`**x**`', [{ kind: 'code', text: '**x**' }]],
    [
      'markup is text',
      '<b onclick="x()">hi</b>',
      [{ kind: 'text', text: '<b onclick="x()">hi</b>' }],
    ],
    ['a lone star is text', '2 * 3 and * b*', [{ kind: 'text', text: '2 * 3 and * b*' }]],
    [
      'underlines are bold',
      '__strong__',
      [{ kind: 'bold', spans: [{ kind: 'text', text: 'strong' }] }],
    ],
  ])('%s', (_, text, spans) => expect(readSpans(text)).toEqual(spans));
});

describe('versions', () => {
  it.each([
    ['1.0.0-beta.3.1', '1.0.0-beta.5', -1],
    ['1.0.0-beta.10', '1.0.0-beta.9', 1],
    ['1.0.0', '1.0.0-beta.9', 1],
    ['1.0.0-beta', '1.0.0-beta.1', -1],
    ['1.0.0-1', '1.0.0-alpha', -1],
    ['1.0.0-alpha', '1.0.0-beta', -1],
    ['0.10.0', '0.9.9', 1],
    ['2.0.0', '2.0.0', 0],
  ])('%s against %s', (a, b, order) => expect(compareVersions(a, b)).toBe(order));

  it.each([
    ['1.0', false],
    ['v1.0.0', false],
    ['1.0.0+build', false],
    ['1.0.0-', false],
    ['1.0.0-rc.1', true],
  ])('%s is a version: %s', (text, valid) => expect(isVersion(text)).toBe(valid));
});
