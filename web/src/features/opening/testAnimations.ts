import { vi } from 'vitest';

export interface Played {
  element: Element;
  frames: Keyframe[];
  timing: KeyframeAnimationOptions;
  animation: Animation;
}

/**
 * Stands in for the page's animations, on the test's clock: each ends when its delay and its
 * duration are over, counting only the time in which it was playing. Gives every one started.
 */
export function fakeAnimations(): Played[] {
  const played: Played[] = [];
  vi.spyOn(Element.prototype, 'animate').mockImplementation(function (
    this: Element,
    frames: Keyframe[] | PropertyIndexedKeyframes | null,
    options?: number | KeyframeAnimationOptions,
  ) {
    const timing = typeof options === 'number' ? { duration: options } : (options ?? {});
    const endless = timing.iterations === Infinity;
    let left = (timing.delay ?? 0) + Number(timing.duration ?? 0);
    let since = Date.now();
    let timer: ReturnType<typeof setTimeout> | undefined;
    let finish: () => void = () => undefined;
    let cancel: (reason: unknown) => void = () => undefined;
    const finished = new Promise<Animation>((done, fail) => {
      finish = () => done(fake as unknown as Animation);
      cancel = fail;
    });
    const end = () => {
      clearTimeout(timer);
      fake.playState = 'finished';
      finish();
    };
    const run = () => {
      since = Date.now();
      if (!endless) timer = setTimeout(end, left);
    };
    const fake = {
      playState: 'running' as AnimationPlayState,
      finished,
      currentTime: 0 as CSSNumberish | null,
      effect: { getTiming: () => ({ ...timing, iterations: timing.iterations ?? 1 }) },
      onfinish: null,
      pause() {
        if (fake.playState !== 'running') return;
        clearTimeout(timer);
        left -= Date.now() - since;
        fake.playState = 'paused';
      },
      play() {
        fake.playState = 'running';
        run();
      },
      finish: end,
      cancel() {
        clearTimeout(timer);
        fake.playState = 'idle';
        cancel(new DOMException('The animation was cancelled.', 'AbortError'));
      },
    };
    const animation = fake as unknown as Animation;
    finished.catch(() => undefined);
    run();
    played.push({ element: this, frames: (frames ?? []) as Keyframe[], timing, animation });
    return animation;
  });
  return played;
}
