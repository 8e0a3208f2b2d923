import { afterEach, beforeEach, vi } from 'vitest';
import { createApp, h, nextTick, reactive, type Component } from 'vue';
import { settle, storeTests } from '@/store/testStore';
import { helixKey } from '@/store/useHelix';

/**
 * For every test of the file: `mount` puts a component on the page, with a store of its own that
 * the views see and that has had the first snapshot, and takes it off again when the test ends.
 */
export function viewTests() {
  const started = storeTests();
  const unmounts: (() => void)[] = [];
  // Before the store's own ending, which runs after this one.
  afterEach(() => unmounts.splice(0).forEach((unmount) => unmount()));
  return async (
    component: Component,
    props: Record<string, unknown> = {},
    ...options: Parameters<typeof started>
  ) => {
    const test = started(...options);
    // As in the window, where a unit's views come once the session has one.
    await settle();
    const host = document.createElement('div');
    document.body.append(host);
    const bound = reactive(props);
    const app = createApp({ render: () => h(component, bound) });
    app.provide(helixKey, test.helix);
    app.mount(host);
    unmounts.push(() => {
      app.unmount();
      host.remove();
    });
    return { ...test, host, props: bound };
  };
}

/** The visible text of each element that the selector finds, with its spaces tidied. */
export function textsOf(host: Element, selector: string): string[] {
  return [...host.querySelectorAll(selector)].map((element) =>
    (element.textContent ?? '').replace(/\s+/g, ' ').trim(),
  );
}

export const rendered = () => nextTick();

/**
 * The button that the label names: by its own label, or by the name on it without the line under
 * it. Open menus stand outside the view, so the whole page is searched.
 */
export function buttonNamed(label: string): HTMLButtonElement | undefined {
  return [...document.querySelectorAll('button')].find(
    (found) =>
      found.getAttribute('aria-label') === label ||
      (found.querySelector('.name') ?? found).textContent?.trim() === label,
  );
}

/**
 * For every test of the file: scrollers are `viewHeight` px high and every drawn row `rowHeight`,
 * as in the window. The test page lays nothing out, so a list that measures its rows would find
 * each 0 px high and go on drawing rows until it had drawn them all.
 */
export function laidOut(viewHeight: number, rowHeight = 48) {
  beforeEach(() => {
    vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(viewHeight);
    vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockReturnValue(rowHeight);
  });
}

/** An IntersectionObserver for `vi.stubGlobal`: every observed element comes into sight at once. */
export class InSight {
  constructor(readonly callback: IntersectionObserverCallback) {}
  observe(target: Element) {
    queueMicrotask(() => this.callback([{ target, isIntersecting: true }] as never, this as never));
  }
  unobserve() {}
  disconnect() {}
  takeRecords() {
    return [];
  }
}
