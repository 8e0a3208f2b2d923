import { describe, expect, it } from 'vitest';
import type { LibraryItem } from '@/bridge/library';
import { mergePage, nearEnd, noRows, PAGE_SIZE, rowDetail } from './libraryPages';

const track = (n: number): LibraryItem => ({
  id: 2_000_000 + n,
  kind: 'track',
  name: `Track ${n}`,
  artist: 'Ada Vell',
  album: 'Salt Roads',
  count: null,
});
const tracks = (from: number, count: number) =>
  Array.from({ length: count }, (_, n) => track(from + n));

describe('merging a page of the library', () => {
  it('adds only the rows whose ids are new, in the order of the page', () => {
    const rows = noRows();
    mergePage(rows, tracks(0, 3));
    const merged = mergePage(rows, [track(2), track(7), track(1), track(8)]);
    expect(rows.items.map((item) => item.id - 2_000_000)).toEqual([0, 1, 2, 7, 8]);
    expect([merged.added, merged.short]).toEqual([2, true]);
  });

  it('counts a full page of rows already read as full, though it adds nothing', () => {
    const rows = noRows();
    mergePage(rows, tracks(0, PAGE_SIZE));
    const again = mergePage(rows, tracks(0, PAGE_SIZE));
    expect([again.added, again.short, rows.items]).toEqual([0, false, tracks(0, PAGE_SIZE)]);
  });
});

describe('the end of the list', () => {
  it('is near while fewer than a hundred rows lie below what is in sight', () => {
    for (const [endBelowSight, near] of [
      [4799, true],
      [4800, false],
      [-20, true],
    ] as const) {
      expect(nearEnd({ listHeight: 48 * 400, rows: 400, endBelowSight })).toBe(near);
    }
    expect(nearEnd({ listHeight: 0, rows: 0, endBelowSight: 0 })).toBe(false);
  });
});

describe('the line under a row', () => {
  it('names the artist, and for a track its album too', () => {
    expect(rowDetail(track(1))).toBe('Ada Vell · Salt Roads');
    expect(rowDetail({ ...track(1), album: null })).toBe('Ada Vell');
    const album: LibraryItem = { ...track(1), id: 1_000_001, kind: 'album', album: null };
    expect(rowDetail(album)).toBe('Ada Vell');
    expect(rowDetail({ ...album, artist: null })).toBeNull();
    expect(rowDetail({ ...track(1), id: 3_000_001, kind: 'artist' })).toBeNull();
  });
});
