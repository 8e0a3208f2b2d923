import { describe, expect, it } from 'vitest';
import type { DiscMatch } from '@/bridge/library';
import type { JsonValue } from '@/bridge/records';
import { releaseList, unitMatches, webMatches, type Match } from './matches';

const web = (changes: Partial<DiscMatch> = {}): DiscMatch => ({
  artist: 'Wenna Calloway',
  album: 'Songs from the Slipway',
  year: '2019',
  tracks: ['One', 'Two'],
  cover: null,
  ...changes,
});

const titles = (n: number) => Array.from({ length: n }, (_, i) => `Song ${i + 1}`);

describe("the unit's own lookup", () => {
  it.each<[string, JsonValue, Partial<Match>[]]>([
    ['a single object', { artist: ' A ', album: 'B' }, [{ artist: 'A', album: 'B', index: 0 }]],
    ['a number before an object', [7, { album: 'B' }], [{ artist: '', album: 'B', index: 1 }]],
    ['plain text', 'no disc', []],
  ])('reads %s', (_, reply, expected) => {
    expect(unitMatches(reply)).toMatchObject(expected);
  });

  it('keeps bare titles as they stand and takes the name of an object', () => {
    const [match] = unitMatches([{ tracks: [' Intro ', { name: ' Outro ' }, 3] }]);
    expect(match?.tracks).toEqual([' Intro ', 'Outro', '']);
  });

  it('shows only a web address of its art as the cover, and hands any art back', () => {
    expect(
      unitMatches([{ art: ' http://covers.example/a.jpg ' }, { art: '/art/12.jpg' }, { art: ' ' }]),
    ).toMatchObject([
      { art: 'http://covers.example/a.jpg', cover: 'http://covers.example/a.jpg' },
      { art: '/art/12.jpg', cover: null },
      { art: null, cover: null },
    ]);
  });
});

describe('the releases from MusicBrainz', () => {
  it("are fitted to the tracks of the unit's first match", () => {
    const unit = unitMatches([{ tracks: titles(12) }]);
    const [longer, shorter] = webMatches(
      [web({ tracks: titles(14) }), web({ tracks: titles(10) })],
      unit,
    );
    expect(longer?.tracks).toEqual(titles(12));
    expect(shorter?.tracks).toEqual([...titles(10), '', '']);
    expect(webMatches([web({ tracks: titles(3) })], [])[0]?.tracks).toEqual(titles(3));
  });

  it('leave out a release that the unit listed, but lend it their cover', () => {
    const unit = unitMatches([{ artist: 'Wenna Calloway', album: 'Songs from the Slipway' }]);
    const found = webMatches(
      [
        web({ artist: ' wenna calloway ', album: 'SONGS FROM THE SLIPWAY', cover: 'https://c/1' }),
        web({ album: 'Slipway (Live)' }),
      ],
      unit,
    );
    expect(releaseList(unit, found)).toMatchObject([
      { source: 'Vevidoz', cover: 'https://c/1', index: 0 },
      { source: 'MusicBrainz', album: 'Slipway (Live)', index: null },
    ]);
  });
});
