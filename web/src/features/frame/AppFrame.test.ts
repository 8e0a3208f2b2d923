import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SessionSnapshot } from '@/bridge/records';
import { connectedTo } from '@/bridge/testRecords';
import { settle } from '@/store/testStore';
import { IDLE_MS } from './useIdleVisualiser';
import { mountFrame } from './testFrame';

let frame: ReturnType<typeof mountFrame> | undefined;
function mounted(options: Parameters<typeof mountFrame>[0] = {}) {
  frame = mountFrame(options);
  return frame;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  frame?.unmount();
  frame = undefined;
  localStorage.clear();
  document.body.innerHTML = '';
  vi.useRealTimers();
});

const key = (init: KeyboardEventInit, target: EventTarget = document.body) =>
  target.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));
const space = { code: 'Space', key: ' ' };
/** Lets the frame's transitions, which last no time here, come to their end. */
const drawn = () => vi.advanceTimersByTimeAsync(50);

async function showing(snapshot: SessionSnapshot, options: Parameters<typeof mountFrame>[0] = {}) {
  const test = mounted({ snapshot, ...options });
  await drawn();
  return test;
}

describe('the frame', () => {
  it('keeps the main view while reconnecting, dimmed, with the keys still working', async () => {
    const { find, argsOf } = await showing(connectedTo('a', {}, 'reconnecting'));
    expect(find('.main-view')?.classList).toContain('reconnecting');
    expect(find('.reconnecting-banner[role="status"]')?.textContent).toContain(
      'Lost touch with the Helix. Looking for it again…',
    );
    expect(find('.dot')?.classList).toContain('reconnecting');
    key(space);
    await settle();
    expect(argsOf('helix_press')).toEqual([{ key: 'play' }]);
  });

  it('shows the connection screen when no unit is found, and takes no keys', async () => {
    const { find, emit, names } = await showing(connectedTo('a'));
    emit('helix:state', { ...connectedTo('a'), phase: 'notFound', device: null, status: null });
    await drawn();
    expect(find('.main-view')).toBeNull();
    expect(find('.connection-screen')).not.toBeNull();
    expect(find('.dot')).toBeNull();
    key(space);
    key({ key: 'v' });
    await settle();
    expect(names()).not.toContain('helix_press');
    expect(find('.stage')).toBeNull();
  });

  it.each([
    ['opens a Helix with a card and no disc on its card', { sdMounted: true }, 'sd'],
    ['keeps a Helix with a disc on the CD', { sdMounted: true, cdReady: true }, 'cd'],
    ['keeps a B-series unit on its CD', { family: 'bSeries' as const }, 'cd'],
  ])('%s', async (_, status, section) => {
    const { seen, emit } = await showing(connectedTo('a', {}, 'reconnecting'));
    emit('helix:state', connectedTo('a', status));
    await drawn();
    expect(seen.section).toBe(section);
  });

  it('goes to a list with a filter on Ctrl+F, and puts the cursor in it', async () => {
    const { seen } = await showing(connectedTo('a', { family: 'bSeries' }));
    seen.choose('history');
    await drawn();
    key({ key: 'f', ctrlKey: true });
    await drawn();
    expect([seen.section, seen.filterFocused]).toEqual(['library', 1]);
  });

  it('draws nothing again for a poll that changed only what it does not show', async () => {
    const frame = await showing(connectedTo('a', { playing: true, position: 1 }));
    const before = frame.drawn();
    frame.emit('helix:state', connectedTo('a', { playing: true, position: 2 }));
    await drawn();
    expect(frame.drawn()).toBe(before);
    frame.emit('helix:state', connectedTo('a', { playing: true, position: 3 }, 'reconnecting'));
    await drawn();
    expect(frame.drawn()).toBe(before + 1);
  });

  it('opens the visualiser with V or its button, and closes it when told', async () => {
    const { find } = await showing(connectedTo('a'));
    key({ key: 'v' });
    await drawn();
    expect(find('.stage')?.dataset.idle).toBe('false');
    find('.stage')?.click();
    await drawn();
    expect(find('.stage')).toBeNull();
    find('button[aria-label="Visualiser"]')?.click();
    await drawn();
    expect(find('.stage')).not.toBeNull();
  });
});

describe('the idle visualiser', () => {
  it('opens after a minute without input while music plays', async () => {
    const { find } = await showing(connectedTo('a', { playing: true }));
    await vi.advanceTimersByTimeAsync(IDLE_MS - 1000);
    window.dispatchEvent(new Event('pointermove'));
    await vi.advanceTimersByTimeAsync(IDLE_MS - 1);
    expect(find('.stage')).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    await drawn();
    expect(find('.stage')?.dataset.idle).toBe('true');
  });

  it('only waits again while nothing plays, or the window is hidden', async () => {
    const hidden = vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('hidden');
    const { find, emit } = await showing(connectedTo('a', { playing: true }));
    await vi.advanceTimersByTimeAsync(IDLE_MS);
    expect(find('.stage')).toBeNull();
    hidden.mockRestore();
    emit('helix:state', connectedTo('a', { playing: false }));
    await vi.advanceTimersByTimeAsync(IDLE_MS);
    expect(find('.stage')).toBeNull();
    emit('helix:state', connectedTo('a', { playing: true }));
    await vi.advanceTimersByTimeAsync(IDLE_MS);
    await drawn();
    expect(find('.stage')).not.toBeNull();
  });

  it.each([
    [2, 2000],
    [0, IDLE_MS],
    ['2', IDLE_MS],
  ])('waits a stored %j seconds for %i ms', async (seconds, ms) => {
    localStorage.setItem('helix-prefs', JSON.stringify({ idleVisualiserSeconds: seconds }));
    const { find } = await showing(connectedTo('a', { playing: true }));
    window.dispatchEvent(new Event('pointermove'));
    await vi.advanceTimersByTimeAsync(ms - 1);
    expect(find('.stage')).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    await drawn();
    expect(find('.stage')?.dataset.idle).toBe('true');
  });

  it('stays off when the user turned it off', async () => {
    localStorage.setItem('helix-prefs', '{"idleVisualiser":false}');
    const { find } = await showing(connectedTo('a', { playing: true }));
    await vi.advanceTimersByTimeAsync(2 * IDLE_MS);
    expect(find('.stage')).toBeNull();
  });
});

describe('the notice', () => {
  it('shows a name from the unit as text, and goes when clicked', async () => {
    const { helix, find } = await showing(connectedTo('a'));
    helix.say('<img src=x onerror="alert(1)"> is still starting.', 'info');
    await drawn();
    const toast = find('.notice-toast');
    expect(toast?.getAttribute('role')).toBe('status');
    expect(toast?.textContent?.trim()).toBe('<img src=x onerror="alert(1)"> is still starting.');
    expect(toast?.querySelector('img')).toBeNull();
    toast?.querySelector('button')?.click();
    await drawn();
    expect(find('.notice-toast')).toBeNull();
    helix.say('The Helix did not answer.');
    await drawn();
    expect(find('.notice-toast')?.getAttribute('role')).toBe('alert');
  });
});

describe('the page-wide rules', () => {
  it('takes the focus from a button clicked with the pointer, not from the keyboard', async () => {
    const { find } = await showing(connectedTo('a'));
    const button = find('button.visualise');
    button?.focus();
    button?.dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 0 }));
    expect(document.activeElement).toBe(button);
    button?.dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 1 }));
    expect(document.activeElement).not.toBe(button);
  });

  it('opens links to the web in the browser, and stays on the page', async () => {
    const { argsOf } = await showing(connectedTo('a'));
    const link = document.createElement('a');
    link.href = 'https://corvani.example/download';
    document.body.append(link);
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    link.dispatchEvent(click);
    await settle();
    expect(click.defaultPrevented).toBe(true);
    expect(argsOf('shell:open')).toEqual([{ address: 'https://corvani.example/download' }]);
  });
});

describe('the device menu', () => {
  it('names the unit, searches again, and leads to the address form', async () => {
    const { find, names } = await showing(connectedTo('kitchen.local', { family: 'bSeries' }));
    find('.device-menu .trigger')?.click();
    await drawn();
    expect(find('.connected')?.textContent).toBe(
      'Connected to a Vevidoz B-series at kitchen.local',
    );
    [...document.querySelectorAll<HTMLElement>('[role="menuitem"]')][0]?.click();
    await settle();
    expect(names()).toContain('helix_rescan');
    find('.device-menu .trigger')?.click();
    await drawn();
    [...document.querySelectorAll<HTMLElement>('[role="menuitem"]')][1]?.click();
    await drawn();
    expect(find('[role="menuitem"]')).toBeNull();
    // The form comes a little later, as Settings draws it.
    const form = document.createElement('form');
    form.id = 'connect-by-address';
    form.append(document.createElement('input'));
    document.body.append(form);
    await vi.advanceTimersByTimeAsync(50);
    expect(document.activeElement).toBe(form.querySelector('input'));
  });
});
