import { useDebounceFn, useEventListener } from '@vueuse/core';
import { ref, watch, type Ref } from 'vue';
import type { WindowApi } from '@/bridge/windowApi';
import { createLatest } from './latest';
import { view } from './view';

// The window manager may still be moving the window into or out of full screen.
const SETTLED_MS = 800;

/** Whether the window is full screen, asked of the shell from the first use on and after resizes. */
export function createFullscreen(windowApi: Readonly<Ref<WindowApi | null>>) {
  const fullScreen = ref(false);
  const latest = createLatest();
  let asking = false;

  async function ask() {
    if (!asking) return;
    const current = latest.begin();
    const answer = await windowApi.value?.isFullScreen().catch(() => undefined);
    if (current() && answer !== undefined) fullScreen.value = answer;
  }
  const askWhenSettled = useDebounceFn(ask, SETTLED_MS);

  useEventListener(window, 'resize', () => {
    void ask();
    void askWhenSettled();
  });
  // A component may ask before the store has started and the shell can be reached.
  watch(windowApi, () => void ask());

  return function useFullscreen(): Readonly<Ref<boolean>> {
    if (!asking) {
      asking = true;
      void ask();
    }
    return view(fullScreen);
  };
}
