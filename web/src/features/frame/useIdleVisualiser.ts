import { useEventListener } from '@vueuse/core';
import { onScopeDispose, watch } from 'vue';

// A minute without input, unless another wait is stored.
export const IDLE_MS = 60_000;
const INPUT_EVENTS = ['pointermove', 'pointerdown', 'keydown', 'wheel', 'touchstart'] as const;

export interface IdleVisualiserOptions {
  enabled(): boolean;
  /** The stored wait, in seconds. */
  seconds(): unknown;
  stageOpen(): boolean;
  /** Whether the visualiser may open now: the main view shows and music plays. */
  ready(): boolean;
  open(): void;
}

/**
 * Opens the full-window visualiser, like a screen saver, after a minute without input while music
 * plays. While the page is hidden the wait only starts again, so nothing opens unseen.
 */
export function useIdleVisualiser({
  enabled,
  seconds,
  stageOpen,
  ready,
  open,
}: IdleVisualiserOptions) {
  let timer: ReturnType<typeof setTimeout> | undefined;

  function waitMs(): number {
    const stored = seconds();
    return typeof stored === 'number' && Number.isFinite(stored) && stored > 0
      ? stored * 1000
      : IDLE_MS;
  }

  function restart() {
    clearTimeout(timer);
    timer = undefined;
    if (enabled() && !stageOpen()) timer = setTimeout(ended, waitMs());
  }

  function ended() {
    if (ready() && document.visibilityState === 'visible') open();
    else restart();
  }

  for (const name of INPUT_EVENTS) useEventListener(window, name, restart, { passive: true });
  watch([enabled, seconds, stageOpen], restart);
  restart();
  onScopeDispose(() => clearTimeout(timer));
}
