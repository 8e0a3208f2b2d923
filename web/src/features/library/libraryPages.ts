import type { LibraryItem, SearchKind } from '@/bridge/library';

/** The library is read this many rows at a time; a shorter page is its last. */
export const PAGE_SIZE = 200;

/**
 * The rows read so far, with their ids, so that a page that repeats some adds only the others.
 * Both grow with each page merged into them.
 */
export interface Rows {
  readonly items: LibraryItem[];
  readonly ids: Set<number>;
}

export const noRows = (): Rows => ({ items: [], ids: new Set() });

export interface Merged {
  /** How many rows the page added. */
  added: number;
  /** The page was the last of the list. */
  short: boolean;
}

/**
 * Appends to the rows those of the page whose ids are new, in the page's order. The rows grow in
 * place: a list of 50,000 read 200 at a time, copied whole for every page, would leave some
 * twenty-five megabytes of copies behind it.
 */
export function mergePage(rows: Rows, page: readonly LibraryItem[]): Merged {
  const { items, ids } = rows;
  const before = items.length;
  for (const item of page) {
    if (ids.has(item.id)) continue;
    ids.add(item.id);
    items.push(item);
  }
  return { added: items.length - before, short: page.length < PAGE_SIZE };
}

// The next page is asked for while this many rows still lie below what is in sight.
const ROWS_AHEAD = 100;

export interface ListPlace {
  /** From the top of the list to its end, in pixels. */
  listHeight: number;
  rows: number;
  /** How far the end of the list lies below the bottom of what is in sight, in pixels. */
  endBelowSight: number;
}

/** Whether the end of the list has come near enough for the next page to be read. */
export function nearEnd({ listHeight, rows, endBelowSight }: ListPlace): boolean {
  if (rows === 0) return false;
  return endBelowSight < (listHeight / rows) * ROWS_AHEAD;
}

export const kindNames: Record<SearchKind, string> = {
  artists: 'Artists',
  albums: 'Albums',
  tracks: 'Tracks',
};

/** Under a row of a search list: who made it, and for a track the album that holds it. */
export function rowDetail(item: LibraryItem): string | null {
  if (item.kind === 'artist') return null;
  const parts = item.kind === 'track' ? [item.artist, item.album] : [item.artist];
  return parts.filter((part) => !!part).join(' · ') || null;
}

/** Whether the row is the track that the unit plays. */
export function isPlayingRow(
  item: LibraryItem,
  status: { track: string | null; album: string | null } | null,
): boolean {
  return (
    item.kind === 'track' && !!status && item.name === status.track && item.album === status.album
  );
}
