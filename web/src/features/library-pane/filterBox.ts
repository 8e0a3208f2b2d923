import type { SectionId } from '../frame/sections';

/** What the filter box offers to filter in a section. */
export function filterPlaceholder(section: SectionId, playlistOpened: boolean): string {
  if (section === 'cd') return 'Filter tracks';
  if (section === 'playlists') return playlistOpened ? 'Filter this playlist' : 'Filter playlists';
  return 'Filter this folder';
}

const CHECKS = 20;
const CHECK_EVERY_MS = 25;

/**
 * Gives the view once it exists, checking a few times while a section that has just been chosen
 * comes in; null when it never does.
 */
export async function whenThere<T>(find: () => T | null | undefined): Promise<T | null> {
  for (let check = 1; ; check += 1) {
    const found = find();
    if (found) return found;
    if (check === CHECKS) return null;
    await new Promise((done) => setTimeout(done, CHECK_EVERY_MS));
  }
}
