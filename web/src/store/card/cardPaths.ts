/** The SD card's own folder. */
export const sdRoot = '/sdcard';

/** Pictures that stand for their folder, not music of it. */
const coverFileNames = ['art.jpg', 'cover.jpg', 'folder.jpg'];

/** The folder with every trailing "/" removed, then "/", then the name. */
export function joinCardPath(folder: string, name: string): string {
  return `${folder.replace(/\/+$/, '')}/${name}`;
}

/** The name up to its last ".", unless that "." begins it. */
export function withoutExtension(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(0, dot) : name;
}

export function isCoverFile(entry: { name: string; kind: string }): boolean {
  return entry.kind === 'file' && coverFileNames.includes(entry.name.toLowerCase());
}

/**
 * The address path of a file on the card, as the unit serves it: each name percent-encoded, so
 * that a "#", "?" or "%" in a folder's name reaches the unit as part of the name.
 */
export function cardFileAddress(folder: string, name: string): string {
  return joinCardPath(folder, name).split('/').map(encodeURIComponent).join('/');
}
