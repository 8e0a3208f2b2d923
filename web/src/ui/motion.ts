import { spring } from 'motion-v';

export const GLIDE_EASING = 'cubic-bezier(0.22, 0.7, 0.15, 1)';

const SPRING = { stiffness: 480, damping: 36 };
const SPRING_STEP_MS = 10;

export function prefersReducedMotion(): boolean {
  return matchMedia('(prefers-reduced-motion: reduce)').matches;
}

/** Springs an element through the frames that `frameAt` gives for a progress from 0 to 1. */
export function springThrough(element: Element, frameAt: (progress: number) => Keyframe): void {
  if (prefersReducedMotion()) return;
  const curve = spring({ keyframes: [0, 100], ...SPRING });
  const frames: Keyframe[] = [];
  for (let done = false; !done;) {
    const step = curve.next(frames.length * SPRING_STEP_MS);
    frames.push(frameAt(step.value / 100));
    done = step.done;
  }
  element.animate(frames, frames.length * SPRING_STEP_MS);
}

const ROW_STAGGER_S = 0.018;
const ROWS_STAGGERED = 14;

/** How long row `n` of a list that has just come waits before it comes in (class `row-enter`). */
export function rowEnterDelay(n: number): string {
  return `${Math.min(n, ROWS_STAGGERED) * ROW_STAGGER_S}s`;
}
