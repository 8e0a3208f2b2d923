import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { effectScope, nextTick, shallowRef } from 'vue';
import { clockText } from './trackClock';
import type { ClockStatus } from './trackClock';
import { useTrackClock } from './useTrackClock';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const playing = (changes: Partial<ClockStatus> = {}): ClockStatus => ({
  track: 'Folded Boats',
  position: 60,
  remaining: null,
  length: 187,
  playing: true,
  seekable: true,
  ...changes,
});

/** The clock over a status that the test changes, as the unit's polls would. */
function clockOver(first: ClockStatus | null) {
  const status = shallowRef(first);
  const seek = vi.fn(async (_fraction: number) => true);
  const scope = effectScope();
  const clock = scope.run(() => useTrackClock(() => status.value, seek));
  if (!clock) throw new Error('No clock.');
  return {
    ...clock,
    seek,
    async poll(changes: Partial<ClockStatus>) {
      status.value = { ...(status.value ?? playing()), ...changes };
      await nextTick();
    },
    text: () => clockText(clock.shown.value),
    stop: () => scope.stop(),
  };
}

describe('the track clock', () => {
  it.each([
    [0, '0:00'],
    [59.9, '0:59'],
    [95, '1:35'],
    [600, '10:00'],
    [3725, '1:02:05'],
  ])('writes %s s as %s', (seconds, text) => {
    expect(clockText(seconds)).toBe(text);
  });

  it('runs by itself while the unit plays, and stands while it does not', async () => {
    const clock = clockOver(playing());
    await vi.advanceTimersByTimeAsync(2000);
    expect(clock.text()).toBe('1:02');
    await clock.poll({ position: 62, playing: false });
    await vi.advanceTimersByTimeAsync(5000);
    expect(clock.text()).toBe('1:02');
    clock.stop();
  });

  it('never runs past the end of the track', async () => {
    const clock = clockOver(playing({ position: 185 }));
    await vi.advanceTimersByTimeAsync(10_000);
    expect(clock.shown.value).toBe(187);
    clock.stop();
  });

  it('counts down when the unit gives only the time left', async () => {
    const clock = clockOver(playing({ position: null, length: 0, remaining: 95 }));
    expect(clock.countdown.value).toBe(true);
    expect(clock.text()).toBe('1:35');
    await vi.advanceTimersByTimeAsync(2000);
    expect(clock.text()).toBe('1:33');
    clock.stop();
  });

  it('reads the time gone from the time left when the unit gives the length too', () => {
    const clock = clockOver(playing({ position: null, length: 187, remaining: 87 }));
    expect(clock.countdown.value).toBe(false);
    expect(clock.shown.value).toBe(100);
    clock.stop();
  });

  it('keeps its own time through a small drift, and takes the unit’s after a real one', async () => {
    const clock = clockOver(playing());
    await vi.advanceTimersByTimeAsync(250);
    await clock.poll({ position: 61 });
    expect(clock.shown.value).toBeCloseTo(60.25, 1);
    await clock.poll({ position: 62 });
    expect(clock.shown.value).toBe(62);
    clock.stop();
  });

  it('seeks only when the slider is let go, and then holds out the unit’s older positions', async () => {
    const clock = clockOver(playing({ length: 200 }));
    clock.move(250);
    clock.move(500);
    expect(clock.shown.value).toBe(100);
    expect(clock.seek).not.toHaveBeenCalled();

    void clock.release(500);
    expect(clock.seek).toHaveBeenCalledExactlyOnceWith(0.5);
    await vi.advanceTimersByTimeAsync(1000);
    await clock.poll({ position: 61 });
    expect(clock.shown.value).toBeCloseTo(101, 0);

    // Past the hold, the unit is believed again.
    await vi.advanceTimersByTimeAsync(2000);
    await clock.poll({ position: 70 });
    expect(clock.shown.value).toBe(70);
    clock.stop();
  });

  it('goes back to where the unit is when it refuses the seek', async () => {
    const clock = clockOver(playing({ playing: false }));
    clock.seek.mockResolvedValueOnce(false);
    await clock.release(900);
    expect(clock.shown.value).toBe(60);
    clock.stop();
  });

  it('takes the new track’s position at once, even just after a seek', async () => {
    const clock = clockOver(playing());
    void clock.release(900);
    await clock.poll({ track: 'Gulls & Greys', position: 3, length: 224 });
    expect(clock.shown.value).toBe(3);
    clock.stop();
  });

  it('does not tick while the window is hidden', async () => {
    const clock = clockOver(playing());
    const ticks = vi.spyOn(performance, 'now');
    vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('hidden');
    document.dispatchEvent(new Event('visibilitychange'));
    await vi.advanceTimersByTimeAsync(0);
    ticks.mockClear();
    await vi.advanceTimersByTimeAsync(3000);
    expect(ticks).not.toHaveBeenCalled();
    vi.restoreAllMocks();
    clock.stop();
  });
});
