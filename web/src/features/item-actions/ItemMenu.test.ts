import { describe, expect, it } from 'vitest';
import type { LibraryItem } from '@/bridge/library';
import { connectedTo } from '@/bridge/testRecords';
import { deferred } from '@/bridge/testShell';
import { settle } from '@/store/testStore';
import { textsOf, viewTests } from '../testView';
import ItemMenu from './ItemMenu.vue';
import { placeMenu } from './menuPlace';

const mount = viewTests();
const track: LibraryItem = {
  id: 2_000_017,
  kind: 'track',
  name: 'Ropewalk',
  artist: 'Halden Marsh',
  album: 'Salt Roads',
  count: null,
};
const playlist = (id: number, name: string, count: number | null = null): LibraryItem => ({
  id,
  kind: 'playlist',
  name,
  artist: null,
  album: null,
  count,
});

let hosts = 0;
/** Each test its own unit, since what a unit's greeting said is kept for the page's life. */
async function menuOn(greeting: string | null, props: Record<string, unknown> = { item: track }) {
  hosts += 1;
  const view = await mount(ItemMenu, props, {
    snapshot: connectedTo(`b${hosts}`, { family: 'bSeries' }),
    before: ({ reply }) => reply('helix_hello', () => greeting),
  });
  const trigger = () => view.host.querySelector<HTMLButtonElement>('button');
  // A menu that closes stays in the page while it fades.
  const menu = () => document.querySelector<HTMLElement>('[role=menu]:not(.pop-leave-active)');
  const entries = () => (menu() ? textsOf(menu() as HTMLElement, 'button') : []);
  const entry = (text: string) =>
    [...(menu()?.querySelectorAll<HTMLButtonElement>('button') ?? [])].find(
      (button) => button.textContent?.trim() === text,
    );
  const open = async () => {
    trigger()?.click();
    await settle();
  };
  return { ...view, trigger, menu, entries, entry, open };
}

describe('the item menu', () => {
  it('offers the queue on a B3 only, and asks each unit once', async () => {
    const b3 = await menuOn('Vevidoz B3 Study 4.1', { item: track, deletable: true });
    await b3.open();
    expect(b3.entries()).toEqual([
      'Play now',
      'Add to queue',
      'Add to playlist',
      'Delete from the Vevidoz…',
    ]);
    b3.entry('Add to queue')?.click();
    await settle();
    expect(b3.argsOf('vevidoz_queue')).toEqual([{ id: 2_000_017 }]);
    expect(b3.helix.notice.value).toBe('“Ropewalk” added to the queue.');
    expect(b3.menu()).toBeNull();
    await b3.open();
    expect(b3.argsOf('helix_hello')).toHaveLength(1);

    for (const greeting of ['Vevidoz B2 Study 4.1', 'Vevidoz B30 Study', null]) {
      const other = await menuOn(greeting);
      await other.open();
      expect(other.entries()).toEqual(['Play now', 'Add to playlist']);
    }
  });

  it('plays the item, and hands a delete to its host', async () => {
    const { open, entry, argsOf, props, menu } = await menuOn(null, {
      item: track,
      deletable: true,
    });
    let deletes = 0;
    props.onDelete = () => (deletes += 1);
    await open();
    entry('Play now')?.click();
    await settle();
    expect(argsOf('vevidoz_play_item')).toEqual([{ id: 2_000_017 }]);
    await open();
    entry('Delete from the Vevidoz…')?.click();
    await settle();
    expect([deletes, menu()]).toEqual([1, null]);
  });

  it("lists the unit's playlists by name, without its queue, and adds the item to one", async () => {
    const { open, entry, entries, reply, argsOf, helix, props, menu } = await menuOn(null);
    const answer = deferred<LibraryItem[]>();
    reply('vevidoz_playlists', () => answer.promise);
    const added: LibraryItem[] = [];
    props.onAdded = (into: LibraryItem) => added.push(into);
    await open();
    entry('Add to playlist')?.click();
    await settle();
    expect(textsOf(menu() as HTMLElement, '[role=status]')).toEqual(['Looking…']);
    answer.resolve([
      playlist(4_000_003, 'road trip 10', 4),
      playlist(4_000_001, 'Queue', 2),
      playlist(4_000_002, 'Road trip 9'),
      playlist(4_000_004, 'Évening'),
    ]);
    await settle();
    expect(entries()).toEqual([
      'Add to playlist',
      'Évening',
      'Road trip 9',
      'road trip 10 4',
      'New playlist…',
    ]);
    entry('road trip 10 4')?.click();
    await settle();
    expect(argsOf('vevidoz_add_to_playlist')).toEqual([{ id: 2_000_017, playlist: 4_000_003 }]);
    expect(helix.notice.value).toBe('“Ropewalk” added to road trip 10.');
    expect([added.map(({ id }) => id), menu()]).toEqual([[4_000_003], null]);
  });

  it('says that the playlists could not be read, rather than offering none, and reads them again', async () => {
    const { open, entry, entries, reply, menu } = await menuOn(null);
    reply('vevidoz_playlists', () =>
      Promise.reject({ code: 'timeout', message: 'The Vevidoz did not answer.' }),
    );
    await open();
    entry('Add to playlist')?.click();
    await settle();
    expect([textsOf(menu() as HTMLElement, '.note'), entries()]).toEqual([
      ['Couldn’t read the playlists'],
      ['Add to playlist', 'Try again', 'New playlist…'],
    ]);
    reply('vevidoz_playlists', () => [playlist(4_000_002, 'Road trip')]);
    entry('Try again')?.click();
    await settle();
    expect([textsOf(menu() as HTMLElement, '.note'), entries()]).toEqual([
      [],
      ['Add to playlist', 'Road trip', 'New playlist…'],
    ]);
  });

  it('makes a new playlist and puts the item in it at once', async () => {
    const { open, entry, reply, argsOf, helix, menu } = await menuOn(null);
    reply('vevidoz_playlists', () => []);
    reply('vevidoz_new_playlist', ({ name }) => playlist(4_000_009, name));
    await open();
    entry('Add to playlist')?.click();
    await settle();
    entry('New playlist…')?.click();
    await settle();
    const field = menu()?.querySelector('input');
    const add = () => entry('Add');
    expect([document.activeElement === field, add()?.disabled]).toEqual([true, true]);
    if (field) field.value = '  Late Night ';
    field?.dispatchEvent(new Event('input'));
    await settle();
    add()?.click();
    await settle();
    expect(argsOf('vevidoz_new_playlist')).toEqual([{ name: 'Late Night' }]);
    expect(argsOf('vevidoz_add_to_playlist')).toEqual([{ id: 2_000_017, playlist: 4_000_009 }]);
    expect([helix.notice.value, menu()]).toEqual(['“Ropewalk” added to Late Night.', null]);
  });

  it('closes the form and then the menu on Escape, and on a click outside', async () => {
    const { open, entry, menu, trigger } = await menuOn(null);
    const escape = () =>
      document.activeElement?.dispatchEvent(
        new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }),
      );
    await open();
    entry('Add to playlist')?.click();
    await settle();
    entry('New playlist…')?.click();
    await settle();
    escape();
    await settle();
    expect(menu()?.querySelector('input')).toBeNull();
    expect(entry('New playlist…')).toBeDefined();
    escape();
    await settle();
    expect(menu()).toBeNull();
    await open();
    expect(trigger()?.getAttribute('aria-expanded')).toBe('true');
    document.body.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
    document.body.dispatchEvent(new PointerEvent('click', { bubbles: true }));
    await settle();
    expect(menu()).toBeNull();
  });

  it('does not offer a name typed for one item to the next that its row shows', async () => {
    const { open, entry, menu, reply, props } = await menuOn(null);
    reply('vevidoz_playlists', () => []);
    const newPlaylistField = async () => {
      await open();
      entry('Add to playlist')?.click();
      await settle();
      entry('New playlist…')?.click();
      await settle();
      return menu()?.querySelector('input');
    };
    const field = await newPlaylistField();
    if (field) field.value = 'Late Night';
    field?.dispatchEvent(new Event('input'));
    await open();
    props.item = { ...track, id: 2_000_018, name: 'Tideline' };
    await settle();
    expect((await newPlaylistField())?.value).toBe('');
  });

  it('looks the item up when it opens, and stays shut when it is not found', async () => {
    let answer: LibraryItem | null = null;
    const { open, menu, entry, argsOf, trigger } = await menuOn(null, {
      name: 'Ropewalk',
      find: async () => answer,
    });
    expect(trigger()?.getAttribute('aria-label')).toBe('More for Ropewalk');
    await open();
    expect(menu()).toBeNull();
    answer = track;
    await open();
    entry('Play now')?.click();
    await settle();
    expect(argsOf('vevidoz_play_item')).toEqual([{ id: 2_000_017 }]);
  });
});

describe('the place of the menu', () => {
  const window = { width: 1000, height: 700 };

  it('opens below a button in the upper part of the window, and above one lower down', () => {
    expect(placeMenu({ top: 100, bottom: 132, right: 900 }, window)).toEqual({
      right: 100,
      top: 138,
      bottom: null,
      maxHeight: 554,
    });
    expect(placeMenu({ top: 500, bottom: 532, right: 996 }, window)).toEqual({
      right: 8,
      top: null,
      bottom: 206,
      maxHeight: 486,
    });
    expect(placeMenu({ top: -40, bottom: -8, right: 1200 }, window)).toMatchObject({
      right: 8,
      top: 8,
    });
  });

  it('opens upwards only once the button ends below 60 % of the window', () => {
    // 60 % of 700 px is 420 px.
    expect(
      [388, 389, 390].map((top) => {
        const { bottom } = placeMenu({ top, bottom: top + 31, right: 900 }, window);
        return bottom === null ? 'down' : 'up';
      }),
    ).toEqual(['down', 'down', 'up']);
  });
});
