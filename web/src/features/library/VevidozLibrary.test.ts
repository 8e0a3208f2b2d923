import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { LibraryItem, SearchKind } from '@/bridge/library';
import { connectedTo } from '@/bridge/testRecords';
import { settle } from '@/store/testStore';
import { buttonNamed, InSight, laidOut, textsOf, viewTests } from '../testView';
import VevidozLibrary from './VevidozLibrary.vue';

const mount = viewTests();

const VIEW_HEIGHT = 480;
laidOut(VIEW_HEIGHT);
beforeEach(() => vi.stubGlobal('IntersectionObserver', InSight));

const artist = (n: number, name = `Artist ${n}`): LibraryItem => ({
  id: 3_000_000 + n,
  kind: 'artist',
  name,
  artist: null,
  album: null,
  count: null,
});
const album: LibraryItem = {
  id: 1_000_001,
  kind: 'album',
  name: 'Salt Roads',
  artist: 'Halden Marsh',
  album: null,
  count: 3,
};
const track = (n: number, name: string): LibraryItem => ({
  id: 2_000_000 + n,
  kind: 'track',
  name,
  artist: 'Halden Marsh',
  album: 'Salt Roads',
  count: null,
});

/** Scrolls the list as a person would, and lets the frame after it come. */
async function scrollTo(scroller: HTMLElement | null, top: number) {
  if (scroller) scroller.scrollTop = top;
  scroller?.dispatchEvent(new Event('scroll'));
  await vi.advanceTimersByTimeAsync(20);
  await settle();
}

type Library = Partial<Record<SearchKind, LibraryItem[]>>;

/** The library view on a B-series unit whose search pages the lists given by kind. */
async function libraryOf(library: Library, status = {}) {
  const view = await mount(
    VevidozLibrary,
    {},
    {
      snapshot: connectedTo('b', { family: 'bSeries', ...status }),
      before: ({ reply }) => {
        reply('vevidoz_search', ({ kind, text, offset, count }) =>
          (library[kind] ?? [])
            .filter(({ name }) => name.toLowerCase().includes(text.trim().toLowerCase()))
            .slice(offset, offset + count),
        );
        reply('vevidoz_album_art', () => new ArrayBuffer(0));
      },
    },
  );
  await settle();
  const rowNames = () => textsOf(view.host, '.rows .name');
  const scroller = () => view.host.querySelector<HTMLElement>('.scroller');
  const search = () => view.host.querySelector<HTMLInputElement>('input[type=search]');
  return { ...view, button: buttonNamed, rowNames, scroller, search };
}

describe('the library view', () => {
  it('lists the artists, and by a tab the albums and tracks with who made them', async () => {
    const { rowNames, host, button, search } = await libraryOf({
      artists: [artist(1, 'Halden Marsh')],
      albums: [album],
      tracks: [track(2, 'Ropewalk')],
    });
    expect(rowNames()).toEqual(['Halden Marsh']);
    expect([search()?.placeholder, textsOf(host, '.rows .small')]).toEqual(['Search artists', []]);
    button('Tracks')?.click();
    await settle();
    expect(rowNames()).toEqual(['Ropewalk']);
    expect(textsOf(host, '.rows .small')).toEqual(['Halden Marsh · Salt Roads']);
    expect(search()?.getAttribute('aria-label')).toBe('Search tracks');
    button('Albums')?.click();
    await settle();
    expect(textsOf(host, '.rows .small')).toEqual(['Halden Marsh']);
    expect(host.querySelectorAll('.rows .caret')).toHaveLength(1);
  });

  it('opens an artist and an album, shows the way back, and plays what is opened', async () => {
    const { button, reply, host, rowNames, argsOf } = await libraryOf({
      artists: [artist(1, 'Halden Marsh')],
    });
    reply('vevidoz_artist_albums', () => [album]);
    reply('vevidoz_album_tracks', () => [track(1, 'Low Tide at Kell'), track(2, 'Ropewalk')]);
    button('Halden Marsh')?.click();
    await settle();
    expect(host.querySelector('[role=tablist]')).toBeNull();
    expect(textsOf(host, 'nav[aria-label="Where you are"] .crumb')).toEqual(['Halden Marsh']);
    button('Play artist')?.click();
    button('Salt Roads')?.click();
    await settle();
    expect(textsOf(host, '.album-header h2, .album-header p')).toEqual([
      'Salt Roads',
      'Halden Marsh',
    ]);
    expect([rowNames(), textsOf(host, '.rows .small')]).toEqual([
      ['Low Tide at Kell', 'Ropewalk'],
      [],
    ]);
    button('Ropewalk')?.click();
    button('Play album')?.click();
    await settle();
    expect(argsOf('vevidoz_play_item')).toEqual([
      { id: 3_000_001 },
      { id: 2_000_002 },
      { id: 1_000_001 },
    ]);
    button('Back')?.click();
    await settle();
    expect(rowNames()).toEqual(['Salt Roads']);
  });

  it('marks the track that plays', async () => {
    const tracks = [track(1, 'Ropewalk'), { ...track(2, 'Ropewalk'), album: 'Live' }];
    const { host } = await libraryOf(
      { tracks },
      { track: 'Ropewalk', album: 'Salt Roads', playing: true },
    );
    host.querySelectorAll<HTMLButtonElement>('[role=tab]')[2]?.click();
    await settle();
    expect(textsOf(host, '[aria-current=true] .small')).toEqual(['Halden Marsh · Salt Roads']);
    expect(host.querySelectorAll('[aria-current=true] .eq-bars.active')).toHaveLength(1);
  });

  it('says why the list is empty, and while it reads more', async () => {
    const many = Array.from({ length: 260 }, (_, n) => artist(n));
    const { host, search, scroller, reply } = await libraryOf({ artists: many });
    const type = async (text: string) => {
      const box = search();
      if (box) box.value = text;
      box?.dispatchEvent(new Event('input'));
      await vi.advanceTimersByTimeAsync(300);
    };
    reply('vevidoz_search', () => []);
    await type('zz');
    expect(textsOf(host, '.list-note')).toEqual(['Nothing matches “zz”.']);
    await type('');
    expect(textsOf(host, '.list-note')).toEqual(['Nothing here.']);
    reply('vevidoz_search', ({ offset, count }) => many.slice(offset, offset + count));
    await type(' ');
    let answer: (items: LibraryItem[]) => void = () => undefined;
    reply('vevidoz_search', () => new Promise((done) => (answer = done)));
    await scrollTo(scroller(), 200 * 48 - VIEW_HEIGHT);
    expect(textsOf(host, '.list-note')).toEqual(['Loading more…']);
    answer(many.slice(200));
    await settle();
    expect(textsOf(host, '.list-note')).toEqual([]);
  });

  it('says that a list could not be read, rather than empty, and reads it again', async () => {
    const { host, reply, rowNames, button } = await libraryOf({});
    const refuse = () => Promise.reject({ code: 'timeout', message: 'No answer.' });
    reply('vevidoz_search', refuse);
    button('Albums')?.click();
    await settle();
    expect([textsOf(host, 'h2'), textsOf(host, '.list-note')]).toEqual([
      ['Couldn’t read the library'],
      [],
    ]);
    reply('vevidoz_search', () => [album]);
    button('Try again')?.click();
    await settle();
    expect([rowNames(), textsOf(host, 'h2')]).toEqual([['Salt Roads'], []]);

    reply('vevidoz_album_tracks', refuse);
    button('Salt Roads')?.click();
    await settle();
    expect(textsOf(host, '.empty-state h2')).toEqual(['Couldn’t read this album’s tracks']);
    reply('vevidoz_album_tracks', () => []);
    button('Try again')?.click();
    await settle();
    expect([textsOf(host, '.empty-state h2'), textsOf(host, '.list-note')]).toEqual([
      [],
      ['Nothing here.'],
    ]);
  });

  it('reads the next page as the end comes near, and not again at once after a failure', async () => {
    const many = Array.from({ length: 1000 }, (_, n) => artist(n));
    const { scroller, argsOf, reply } = await libraryOf({ artists: many });
    const offsets = () => argsOf('vevidoz_search').map(({ offset }) => offset);
    await scrollTo(scroller(), 4000);
    expect(offsets()).toEqual([0]);
    await scrollTo(scroller(), 5000);
    expect(offsets()).toEqual([0, 200]);
    reply('vevidoz_search', () => Promise.reject({ code: 'timeout', message: 'No answer.' }));
    await scrollTo(scroller(), 15_000);
    await settle();
    expect(offsets()).toEqual([0, 200, 400]);
    await scrollTo(scroller(), 15_010);
    expect(offsets()).toEqual([0, 200, 400, 400]);
  });

  it('draws only the rows in sight, and keeps a rename form drawn while it scrolls', async () => {
    const many = Array.from({ length: 200 }, (_, n) => artist(n));
    const { rowNames, button, host, scroller } = await libraryOf({ artists: many });
    expect(rowNames().length).toBeLessThan(40);
    button('Rename Artist 2')?.click();
    await settle();
    const field = host.querySelector('input[aria-label="New name for Artist 2"]');
    expect(field).not.toBeNull();
    await scrollTo(scroller(), 150 * 48);
    expect(rowNames()).toContain('Artist 150');
    expect(host.querySelector('input[aria-label="New name for Artist 2"]')).toBe(field);
  });

  it('fills the rows it has drawn as the list scrolls far, but not the one that holds the focus', async () => {
    const many = Array.from({ length: 199 }, (_, n) => artist(n));
    const { rowNames, button, host, scroller } = await libraryOf({ artists: many });
    const rows = () => [...host.querySelectorAll('.rows > li')];
    const drawn = rows();
    button('Play Artist 3')?.focus();
    await scrollTo(scroller(), 100 * 48);
    expect(rowNames()).toContain('Artist 100');
    expect(rows().filter((row) => drawn.includes(row))).toHaveLength(drawn.length - 1);
    // The focus is not left on the buttons of another artist.
    expect(document.activeElement?.getAttribute('aria-label') ?? 'Play Artist 3').toBe(
      'Play Artist 3',
    );
    await scrollTo(scroller(), 199 * 48 - VIEW_HEIGHT);
    expect([rowNames().at(-1), rows().length]).toEqual(['Artist 198', drawn.length]);
  });

  it('gives a row that grows its room, and keeps what is in sight where it was', async () => {
    const observers: Sizes[] = [];
    class Sizes {
      readonly watched = new Set<Element>();
      constructor(readonly report: ResizeObserverCallback) {
        observers.push(this);
      }
      observe(target: Element) {
        this.watched.add(target);
      }
      unobserve(target: Element) {
        this.watched.delete(target);
      }
      disconnect() {}
      /** The page has laid the row out at that height. */
      grow(target: Element, blockSize: number) {
        const entry = { target, borderBoxSize: [{ blockSize, inlineSize: 300 }] };
        this.report([entry] as never, this as never);
      }
    }
    vi.stubGlobal('ResizeObserver', Sizes);
    const many = Array.from({ length: 200 }, (_, n) => artist(n));
    const { host, scroller } = await libraryOf({ artists: many });
    const row = (n: number) => host.querySelector<HTMLElement>(`.rows > li[data-index="${n}"]`);
    const grow = (n: number, height: number) => {
      const element = row(n) as HTMLElement;
      observers.find((observer) => observer.watched.has(element))?.grow(element, height);
    };
    const topOf = (n: number) => row(n)?.style.top;
    grow(2, 96);
    await settle();
    expect([topOf(2), topOf(3)]).toEqual(['96px', `${2 * 48 + 96}px`]);
    await scrollTo(scroller(), 20 * 48);
    // Above what is in sight: the list is scrolled on by as much.
    grow(12, 48 + 30);
    await settle();
    expect([topOf(13), scroller()?.scrollTop]).toEqual([`${13 * 48 + 48 + 30}px`, 20 * 48 + 30]);
  });

  it('renames a row and reads the list again', async () => {
    const { button, host, argsOf } = await libraryOf({ artists: [artist(1, 'Halden Marsh')] });
    button('Rename Halden Marsh')?.click();
    await settle();
    const field = host.querySelector<HTMLInputElement>('.rename-item input');
    if (field) field.value = 'Halden Marsh Band';
    field?.dispatchEvent(new Event('input'));
    host.querySelector('form')?.requestSubmit();
    await settle();
    expect(argsOf('vevidoz_rename')).toEqual([{ id: 3_000_001, name: 'Halden Marsh Band' }]);
    expect(host.querySelector('.rename-item')).toBeNull();
    expect(argsOf('vevidoz_search')).toHaveLength(2);
  });

  it('asks before it deletes, and says when it has', async () => {
    const { button, host, argsOf, helix, rowNames } = await libraryOf({
      tracks: [track(1, 'Ropewalk')],
    });
    button('Tracks')?.click();
    await settle();
    button('More for Ropewalk')?.click();
    await settle();
    button('Delete from the Vevidoz…')?.click();
    await settle();
    expect(textsOf(host, '.confirm-row .question')).toEqual([
      "Delete the track “Ropewalk” from the Vevidoz? Its files are removed from the disk, and this can't be undone.",
    ]);
    button('Delete')?.click();
    await settle();
    expect(argsOf('vevidoz_delete_item')).toEqual([{ id: 2_000_001, name: 'Ropewalk' }]);
    expect([helix.notice.value, host.querySelector('.confirm-row')]).toEqual([
      '“Ropewalk” is deleted.',
      null,
    ]);
    expect(rowNames()).toEqual(['Ropewalk']);
  });

  it('leaves the library alone while the unit rips', async () => {
    const { button, host } = await libraryOf(
      { albums: [album] },
      { raw: { cdstatus: 'Ripping track 3 of 9' } },
    );
    button('Albums')?.click();
    await settle();
    expect(button('Rename Salt Roads')).toBeUndefined();
    button('More for Salt Roads')?.click();
    await settle();
    expect(textsOf(document.body, '[role=menu]:not(.pop-leave-active) button')).toEqual([
      'Play now',
      'Add to playlist',
    ]);
    expect(host.querySelector('[aria-label="Play Salt Roads"]')).not.toBeNull();
  });

  it('shows the cover of an opened album larger once it is in', async () => {
    const { button, reply } = await libraryOf({ albums: [album] });
    reply('vevidoz_album_art', () => new Uint8Array([0x89, 0x50, 1]).buffer);
    reply('vevidoz_album_tracks', () => []);
    button('Albums')?.click();
    await settle();
    button('Salt Roads')?.click();
    await settle();
    const larger = () => button('Show the cover of Salt Roads larger');
    expect(larger()?.disabled).toBe(false);
    larger()?.click();
    await settle();
    const dialog = () => document.querySelector('[role=dialog]:not(.fade-leave-active)');
    expect(dialog()?.getAttribute('aria-label')).toBe('The cover of Salt Roads');
    expect(dialog()?.querySelector('img')?.getAttribute('src')).toMatch(/^blob:/);
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    await settle();
    expect(dialog()).toBeNull();
    expect(document.activeElement).toBe(larger());
  });

  it('keeps the cover button off for an album without a cover', async () => {
    const { button, reply } = await libraryOf({ albums: [album] });
    reply('vevidoz_album_tracks', () => []);
    button('Albums')?.click();
    await settle();
    button('Salt Roads')?.click();
    await settle();
    expect(button('Show the cover of Salt Roads larger')?.disabled).toBe(true);
  });
});
