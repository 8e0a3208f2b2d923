import { ref } from 'vue';
import type { UnitSetting } from '@/bridge/records';
import type { Guard } from './guard';
import { createLatest } from './latest';
import { view } from './view';

/** A Helix unit's settings and the titles of the disc in it. */
export function createHelixLists({ vevidoz }: Guard) {
  const settings = ref<UnitSetting[]>([]);
  const tracks = ref<string[]>([]);
  const settingsLoad = createLatest();
  const tracksLoad = createLatest();

  /** A failure keeps the list that was there. */
  async function loadSettings() {
    const current = settingsLoad.begin();
    const answer = await vevidoz((api) => api.settings());
    if (current() && answer) settings.value = answer;
  }

  async function setSetting(key: string, value: number) {
    const current = settingsLoad.begin();
    const answer = await vevidoz((api) => api.setSetting(key, value));
    if (current() && answer) settings.value = answer;
  }

  /** The disc's titles when there is a disc; a failure gives none. */
  async function loadTracks(discIn: boolean) {
    const current = tracksLoad.begin();
    const answer = discIn ? await vevidoz((api) => api.tracks()) : [];
    if (current()) tracks.value = answer ?? [];
  }

  /** Another unit: none of the last one's lists is its. */
  function forget() {
    settingsLoad.cancel();
    tracksLoad.cancel();
    settings.value = [];
    tracks.value = [];
  }

  return {
    settings: view(settings),
    tracks: view(tracks),
    loadSettings,
    setSetting,
    loadTracks,
    forget,
  };
}
