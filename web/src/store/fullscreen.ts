import { useDebounceFn } from '@vueuse/core';
import { ref, type Ref } from 'vue';
import type { WindowApi } from '@/bridge/windowApi';
import { createLatest } from './latest';
import { view } from './view';

// The window manager may still be moving the window into or out of full screen.
const SETTLED_MS = 800;

/** Whether the window is full screen, asked of the shell at first use and after each resize. */
export function createFullscreen(windowApi: Readonly<Ref<WindowApi | null>>) {
  const fullScreen = ref(false);
  const latest = createLatest();
  let asking = false;

  async function ask() {
    const current = latest.begin();
    const answer = await windowApi.value?.isFullScreen().catch(() => undefined);
    if (current() && answer !== undefined) fullScreen.value = answer;
  }
  const askWhenSettled = useDebounceFn(ask, SETTLED_MS);

  return function useFullscreen(): Readonly<Ref<boolean>> {
    if (!asking) {
      asking = true;
      void ask();
      window.addEventListener('resize', () => {
        void ask();
        void askWhenSettled();
      });
    }
    return view(fullScreen);
  };
}
