import type { Ref } from 'vue';
import type { HelixApi } from '@/bridge/helixApi';
import { createPictureCache, isDroppedLoad, type PictureCache } from '@/bridge/pictureCache';
import { cardFileAddress } from '../card/cardPaths';
import { createGate, createWants } from './coverGate';

// Enough for a long list of albums without flooding the unit with requests. Whatever passes the
// gate is queued in the core for the unit, one request at a time, and cannot be taken back: kept
// this small, a key pressed meanwhile waits behind two covers at most.
const COVER_LOADS_AT_ONCE = 2;
// Logos come from the web, not from the unit, but a long list of stations flashing past would still
// start a fetch for every row.
const WEB_PICTURES_AT_ONCE = 4;
const ALBUM_COVERS_HELD = 200;
/** What a Helix unit's folders keep their cover in, in the order asked for. */
const FOLDER_COVER_FILES = ['art.jpg', 'cover.jpg'];

/**
 * Asks again when a load shared with others was dropped for them while this asker still wants
 * it: it joined as they were letting go.
 */
async function whileWanted<T>(wanted: AbortSignal | undefined, ask: () => Promise<T>): Promise<T> {
  for (;;) {
    try {
      return await ask();
    } catch (failure) {
      if (!isDroppedLoad(failure) || wanted?.aborted) throw failure;
    }
  }
}

type Gate = ReturnType<typeof createGate>;

/**
 * Covers of card folders and of albums, each asked for once; none ever shows a notice. A load asked
 * for with `wanted` is dropped, unsent, when that signal aborts while it waits at the gate (its row
 * has left sight) and nobody else wants the same picture: it then rejects with `droppedLoad`, and
 * the next ask starts afresh. The load asked for last goes first.
 */
export function createCovers(api: Readonly<Ref<HelixApi | null>>) {
  const gate = createGate(COVER_LOADS_AT_ONCE);
  const webGate = createGate(WEB_PICTURES_AT_ONCE);
  const wants = createWants();
  const folderCovers = createPictureCache({ keepFailures: true });
  const albumCovers = createPictureCache({ limit: ALBUM_COVERS_HELD, keepFailures: true });

  /** Through `through`, for as long as anyone who asked for the picture still wants it. */
  function queue<T>(key: string, signal: AbortSignal, through: Gate, work: () => Promise<T>) {
    return through.run(work, signal).finally(() => wants.done(key, signal));
  }

  function cover(
    cache: PictureCache,
    key: string,
    wanted: AbortSignal | undefined,
    load: () => Promise<Blob | null>,
  ) {
    return whileWanted(wanted, () => {
      if (cache.has(key)) return cache.get(key, load);
      // Joins a load under way too, so that it is dropped only once every asker has let go.
      const { signal, release } = wants.want(key, wanted);
      return cache.get(key, () => queue(key, signal, gate, load)).finally(release);
    });
  }

  function folderCover(path: string, wanted?: AbortSignal): Promise<string | null> {
    const bridge = api.value;
    if (!bridge) return Promise.resolve(null);
    return cover(folderCovers, path, wanted, async () => {
      for (const file of FOLDER_COVER_FILES) {
        const picture = await bridge.art(cardFileAddress(path, file)).catch(() => null);
        if (picture && picture.size > 0) return picture;
      }
      return null;
    });
  }

  function albumCover(album: number, name: string, wanted?: AbortSignal): Promise<string | null> {
    const bridge = api.value;
    if (!bridge) return Promise.resolve(null);
    return cover(albumCovers, JSON.stringify([album, name]), wanted, async () => {
      const picture = await bridge.albumArt(album);
      return picture.size > 0 ? picture : null;
    });
  }

  /**
   * A web picture, or null when it could not be had. Asked for with `wanted`, as a list's rows
   * ask, it waits its turn at a gate of its own and is dropped as a cover is; what plays asks
   * without one and is fetched at once.
   */
  async function webImage(url: string, wanted?: AbortSignal): Promise<string | null> {
    const bridge = api.value;
    if (!bridge) return null;
    try {
      // The bridge keeps these pictures, and hands the work over only for one it lacks; a load
      // under way is dropped with its first asker, and whoever shared it asks again.
      const key = `web ${url}`;
      return await whileWanted(wanted, () =>
        bridge.webImage(
          url,
          wanted &&
            ((work) => {
              const { signal, release } = wants.want(key, wanted);
              return queue(key, signal, webGate, work).finally(release);
            }),
        ),
      );
    } catch (failure) {
      if (isDroppedLoad(failure)) throw failure;
      return null;
    }
  }

  /** Another unit: its folders and albums are not the last one's. */
  function forget() {
    folderCovers.clear();
    albumCovers.clear();
  }

  return { folderCover, albumCover, webImage, forget };
}
