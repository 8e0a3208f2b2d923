import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createApp, h } from 'vue';
import { connectedTo } from '@/bridge/testRecords';
import { storeForTest } from '@/store/testStore';
import { helixKey } from '@/store/useHelix';
import MusicVisualiser from './MusicVisualiser.vue';
import { stageCovers } from './stageCover';

let unmount = () => undefined as void;
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  unmount();
  localStorage.clear();
  document.body.innerHTML = '';
  vi.useRealTimers();
});

async function bars({ playing = true, prefs = {}, reducedMotion = false } = {}) {
  vi.spyOn(window, 'matchMedia').mockImplementation(
    (query) =>
      ({
        matches: reducedMotion && query.includes('reduce'),
        media: query,
        addEventListener: () => undefined,
        removeEventListener: () => undefined,
      }) as unknown as MediaQueryList,
  );
  localStorage.setItem('helix-prefs', JSON.stringify(prefs));
  const test = storeForTest({ snapshot: connectedTo('a', { playing }) });
  const expanded = vi.fn();
  const element = document.createElement('div');
  document.body.append(element);
  const app = createApp({ render: () => h(MusicVisualiser, { onExpand: expanded }) });
  app.provide(helixKey, test.helix);
  app.mount(element);
  unmount = () => {
    app.unmount();
    test.stop();
  };
  await vi.advanceTimersByTimeAsync(50);
  const button = () =>
    document.querySelector<HTMLButtonElement>(
      'button[aria-label="Open the full-window visualiser"]',
    );
  const heights = () =>
    [...document.querySelectorAll<HTMLElement>('.bar')].map((bar) =>
      Number(/scaleY\(([\d.]+)\)/.exec(bar.style.transform)?.[1]),
    );
  return { ...test, expanded, button, heights };
}

describe('the bars under the cover', () => {
  it('move with the levels while music plays, and open the full-window visualiser', async () => {
    const shown = await bars();
    expect(shown.button()?.title).toBe('Full-window visualiser (V)');
    await vi.advanceTimersByTimeAsync(500);
    const heights = shown.heights();
    expect(heights).toHaveLength(40);
    expect(Math.max(...heights)).toBeGreaterThan(0.06);
    shown.button()?.click();
    expect(shown.expanded).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['the unit is stopped', { playing: false }],
    ['the user turned them off', { prefs: { visualiser: false } }],
    ['the system asks for less motion', { reducedMotion: true }],
  ])('stay away while %s', async (_reason, options) => {
    const shown = await bars(options);
    expect(shown.button()).toBeNull();
  });

  it('rest while the full-window visualiser covers them, and move again when it goes', async () => {
    const shown = await bars();
    await vi.advanceTimersByTimeAsync(200);
    stageCovers.value = true;
    await vi.advanceTimersByTimeAsync(50);
    const covered = shown.heights();
    await vi.advanceTimersByTimeAsync(500);
    expect(shown.heights()).toEqual(covered);
    stageCovers.value = false;
    await vi.advanceTimersByTimeAsync(500);
    expect(shown.heights()).not.toEqual(covered);
  });

  it('go when the music stops', async () => {
    const shown = await bars();
    shown.emit('helix:state', connectedTo('a', { playing: false }));
    await vi.advanceTimersByTimeAsync(600);
    expect(shown.button()).toBeNull();
  });
});
