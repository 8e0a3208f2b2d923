import { describe, expect, it } from 'vitest';
import { pictureType } from './pictureType';

const bytes = (...parts: (string | number[])[]) =>
  new Uint8Array(
    parts.flatMap((part) =>
      typeof part === 'string' ? [...part].map((c) => c.charCodeAt(0)) : part,
    ),
  );

describe('pictureType', () => {
  it.each([
    ['a PNG', bytes([0x89, 0x50, 0x4e, 0x47]), 'image/png'],
    ['a GIF', bytes('GIF89a'), 'image/gif'],
    ['a WebP', bytes('RIFF', [0, 0, 0, 0], 'WEBP'), 'image/webp'],
    ['a RIFF that is no WebP', bytes('RIFF', [0, 0, 0, 0], 'WAVE'), 'image/jpeg'],
    [
      'an SVG after white space',
      bytes(' \n\t<svg xmlns="http://www.w3.org/2000/svg"/>'),
      'image/svg+xml',
    ],
    ['a JPEG', bytes([0xff, 0xd8, 0xff]), 'image/jpeg'],
    ['nothing at all', bytes(), 'image/jpeg'],
  ])('tells %s', (_, picture, type) => {
    expect(pictureType(picture)).toBe(type);
  });

  it('looks for the start of an SVG in the first 256 bytes only', () => {
    expect(pictureType(bytes(' '.repeat(256), '<svg/>'))).toBe('image/jpeg');
  });
});
