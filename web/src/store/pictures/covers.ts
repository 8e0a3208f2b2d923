import type { Ref } from 'vue';
import type { HelixApi } from '@/bridge/helixApi';
import { createPictureCache } from '@/bridge/pictureCache';
import { cardFileAddress } from '../card/cardPaths';
import { createGate } from './coverGate';

// Enough for a long list of albums without flooding the unit with requests.
const COVER_LOADS_AT_ONCE = 2;
const ALBUM_COVERS_HELD = 200;
/** What a Helix unit's folders keep their cover in, in the order asked for. */
const FOLDER_COVER_FILES = ['art.jpg', 'cover.jpg'];

/** Covers of card folders and of albums, each asked for once; none ever shows a notice. */
export function createCovers(api: Readonly<Ref<HelixApi | null>>) {
  const gate = createGate(COVER_LOADS_AT_ONCE);
  const folderCovers = createPictureCache({ keepFailures: true });
  const albumCovers = createPictureCache({ limit: ALBUM_COVERS_HELD, keepFailures: true });

  function folderCover(path: string): Promise<string | null> {
    const bridge = api.value;
    if (!bridge) return Promise.resolve(null);
    return folderCovers.get(path, () =>
      gate.run(async () => {
        for (const file of FOLDER_COVER_FILES) {
          const picture = await bridge.art(cardFileAddress(path, file)).catch(() => null);
          if (picture && picture.size > 0) return picture;
        }
        return null;
      }),
    );
  }

  function albumCover(album: number, name: string): Promise<string | null> {
    const bridge = api.value;
    if (!bridge) return Promise.resolve(null);
    return albumCovers.get(JSON.stringify([album, name]), () =>
      gate.run(async () => {
        const picture = await bridge.albumArt(album);
        return picture.size > 0 ? picture : null;
      }),
    );
  }

  async function webImage(url: string): Promise<string | null> {
    return (await api.value?.webImage(url).catch(() => null)) ?? null;
  }

  /** Another unit: its folders and albums are not the last one's. */
  function forget() {
    folderCovers.clear();
    albumCovers.clear();
  }

  return { folderCover, albumCover, webImage, forget };
}
