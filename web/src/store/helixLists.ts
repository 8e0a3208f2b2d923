import { ref } from 'vue';
import type { UnitSetting } from '@/bridge/records';
import type { Guard } from './guard';
import { createLatest } from './latest';
import { view } from './view';

/** A Helix unit's settings and the titles of the disc in it. */
export function createHelixLists({ vevidoz }: Guard) {
  const settings = ref<UnitSetting[]>([]);
  const tracks = ref<string[]>([]);
  // The disc's titles could not be read: the disc is not without tracks for that.
  const tracksFailed = ref(false);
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
    tracksFailed.value = false;
    const answer = discIn ? await vevidoz((api) => api.tracks()) : [];
    if (!current()) return;
    tracks.value = answer ?? [];
    tracksFailed.value = !answer;
  }

  /** Another unit: none of the last one's lists is its. */
  function forget() {
    settingsLoad.cancel();
    tracksLoad.cancel();
    settings.value = [];
    tracks.value = [];
    tracksFailed.value = false;
  }

  return {
    settings: view(settings),
    tracks: view(tracks),
    tracksFailed: view(tracksFailed),
    loadSettings,
    setSetting,
    loadTracks,
    forget,
  };
}
