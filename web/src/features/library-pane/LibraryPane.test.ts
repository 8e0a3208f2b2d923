import { describe, expect, it, vi } from 'vitest';
import { reactive } from 'vue';
import { connectedTo } from '@/bridge/testRecords';
import type { TestShell } from '@/bridge/testShell';
import { settle } from '@/store/testStore';
import { textsOf, viewTests } from '../testView';
import LibraryPane from './LibraryPane.vue';
import type { SectionId } from '../frame/sections';

const mount = viewTests();
const helix = (changes = {}) => connectedTo('helix', { sdMounted: true, ...changes });
const bSeries = (changes = {}) => connectedTo('b', { family: 'bSeries', ...changes });

interface Pane {
  searchable: SectionId[];
  focusFilter(): void;
}

async function paneOn(section: SectionId, snapshot = helix(), before?: (shell: TestShell) => void) {
  let pane: Pane | undefined;
  const bound = reactive({
    modelValue: section,
    'onUpdate:modelValue': (id: SectionId) => (bound.modelValue = id),
    ref: (exposed: unknown) => (pane = exposed as Pane),
  });
  const view = await mount(LibraryPane, bound, { snapshot, before });
  await settle();
  const filterBox = () => view.host.querySelector<HTMLInputElement>('input[type=search]');
  return {
    ...view,
    pane: () => pane,
    filterBox,
    tabs: () => textsOf(view.host, '[aria-label=Sections] [role=tab]'),
  };
}

describe('the library pane', () => {
  it("has a tab for each of the unit's sections, and one is chosen by a click", async () => {
    const { tabs, host, props } = await paneOn('library', bSeries());
    expect(tabs()).toEqual(['Library', 'Playlists', 'CD', 'USB', 'Radio', 'History', 'Settings']);
    [...host.querySelectorAll<HTMLButtonElement>('[aria-label=Sections] [role=tab]')][3]?.click();
    await settle();
    expect(props.modelValue).toBe('usb');
    expect(host.querySelector('[aria-selected=true]')?.textContent?.trim()).toBe('USB');
  });

  it('moves to the first section when the current one goes', async () => {
    const { props, emit, tabs } = await paneOn('playlists', bSeries());
    emit('helix:state', helix());
    await settle();
    expect([props.modelValue, tabs()]).toEqual([
      'cd',
      ['CD', 'SD Card', 'Radio', 'History', 'Settings'],
    ]);
    props.modelValue = 'radio';
    await settle();
    emit('helix:state', helix({ radio: false }));
    await settle();
    expect(props.modelValue).toBe('cd');
  });

  it('filters the Helix lists, and forgets the filter on another section or folder', async () => {
    const { props, filterBox, helix: store } = await paneOn('sd');
    expect(filterBox()?.placeholder).toBe('Filter this folder');
    const typeIn = async (text: string) => {
      const box = filterBox();
      if (box) box.value = text;
      box?.dispatchEvent(new Event('input'));
      await settle();
    };
    await typeIn('jazz');
    store.path.value = '/sdcard/Music';
    await settle();
    expect(filterBox()?.value).toBe('');
    await typeIn('jazz');
    props.modelValue = 'cd';
    await settle();
    expect([filterBox()?.value, filterBox()?.placeholder]).toEqual(['', 'Filter tracks']);
    await typeIn('jazz');
    filterBox()?.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    await settle();
    expect(filterBox()?.value).toBe('');
    props.modelValue = 'history';
    await settle();
    expect(filterBox()).toBeNull();
  });

  it('tells the frame which sections it can search, and puts the focus in the filter', async () => {
    const { pane, filterBox } = await paneOn('sd');
    expect(pane()?.searchable).toEqual(['cd', 'sd']);
    pane()?.focusFilter();
    expect(document.activeElement).toBe(filterBox());
  });

  it("puts the focus in the library's search when its view comes after it was asked for", async () => {
    const { pane, props, host } = await paneOn('history', bSeries());
    props.modelValue = 'library';
    await settle();
    void pane()?.focusFilter();
    // Long enough for any wait of a few checks to give up, before the view's script has come.
    await vi.advanceTimersByTimeAsync(2_000);
    await vi.waitFor(() =>
      expect(document.activeElement?.getAttribute('aria-label')).toBe('Search artists'),
    );
    expect(host.querySelector('[aria-label="Search artists"]')).toBe(document.activeElement);
  });

  it("puts the focus in a B-series unit's library search, and names the playlists' filter", async () => {
    const sunday = { id: 4_000_001, kind: 'playlist', name: 'Sunday Morning' } as const;
    const { pane, host, props, filterBox } = await paneOn('library', bSeries(), ({ reply }) =>
      reply('vevidoz_playlists', () => [{ ...sunday, artist: null, album: null, count: 0 }]),
    );
    // The library's view comes with a script of its own, a moment after the pane.
    await vi.waitFor(() =>
      expect(host.querySelector('[aria-label="Search artists"]')).not.toBeNull(),
    );
    pane()?.focusFilter();
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Search artists');
    props.modelValue = 'playlists';
    // The library's view goes before the playlists' comes.
    await vi.advanceTimersByTimeAsync(200);
    expect(filterBox()?.placeholder).toBe('Filter playlists');
    host.querySelector<HTMLButtonElement>('ul[aria-label=Playlists] .main')?.click();
    await settle();
    expect(filterBox()?.placeholder).toBe('Filter this playlist');
  });
});
