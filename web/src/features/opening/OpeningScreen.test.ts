import { afterEach, describe, expect, it, vi } from 'vitest';
import { defineComponent, h, provide, ref } from 'vue';
import type { SessionSnapshot } from '@/bridge/records';
import { firstSnapshot } from '@/store/session';
import { settle } from '@/store/testStore';
import { viewTests } from '../testView';
import OpeningScreen from './OpeningScreen.vue';
import { fakeAnimations } from './testAnimations';
import { createLanding, landingKey } from './useLanding';

const mount = viewTests();
const targets: Element[] = [];
afterEach(() => {
  targets.splice(0).forEach((target) => target.remove());
  delete (document as { visibilityState?: unknown }).visibilityState;
});

/** The connection screen's landing places, as its searching state shows them. */
function landingPlaces({ logo = true, title = true } = {}) {
  const column = document.createElement('div');
  if (logo) column.innerHTML += '<div data-opening="logo"></div>';
  if (title) column.innerHTML += '<span data-opening="title">Corvani</span><h1>Looking</h1>';
  document.body.append(column);
  targets.push(column);
}

async function opening({
  snapshot = firstSnapshot(),
  reduced = false,
}: { snapshot?: SessionSnapshot; reduced?: boolean } = {}) {
  vi.spyOn(window, 'matchMedia').mockImplementation(
    (query) =>
      Object.assign(new EventTarget(), {
        matches: reduced && query.includes('reduce'),
        media: query,
      }) as unknown as MediaQueryList,
  );
  const played = fakeAnimations();
  const landing = createLanding();
  const seen = { done: 0 };
  // As the frame does, which takes it away once it is done.
  const shown = ref(true);
  const Opening = defineComponent(() => {
    provide(landingKey, landing);
    return () => (shown.value ? h(OpeningScreen, { onDone: () => seen.done++ }) : null);
  });
  const view = await mount(Opening, {}, { snapshot });
  const at = async (ms: number) => {
    await vi.advanceTimersByTimeAsync(ms);
    return {
      keepSearching: landing.keepSearching.value,
      landing: landing.landing.value,
      done: seen.done,
    };
  };
  const ofPart = (selector: string, property: string) =>
    played.filter(
      ({ element, frames }) =>
        element.matches(selector) && frames.some((frame) => property in frame),
    );
  return { ...view, played, landing, seen, at, ofPart, remove: () => (shown.value = false) };
}

describe('the opening', () => {
  it('lands on the searching rings after 3.3 s, and has searches asked again for 5 s after', async () => {
    landingPlaces();
    const { at, ofPart } = await opening();
    expect(await at(3299)).toEqual({ keepSearching: false, landing: false, done: 0 });
    expect(await at(1)).toEqual({ keepSearching: true, landing: false, done: 0 });
    // The field clears, and the record and its name wait, before the screen shows through.
    expect(await at(2499)).toMatchObject({ landing: false });
    expect(await at(1)).toMatchObject({ landing: true });
    const [flight] = ofPart('.record', 'transform').slice(-1);
    expect([flight?.timing.delay, flight?.timing.duration]).toEqual([450, 1600]);
    // The flight, and then a short fade of what is left.
    expect(await at(2050 + 159)).toMatchObject({ done: 0 });
    expect(await at(1)).toEqual({ keepSearching: true, landing: false, done: 1 });
    expect(await at(4999)).toMatchObject({ keepSearching: true });
    expect(await at(1)).toMatchObject({ keepSearching: false });
  });

  it.each([
    ['searching', 0],
    ['notFound', 650],
  ] as const)('on a key, while %s, lands at once and flies in 1.1 s', async (phase, waitMs) => {
    landingPlaces();
    const { at, ofPart } = await opening({ snapshot: { ...firstSnapshot(), phase } });
    await at(1000);
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Shift', bubbles: true }));
    expect(await at(0)).toEqual({ keepSearching: true, landing: waitMs === 0, done: 0 });
    expect(await at(waitMs)).toMatchObject({ landing: true });
    const [flight] = ofPart('.record', 'transform').slice(-1);
    expect([flight?.timing.delay, flight?.timing.duration]).toEqual([0, 1100]);
    expect(await at(1100 + 159)).toMatchObject({ done: 0 });
    expect(await at(1)).toMatchObject({ done: 1 });
  });

  it('without a place to land on, fades its record and name out, and searches on no more', async () => {
    const { at, played } = await opening();
    await at(3300 + 1700);
    const fades = played.filter(({ element }) => element.matches('.record, .corvani-wordmark'));
    expect(fades.slice(-2).map(({ timing }) => [timing.delay, timing.duration])).toEqual([
      [500, 2000],
      [500, 2000],
    ]);
    await at(800);
    expect(await at(2000)).toMatchObject({ done: 1, keepSearching: false });
  });

  it('with less motion, draws itself still and fades out 250 ms after it came', async () => {
    const { at, played } = await opening({ reduced: true });
    expect(played).toEqual([]);
    expect(await at(250)).toMatchObject({ keepSearching: true, done: 0 });
    expect(await at(250 + 160)).toEqual({ keepSearching: false, landing: false, done: 1 });
  });

  it('stands still while the window is hidden', async () => {
    const { at } = await opening();
    await at(1000);
    Object.defineProperty(document, 'visibilityState', { configurable: true, value: 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
    expect(await at(10_000)).toMatchObject({ keepSearching: false });
    Object.defineProperty(document, 'visibilityState', { configurable: true, value: 'visible' });
    document.dispatchEvent(new Event('visibilitychange'));
    expect(await at(2299)).toMatchObject({ keepSearching: false });
    expect(await at(1)).toMatchObject({ keepSearching: true });
  });

  it('taken away before its end, leaves the screen free to show an empty search', async () => {
    landingPlaces();
    const { at, landing, remove } = await opening();
    await at(3300 + 2500);
    expect([landing.landing.value, landing.keepSearching.value]).toEqual([true, true]);
    remove();
    await settle();
    expect([landing.landing.value, landing.keepSearching.value]).toEqual([false, false]);
  });
});
