import { describe, expect, it, vi } from 'vitest';
import type { Play } from '@/bridge/application';
import type { LibraryItem, SearchKind } from '@/bridge/library';
import { findInLibrary, pickTrack } from './findInLibrary';
import { normalName, withoutTrackNumber } from './trackNames';

const track = (id: number, name: string, artist: string | null, album: string | null) =>
  ({ id, kind: 'track', name, artist, album, count: null }) as LibraryItem;
const album = (id: number, name: string, artist: string | null) =>
  ({ id, kind: 'album', name, artist, album: null, count: null }) as LibraryItem;
const play = (changes: Partial<Play>): Play => ({
  at: 0,
  track: 'Night Ferry',
  artist: 'Wenna Calloway',
  album: 'Songs from the Slipway',
  source: 'Library',
  ...changes,
});

describe('names', () => {
  it.each([
    ['03. Don\u2019t Look Back', "don't look back"],
    ['  12 - Gull Rock', 'gull rock'],
    ['- Intro', 'intro'],
    ['Night Ferry [live]', 'night ferry'],
    ['Night   Ferry [Live 2019]', 'night ferry [live 2019]'],
    ['\u201CTide\u201D \u2013 Kell', '"tide" - kell'],
    ['ﬁre', 'fire'],
    ['1999', '1999'],
  ])('%j is compared as %j', (name, normal) => {
    expect(normalName(name)).toBe(normal);
  });

  it('lose only a leading number to be searched by', () => {
    expect(withoutTrackNumber('07) Don\u2019t [live]')).toBe('Don\u2019t [live]');
  });
});

describe('the track that a play was', () => {
  const elsewhere = track(1, 'Night Ferry', 'Someone', 'Elsewhere');
  const sameAlbum = track(2, 'Night Ferry', 'Other', 'Songs from the Slipway');
  const sameArtist = track(3, 'Night Ferry', 'Wenna Calloway', 'Live');
  const noAlbum = track(4, 'Night Ferry', 'Wenna Calloway', null);
  const otherName = track(5, 'Cartwheels', 'Wenna Calloway', 'Songs from the Slipway');

  it.each<[string, LibraryItem[], number | null]>([
    ['agrees on artist and album, where a missing one agrees', [elsewhere, sameAlbum, noAlbum], 4],
    ['is else the first on the same album', [elsewhere, sameArtist, sameAlbum], 2],
    ['is else the first by the same artist', [elsewhere, sameArtist], 3],
    ['is none without either', [elsewhere, otherName], null],
  ])('%s', (_, list, id) => {
    expect(pickTrack(list, play({}))?.id ?? null).toBe(id);
  });
});

describe('finding a play in the library', () => {
  function library(answers: Partial<Record<SearchKind, LibraryItem[] | undefined>>) {
    const search = vi.fn(async (kind: SearchKind) => answers[kind]);
    const albumTracks = vi.fn(async (id: number) =>
      id === 1000002 ? [track(2000009, 'Night Ferry', null, null)] : [],
    );
    return { search, albumTracks };
  }

  it('searches by the name without its number and matches it however it is written', async () => {
    const { search, albumTracks } = library({
      tracks: [track(2000001, 'Don\u2019t Look Back', 'Wenna Calloway', 'Songs from the Slipway')],
    });
    const found = await findInLibrary(play({ track: "01. Don't Look Back" }), search, albumTracks);
    expect(found?.id).toBe(2000001);
    expect(search.mock.calls).toEqual([['tracks', "Don't Look Back", 0, 200]]);
  });

  it('looks on the albums of its name when the search does not bring it up', async () => {
    const { search, albumTracks } = library({
      tracks: [],
      albums: [
        album(1000001, 'Songs from the Slipway', 'Someone Else'),
        album(1000002, 'Songs from the Slipway', 'Wenna Calloway'),
        album(1000003, 'Slipway', 'Wenna Calloway'),
      ],
    });
    expect((await findInLibrary(play({}), search, albumTracks))?.id).toBe(2000009);
    expect(search.mock.calls[1]).toEqual(['albums', 'Songs from the Slipway', 0, 50]);
    expect(albumTracks.mock.calls).toEqual([[1000002]]);
  });

  it('gives up at the first failed request, and finds none without an album', async () => {
    const failing = library({ tracks: undefined });
    expect(await findInLibrary(play({}), failing.search, failing.albumTracks)).toBeUndefined();
    const empty = library({ tracks: [] });
    expect(await findInLibrary(play({ album: null }), empty.search, empty.albumTracks)).toBeNull();
    expect(empty.search).toHaveBeenCalledTimes(1);
  });

  it('opens at most five albums', async () => {
    const many = Array.from({ length: 8 }, (_, n) =>
      album(1000100 + n, 'Songs from the Slipway', null),
    );
    const { search, albumTracks } = library({ tracks: [], albums: many });
    expect(await findInLibrary(play({}), search, albumTracks)).toBeNull();
    expect(albumTracks).toHaveBeenCalledTimes(5);
  });
});
