import { toValue, watch, type MaybeRefOrGetter } from 'vue';
import { displayFrames, type Frames } from './frames';

/**
 * While `active`, sets each bar's height to its level once a display frame, straight on the
 * element: forty bars at the display's rate would cost the page's rendering far more.
 */
export function useBarFrames(
  bars: () => readonly HTMLElement[],
  levels: readonly number[],
  active: MaybeRefOrGetter<boolean>,
  frames: Frames = displayFrames,
) {
  watch(
    () => toValue(active),
    (running, _before, onCleanup) => {
      if (!running) return;
      let handle = frames.request(frame);
      function frame() {
        bars().forEach((bar, i) => {
          bar.style.transform = `scaleY(${(levels[i] ?? 0).toFixed(3)})`;
        });
        handle = frames.request(frame);
      }
      onCleanup(() => frames.cancel(handle));
    },
    { immediate: true },
  );
}
