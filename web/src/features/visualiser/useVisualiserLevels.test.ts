import { describe, expect, it, vi } from 'vitest';
import { effectScope, nextTick, ref } from 'vue';
import { deferred } from '@/bridge/testShell';
import { LEVEL_FLOOR } from './levels';
import type { Microphone } from './microphone';
import { steppedFrames } from './testFrames';
import { createVisualiserLevels } from './useVisualiserLevels';

function levelsForTest({ microphone = false, open = vi.fn<() => Promise<Microphone>>() } = {}) {
  const wanted = ref(microphone);
  const said: string[] = [];
  const display = steppedFrames();
  const shared = createVisualiserLevels({
    playing: () => true,
    microphone: () => wanted.value,
    turnMicrophoneOff: () => {
      wanted.value = false;
    },
    say: (text) => said.push(text),
    openMicrophone: open,
    frames: display.frames,
  });
  /** A component that shows the levels while `shows` is true, until it goes. */
  function consumer(shows = ref(true)) {
    const scope = effectScope();
    scope.run(() => shared.watching(() => shows.value));
    return { shows, gone: () => scope.stop() };
  }
  return { ...shared, ...display, wanted, said, open, consumer };
}

function heard(bins: number) {
  const microphone = {
    read: () => new Uint8Array(128).fill(bins),
    release: vi.fn(),
  };
  return microphone;
}

const settle = async () => {
  await nextTick();
  await Promise.resolve();
  await nextTick();
};

describe('the shared levels', () => {
  it('move only while some component shows them', async () => {
    const shared = levelsForTest();
    await settle();
    expect(shared.waiting()).toBe(0);

    const first = shared.consumer();
    const second = shared.consumer(ref(false));
    await settle();
    expect(shared.waiting()).toBe(1);
    shared.step(1000);
    shared.step(1016);
    expect(Math.max(...shared.levels)).toBeGreaterThan(LEVEL_FLOOR);

    second.shows.value = true;
    first.gone();
    await settle();
    expect(shared.waiting()).toBe(1);
    second.shows.value = false;
    await settle();
    expect(shared.waiting()).toBe(0);
  });

  it('listen to the microphone once for every consumer, and let it go when none shows', async () => {
    const microphone = heard(255);
    const shared = levelsForTest({ microphone: true, open: vi.fn(async () => microphone) });
    const first = shared.consumer();
    const second = shared.consumer();
    await settle();
    expect(shared.open).toHaveBeenCalledTimes(1);
    for (let frame = 0; frame < 30; frame += 1) shared.step(16 * frame);
    expect(shared.levels[0]).toBeCloseTo(1, 2);

    first.gone();
    await settle();
    expect(microphone.release).not.toHaveBeenCalled();
    second.gone();
    await settle();
    expect(microphone.release).toHaveBeenCalledTimes(1);
    expect(shared.waiting()).toBe(0);
  });

  it('let the microphone go when the user turns it off, and move by themselves', async () => {
    const microphone = heard(0);
    const shared = levelsForTest({ microphone: true, open: vi.fn(async () => microphone) });
    shared.consumer();
    await settle();
    shared.wanted.value = false;
    await settle();
    expect(microphone.release).toHaveBeenCalledTimes(1);
    expect(shared.waiting()).toBe(1);
  });

  it('let a microphone that opens after the last consumer went go at once', async () => {
    const opening = deferred<Microphone>();
    const microphone = heard(255);
    const shared = levelsForTest({ microphone: true, open: vi.fn(() => opening.promise) });
    const only = shared.consumer();
    await settle();
    only.gone();
    await settle();
    opening.resolve(microphone);
    await settle();
    expect(microphone.release).toHaveBeenCalledTimes(1);
    expect(shared.waiting()).toBe(0);
  });

  it.each([
    [
      new DOMException('Permission denied', 'NotAllowedError'),
      'The microphone could not be used (NotAllowedError: Permission denied). The visualiser is moving by itself.',
    ],
    [
      new Error('this window has no microphone support'),
      'The microphone could not be used (Error: this window has no microphone support). The visualiser is moving by itself.',
    ],
    ['busy', 'The microphone could not be used (busy). The visualiser is moving by itself.'],
  ])('fall back on moving by themselves when the microphone fails: %s', async (failure, notice) => {
    const shared = levelsForTest({ microphone: true, open: vi.fn(() => Promise.reject(failure)) });
    shared.consumer();
    shared.consumer();
    await settle();
    await settle();
    expect(shared.said).toEqual([notice]);
    expect(shared.wanted.value).toBe(false);
    expect(shared.open).toHaveBeenCalledTimes(1);
    expect(shared.waiting()).toBe(1);
  });
});
