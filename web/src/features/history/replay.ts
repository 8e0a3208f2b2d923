import type { Play } from '@/bridge/application';
import type { LibraryItem } from '@/bridge/library';
import type { Helix } from '@/store/useHelix';
import { isRadioPlay } from './days';
import { findInLibrary } from './findInLibrary';
import { sameName } from './trackNames';

/** Playing the history's plays again: a B-series unit's from its library, a Helix's from its disc. */
export function createReplay({ status, tracks, vevidoz, say, playTrack }: Helix) {
  const isBSeries = () => status.value?.family === 'bSeries';
  const discPlace = (play: Play) => tracks.value.findIndex((title) => sameName(title, play.track));

  function canReplay(play: Play): boolean {
    if (isRadioPlay(play)) return false;
    if (isBSeries()) return true;
    return play.source === 'CD' && status.value?.cdReady === true && discPlace(play) >= 0;
  }

  /** The library's track, or nothing when there is none (the user has been told why). */
  async function find(play: Play): Promise<LibraryItem | undefined> {
    const found = await findInLibrary(
      play,
      (kind, text, offset, count) => vevidoz((api) => api.search(kind, text, offset, count)),
      (album) => vevidoz((api) => api.albumTracks(album)),
    );
    if (found === null) say(`Corvani couldn't find “${play.track}” in the library.`, 'info');
    return found ?? undefined;
  }

  async function replay(play: Play) {
    if (!canReplay(play)) return;
    if (!isBSeries()) {
      const place = discPlace(play);
      if (place >= 0) await playTrack(place);
      return;
    }
    const track = await find(play);
    if (track) await vevidoz((api) => api.playItem(track.id));
  }

  return { canReplay, replay, find, hasMenu: (play: Play) => isBSeries() && !isRadioPlay(play) };
}
