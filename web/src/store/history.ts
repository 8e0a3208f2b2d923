import { ref } from 'vue';
import type { Play } from '@/bridge/application';
import type { Guard } from './guard';
import { createLatest } from './latest';
import { view } from './view';

/** The listening history, newest first. */
export function createHistory({ vevidoz, succeeds }: Guard) {
  const history = ref<Play[]>([]);
  const latest = createLatest();

  /** A failure keeps the list that was there. */
  async function reload() {
    const current = latest.begin();
    const answer = await vevidoz((api) => api.history());
    if (current() && answer) history.value = answer;
  }

  async function clearHistory() {
    latest.cancel();
    await succeeds((api) => api.clearHistory());
    // Emptied either way: the next change of track reloads what the core still holds.
    history.value = [];
  }

  return { history: view(history), reload, clearHistory };
}
