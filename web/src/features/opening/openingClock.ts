interface Wait {
  left: number;
  since: number;
  timer: ReturnType<typeof setTimeout> | undefined;
  done: () => void;
}

/**
 * The opening's time: its animations and its pauses, which stand still together while the window
 * is hidden and go on from where they were when it shows again, and end together when it goes.
 */
export function createOpeningClock() {
  const animations = new Set<Animation>();
  const waits = new Set<Wait>();
  let paused = false;
  const began = Date.now();
  let pausedAt = began;
  let pausedFor = 0;

  function runWait(wait: Wait) {
    wait.since = Date.now();
    wait.timer = setTimeout(() => {
      waits.delete(wait);
      wait.done();
    }, wait.left);
  }

  return {
    /** Milliseconds since the opening began, not counting the time it stood still. */
    now(): number {
      return (paused ? pausedAt : Date.now()) - began - pausedFor;
    },

    animate(element: Element, frames: Keyframe[], timing: KeyframeAnimationOptions): Animation {
      const animation = element.animate(frames, timing);
      animations.add(animation);
      if (paused) animation.pause();
      return animation;
    },

    wait(ms: number): Promise<void> {
      return new Promise((done) => {
        const wait: Wait = { left: ms, since: 0, timer: undefined, done };
        waits.add(wait);
        if (!paused) runWait(wait);
      });
    },

    /** Resolves once every finite animation started so far has ended or been cancelled. */
    async settled(): Promise<void> {
      const finite = [...animations].filter(
        (animation) => animation.effect?.getTiming().iterations !== Infinity,
      );
      await Promise.all(finite.map((animation) => animation.finished.catch(() => undefined)));
    },

    pause() {
      if (paused) return;
      paused = true;
      pausedAt = Date.now();
      for (const animation of animations) {
        if (animation.playState === 'running') animation.pause();
      }
      for (const wait of waits) {
        clearTimeout(wait.timer);
        wait.left = Math.max(0, wait.left - (Date.now() - wait.since));
      }
    },

    resume() {
      if (!paused) return;
      paused = false;
      pausedFor += Date.now() - pausedAt;
      // Only what the pause stopped: playing a finished animation would start it again.
      for (const animation of animations) {
        if (animation.playState === 'paused') animation.play();
      }
      for (const wait of waits) runWait(wait);
    },

    /** Ends every animation and leaves every pause unanswered. */
    stop() {
      for (const animation of animations) animation.cancel();
      animations.clear();
      for (const wait of waits) clearTimeout(wait.timer);
      waits.clear();
    },
  };
}

export type OpeningClock = ReturnType<typeof createOpeningClock>;
