import { useDocumentVisibility } from '@vueuse/core';
import { toValue, watch, type MaybeRefOrGetter } from 'vue';

/** Calls `tick` at once and then at every interval, while `active` holds and the page is visible. */
export function useTicker(
  tick: () => void,
  intervalMs: number,
  active: MaybeRefOrGetter<boolean> = true,
): void {
  const visibility = useDocumentVisibility();
  watch(
    () => toValue(active) && visibility.value === 'visible',
    (running, _before, onCleanup) => {
      if (!running) return;
      tick();
      const timer = setInterval(tick, intervalMs);
      onCleanup(() => clearInterval(timer));
    },
    { immediate: true },
  );
}
