import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createApp, h } from 'vue';
import { connectedTo } from '@/bridge/testRecords';
import type { Prefs } from '@/store/prefs';
import { settle, storeForTest } from '@/store/testStore';
import { helixKey } from '@/store/useHelix';
import { stageCovers } from './stageCover';
import VisualiserStage from './VisualiserStage.vue';

let unmount = () => undefined as void;
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  unmount();
  localStorage.clear();
  document.body.innerHTML = '';
  vi.useRealTimers();
});

async function stage({ idle = false, prefs = {} as Partial<Prefs>, status = {} } = {}) {
  localStorage.setItem('helix-prefs', JSON.stringify(prefs));
  const test = storeForTest({ snapshot: connectedTo('a', { playing: true, ...status }) });
  const closed = vi.fn();
  // What the page would do with the keys that reach it.
  const pageKeys = vi.fn();
  window.addEventListener('keydown', pageKeys);
  const element = document.createElement('div');
  document.body.append(element);
  const app = createApp({ render: () => h(VisualiserStage, { idle, onClose: closed }) });
  app.provide(helixKey, test.helix);
  app.mount(element);
  unmount = () => {
    app.unmount();
    window.removeEventListener('keydown', pageKeys);
    test.stop();
  };
  // The first snapshot's track takes the place of "Nothing playing", through a transition that
  // lasts no time here.
  await vi.advanceTimersByTimeAsync(50);
  const find = (selector: string) => document.querySelector<HTMLElement>(selector);
  const key = (init: KeyboardEventInit) =>
    window.dispatchEvent(
      new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }),
    );
  const move = (x: number, y: number) =>
    find('[role="dialog"]')?.dispatchEvent(
      new PointerEvent('pointermove', { bubbles: true, clientX: x, clientY: y }),
    );
  // Its two lines, one after the other.
  const caption = () =>
    find('.caption')
      ?.innerHTML.split(/<br[^>]*>/)
      .map((line) => line.trim())
      .join(' / ') ?? null;
  const stored = () => (JSON.parse(localStorage.getItem('helix-prefs') ?? '{}') as Prefs).stage;
  return { ...test, closed, pageKeys, find, key, move, caption, stored };
}

describe('the full-window visualiser', () => {
  it('opens on the stored style, with its caption for a moment, and the track below', async () => {
    const shown = await stage({
      prefs: { stage: 'ripples' },
      status: { track: 'So What', artist: 'Miles Davis', album: 'Kind of Blue' },
    });
    expect(shown.find('[role="dialog"]')?.getAttribute('aria-label')).toBe('Visualiser');
    expect(shown.find('canvas')?.getAttribute('aria-hidden')).toBe('true');
    expect(shown.caption()).toBe('Ripples · ← → to change / Click or Esc to close');
    expect(shown.find('.title')?.textContent).toBe('So What');
    expect(shown.find('.subtitle')?.textContent).toBe('Miles Davis · Kind of Blue');
    await vi.advanceTimersByTimeAsync(2500);
    expect(shown.caption()).toBeNull();
  });

  it('says when nothing plays, and names only what is known', async () => {
    const shown = await stage({ status: { track: null, artist: null, album: 'Blue' } });
    expect(shown.find('.title')?.textContent).toBe('Nothing playing');
    expect(shown.find('.subtitle')?.textContent).toBe('Blue');
  });

  it('goes round the styles with the arrows and keeps the one chosen', async () => {
    const shown = await stage({ prefs: { stage: 'no-longer-a-style' } });
    expect(shown.caption()).toMatch(/^Bloom/);
    await vi.advanceTimersByTimeAsync(3000);
    shown.key({ key: 'ArrowLeft' });
    await settle();
    expect(shown.caption()).toMatch(/^Constellation/);
    expect(shown.stored()).toBe('constellation');
    shown.key({ key: 'ArrowRight' });
    shown.key({ key: 'ArrowRight' });
    await settle();
    expect(shown.stored()).toBe('spectrum');
    expect(shown.pageKeys).not.toHaveBeenCalled();
  });

  it('plays and stops with Space and closes with Esc or V, before the page sees the keys', async () => {
    const shown = await stage();
    shown.key({ code: 'Space', key: ' ' });
    await settle();
    expect(shown.argsOf('helix_press')).toEqual([{ key: 'play' }]);
    expect(shown.closed).not.toHaveBeenCalled();
    shown.key({ key: 'V' });
    expect(shown.closed).toHaveBeenCalledTimes(1);
    expect(shown.pageKeys).not.toHaveBeenCalled();
    // Other keys are the page's, but the focus stays on the visualiser, over a page it hides.
    unmount();
    const again = await stage();
    expect(document.activeElement).toBe(again.find('[role="dialog"]'));
    expect(again.key({ key: 'Tab' })).toBe(false);
    again.key({ key: 'a' });
    expect(again.pageKeys).toHaveBeenCalledTimes(2);
    again.key({ key: 'Escape' });
    expect(again.closed).toHaveBeenCalledTimes(1);
  });

  it('hides the pointer and the caption while the pointer rests, and shows them when it moves', async () => {
    const shown = await stage();
    await vi.advanceTimersByTimeAsync(3000);
    expect(shown.find('.pointer-hidden')).not.toBeNull();
    expect(shown.caption()).toBeNull();
    shown.move(200, 200);
    await settle();
    expect(shown.find('.pointer-hidden')).toBeNull();
    expect(shown.caption()).toMatch(/^Bloom/);
    shown.find('[role="dialog"]')?.click();
    expect(shown.closed).toHaveBeenCalled();
  });

  it('moves the window from the strip along the top, and stays for the click that ends the move', async () => {
    const shown = await stage();
    const strip = shown.find('.drag-strip');
    const at = (x: number, y: number) => ({ bubbles: true, button: 0, screenX: x, screenY: y });
    strip?.dispatchEvent(new MouseEvent('mousedown', at(300, 60)));
    await settle();
    expect(shown.calls.filter((call) => call.name === 'shell:start_dragging')).toHaveLength(1);
    strip?.dispatchEvent(new MouseEvent('click', at(380, 120)));
    expect(shown.closed).not.toHaveBeenCalled();
    // Pressed and let go in one place, it was a click like any other.
    strip?.dispatchEvent(new MouseEvent('mousedown', at(380, 120)));
    strip?.dispatchEvent(new MouseEvent('click', at(381, 120)));
    expect(shown.closed).toHaveBeenCalledTimes(1);
  });

  it('changes style by itself every so often, without keeping it', async () => {
    const shown = await stage({ prefs: { stageCycle: true, stageCycleSeconds: 3 } });
    await vi.advanceTimersByTimeAsync(4949);
    shown.move(1, 1);
    await settle();
    expect(shown.caption()).toMatch(/^Bloom/);
    await vi.advanceTimersByTimeAsync(1);
    expect(shown.caption()).toMatch(/^Spectrum/);
    await vi.advanceTimersByTimeAsync(5000);
    shown.move(2, 2);
    await settle();
    expect(shown.caption()).toMatch(/^Ribbons/);
    expect(shown.stored()).toBe('bloom');
  });
  it.each([
    ['opened', false, 600],
    ['come as a screen saver', true, 8000],
  ])(
    'covers the window once it has faded in, %s, and no longer once it leaves',
    async (_how, idle, ms) => {
      await stage({ idle });
      await vi.advanceTimersByTimeAsync(ms - 100);
      expect(stageCovers.value).toBe(false);
      await vi.advanceTimersByTimeAsync(100);
      expect(stageCovers.value).toBe(true);
      unmount();
      expect(stageCovers.value).toBe(false);
    },
  );

  it('never covers the window when it goes before it has faded in', async () => {
    await stage();
    unmount();
    await vi.advanceTimersByTimeAsync(1000);
    expect(stageCovers.value).toBe(false);
  });
});

describe('the visualiser as a screen saver', () => {
  it('stays for a hand resting on the mouse, and goes for a real move', async () => {
    const shown = await stage({ idle: true });
    shown.move(100, 100);
    shown.move(104, 100);
    expect(shown.closed).not.toHaveBeenCalled();
    shown.move(105, 105);
    expect(shown.closed).toHaveBeenCalledTimes(1);
  });

  it('goes at any key, which reaches nothing else', async () => {
    const shown = await stage({ idle: true });
    shown.key({ key: 'ArrowRight' });
    expect(shown.closed).toHaveBeenCalledTimes(1);
    expect(shown.pageKeys).not.toHaveBeenCalled();
    expect(shown.stored()).toBe('bloom');
  });

  it('goes at a press of the pointer or a turn of the wheel', async () => {
    const press = await stage({ idle: true });
    const down = new PointerEvent('pointerdown', { bubbles: true, cancelable: true });
    press.find('[role="dialog"]')?.dispatchEvent(down);
    expect(press.closed).toHaveBeenCalledTimes(1);
    expect(down.defaultPrevented).toBe(true);
    unmount();
    const wheel = await stage({ idle: true });
    wheel.find('[role="dialog"]')?.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
    expect(wheel.closed).toHaveBeenCalledTimes(1);
  });
});
