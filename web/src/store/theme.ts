import { watch, type Ref } from 'vue';
import type { WindowApi } from '@/bridge/windowApi';
import type { Appearance } from './prefs';

/** Puts the chosen colour theme on the page and on the window's frame; "system" follows the system. */
export function followAppearance(
  appearance: () => Appearance,
  windowApi: Readonly<Ref<WindowApi | null>>,
) {
  // Again once the shell is there, so that the window's frame follows the page.
  watch(
    [appearance, windowApi],
    ([choice]) => {
      const root = document.documentElement;
      const theme = choice === 'light' || choice === 'dark' ? choice : null;
      if (theme) root.dataset.theme = theme;
      else delete root.dataset.theme;
      // The frame keeps its own colours when the shell cannot change them; the page does not mind.
      windowApi.value?.setTheme(theme).catch(() => undefined);
    },
    { immediate: true },
  );
}
