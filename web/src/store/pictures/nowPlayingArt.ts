import { computed, ref, watch, type Ref } from 'vue';
import type { UnitStatus } from '@/bridge/records';
import type { Guard } from '../guard';
import { createLatest } from '../latest';
import { view } from '../view';

// The old picture may still be on screen while the new one fades in.
const REVOKE_AFTER_MS = 2000;

/**
 * The picture of what is playing and its tint. A picture on the web wins over one on the unit;
 * the unit's is asked for again when the album changes, since a unit keeps one path for every
 * cover, and when another unit is found, whose picture under that path is its own. A slow load
 * that a newer one has overtaken is dropped.
 */
export function createNowPlayingArt(
  status: Readonly<Ref<UnitStatus | null>>,
  /** Host and port of the unit, or null without one. */
  unit: Readonly<Ref<string | null>>,
  { vevidoz }: Guard,
  webImage: (url: string) => Promise<string | null>,
  pictureTint: (address: string) => Promise<string | null>,
) {
  const artUrl = ref<string | null>(null);
  const artTint = ref<string | null>(null);
  const latest = createLatest();
  let unitPicture: string | null = null;

  const pictureKey = computed(() => {
    const { artWeb, artPath, album, track } = status.value ?? {};
    if (artWeb) return artWeb;
    if (artPath) return `${artPath}|${album || track || ''}|${unit.value ?? ''}`;
    return null;
  });

  async function load() {
    const current = latest.begin();
    const before = unitPicture;
    const { artWeb, artPath } = status.value ?? {};
    let web: string | null = null;
    let unit: string | null = null;
    if (artWeb) {
      web = await webImage(artWeb);
    } else if (artPath) {
      const picture = await vevidoz((api) => api.art(artPath));
      unit = picture ? URL.createObjectURL(picture) : null;
    }
    const address = web ?? unit;
    const tint = address ? await pictureTint(address) : null;
    if (!current()) {
      if (unit) URL.revokeObjectURL(unit);
      return;
    }
    unitPicture = unit;
    artUrl.value = address;
    artTint.value = tint;
    // Web pictures belong to their cache, which revokes them itself.
    if (before) setTimeout(() => URL.revokeObjectURL(before), REVOKE_AFTER_MS);
  }

  /** Installed once the bridge exists; runs at once and on every change of the picture. */
  function follow() {
    watch(pictureKey, load, { immediate: true });
  }

  return { artUrl: view(artUrl), artTint: view(artTint), follow };
}
