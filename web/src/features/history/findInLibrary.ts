import type { Play } from '@/bridge/application';
import type { LibraryItem, SearchKind } from '@/bridge/library';
import { sameName, withoutTrackNumber } from './trackNames';

// Each yields nothing when the request failed.
export type Search = (
  kind: SearchKind,
  text: string,
  offset: number,
  count: number,
) => Promise<LibraryItem[] | undefined>;
export type AlbumTracks = (album: number) => Promise<LibraryItem[] | undefined>;

type Names = Pick<Play, 'track' | 'artist' | 'album'>;

const TRACKS_SEARCHED = 200;
const ALBUMS_SEARCHED = 50;
const ALBUMS_OPENED = 5;

/** A field agrees when either side lacks it, or both name the same. */
const agrees = (mine: string | null, theirs: string | null) =>
  !mine || !theirs || sameName(mine, theirs);

/**
 * The track of the list that the play was most likely: of those with its name, the first that
 * agrees on artist and album, else the first on its album, else the first by its artist.
 */
export function pickTrack(list: readonly LibraryItem[], play: Names): LibraryItem | null {
  const named = list.filter((item) => item.kind === 'track' && sameName(item.name, play.track));
  return (
    named.find((item) => agrees(play.artist, item.artist) && agrees(play.album, item.album)) ??
    (play.album ? named.find((item) => sameName(item.album, play.album)) : undefined) ??
    (play.artist ? named.find((item) => sameName(item.artist, play.artist)) : undefined) ??
    null
  );
}

/**
 * The library's track for a play of the history: null when the library holds none, nothing when
 * a request failed. A track that a search by its name does not bring up may still be on its album,
 * so the albums of that name are looked through too.
 */
export async function findInLibrary(
  play: Play,
  search: Search,
  albumTracks: AlbumTracks,
): Promise<LibraryItem | null | undefined> {
  const tracks = await search('tracks', withoutTrackNumber(play.track), 0, TRACKS_SEARCHED);
  if (!tracks) return undefined;
  const track = pickTrack(tracks, play);
  if (track || !play.album) return track;

  const albums = await search('albums', play.album, 0, ALBUMS_SEARCHED);
  if (!albums) return undefined;
  const named = albums.filter((item) => item.kind === 'album' && sameName(item.name, play.album));
  const byArtist = (item: LibraryItem) => (sameName(item.artist, play.artist) ? 0 : 1);
  const candidates = [...named].sort((a, b) => byArtist(a) - byArtist(b));
  for (const album of candidates.slice(0, ALBUMS_OPENED)) {
    const listed = await albumTracks(album.id);
    if (!listed) return undefined;
    const found = pickTrack(listed, { track: play.track, artist: null, album: null });
    if (found) return found;
  }
  return null;
}
