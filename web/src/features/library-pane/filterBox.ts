import type { SectionId } from '../frame/sections';

/** What the filter box offers to filter in a section. */
export function filterPlaceholder(section: SectionId, playlistOpened: boolean): string {
  if (section === 'cd') return 'Filter tracks';
  if (section === 'playlists') return playlistOpened ? 'Filter this playlist' : 'Filter playlists';
  return 'Filter this folder';
}
