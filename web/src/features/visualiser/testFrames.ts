import type { Frames } from './frames';

/** Display frames that come only when a test steps them. */
export function steppedFrames() {
  const pending = new Map<number, (now: number) => void>();
  let next = 1;
  const frames: Frames = {
    request(callback) {
      pending.set(next, callback);
      return next++;
    },
    cancel: (handle) => void pending.delete(handle),
  };
  return {
    frames,
    /** How many callbacks wait for the next frame. */
    waiting: () => pending.size,
    step(now: number) {
      const due = [...pending.values()];
      pending.clear();
      for (const callback of due) callback(now);
    },
  };
}
