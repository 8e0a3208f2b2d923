import type { LibraryItem } from '@/bridge/library';

/** What a rename form's Save changes: a new name, a new artist for an album, each null to keep. */
export interface RenamePlan {
  name: string | null;
  artist: string | null;
}

/**
 * What to change, from the texts as typed; null when a text that must stay filled is empty. An
 * album that the unit listed without an artist of its own (one named after its artist, say) may
 * keep the artist box empty: nothing moves then.
 */
export function renamePlan(
  item: LibraryItem,
  typedName: string,
  typedArtist: string,
): RenamePlan | null {
  const name = typedName.trim();
  const artist = typedArtist.trim();
  const isAlbum = item.kind === 'album';
  if (name === '' || (isAlbum && artist === '' && item.artist !== null)) return null;
  return {
    name: name !== item.name ? name : null,
    artist: isAlbum && artist !== '' && artist !== (item.artist ?? '') ? artist : null,
  };
}
