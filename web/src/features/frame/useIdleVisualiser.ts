import { useEventListener } from '@vueuse/core';
import { onScopeDispose, watch } from 'vue';

export const IDLE_MS = 60_000;
const INPUT_EVENTS = ['pointermove', 'pointerdown', 'keydown', 'wheel', 'touchstart'] as const;

export interface IdleVisualiserOptions {
  enabled(): boolean;
  stageOpen(): boolean;
  /** Whether the visualiser may open now: the main view shows and music plays. */
  ready(): boolean;
  open(): void;
}

/**
 * Opens the full-window visualiser, like a screen saver, after a minute without input while music
 * plays. While the page is hidden the wait only starts again, so nothing opens unseen.
 */
export function useIdleVisualiser({ enabled, stageOpen, ready, open }: IdleVisualiserOptions) {
  let timer: ReturnType<typeof setTimeout> | undefined;

  function restart() {
    clearTimeout(timer);
    timer = undefined;
    if (enabled() && !stageOpen()) timer = setTimeout(ended, IDLE_MS);
  }

  function ended() {
    if (ready() && document.visibilityState === 'visible') open();
    else restart();
  }

  for (const name of INPUT_EVENTS) useEventListener(window, name, restart, { passive: true });
  watch([enabled, stageOpen], restart);
  restart();
  onScopeDispose(() => clearTimeout(timer));
}
