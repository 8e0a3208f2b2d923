// What a folder of a Helix unit's SD card shows, and how.
import type { FileEntry, UnitStatus } from '@/bridge/records';
import { joinCardPath, sdRoot, isCoverFile, withoutExtension } from '@/store/card/cardPaths';
import { compareNames, matchesFilter } from '../listing/names';

/** Folders that the card's own systems make, which hold no music. */
const hiddenNames = ['system volume information', '$recycle.bin', 'lost.dir', 'found.000'];

/** Files a unit cannot play: pictures, notes, cue sheets and the like. */
const greyedExtensions = [
  'jpg',
  'jpeg',
  'png',
  'gif',
  'bmp',
  'txt',
  'log',
  'cue',
  'nfo',
  'pdf',
  'ini',
  'db',
  'dat',
  'xml',
  'json',
];

const ROOT_NAME = 'SD Card';

export interface CardCrumb {
  name: string;
  path: string;
}

/** The folder above, or the card's top for the top itself and for anything off the card. */
export function parentCardPath(path: string): string {
  if (path === sdRoot || !path.startsWith(`${sdRoot}/`)) return sdRoot;
  return path.slice(0, path.lastIndexOf('/'));
}

/** The way from the card's top down to the folder, one step a folder. */
export function cardCrumbs(path: string): CardCrumb[] {
  const crumbs: CardCrumb[] = [{ name: ROOT_NAME, path: sdRoot }];
  let reached = sdRoot;
  for (const name of path.slice(sdRoot.length).split('/')) {
    if (name === '') continue;
    reached = joinCardPath(reached, name);
    crumbs.push({ name, path: reached });
  }
  return crumbs;
}

function isHiddenEntry(entry: FileEntry): boolean {
  return entry.name.startsWith('.') || hiddenNames.includes(entry.name.toLowerCase());
}

export function isPlayableEntry(entry: FileEntry): boolean {
  if (entry.kind === 'folder' || entry.name.indexOf('.', 1) < 0) return true;
  const extension = entry.name.slice(entry.name.lastIndexOf('.') + 1).toLowerCase();
  return !greyedExtensions.includes(extension);
}

/** The entries worth listing, folders first, each group in name order. */
export function visibleEntries(list: readonly FileEntry[], filter: string): FileEntry[] {
  const rank = (entry: FileEntry) => (entry.kind === 'folder' ? 0 : 1);
  return list
    .filter(
      (entry) => !isHiddenEntry(entry) && !isCoverFile(entry) && matchesFilter(filter, entry.name),
    )
    .sort((a, b) => rank(a) - rank(b) || compareNames(a.name, b.name));
}

/**
 * Whether the unit plays this entry. It names a card track by its title, which is the file's name
 * without its extension and, often, without the number in front of it.
 */
export function isPlayingEntry(entry: FileEntry, status: UnitStatus | null): boolean {
  const track = status?.track;
  if (!track || status.source === 'CD') return false;
  return [entry.name, withoutExtension(entry.name)].some(
    (name) => name === track || name.endsWith(` ${track}`),
  );
}
