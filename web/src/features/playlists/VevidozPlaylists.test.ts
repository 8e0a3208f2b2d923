import { describe, expect, it } from 'vitest';
import type { LibraryItem } from '@/bridge/library';
import { connectedTo } from '@/bridge/testRecords';
import { deferred } from '@/bridge/testShell';
import { settle } from '@/store/testStore';
import { buttonNamed, laidOut, textsOf, viewTests } from '../testView';
import VevidozPlaylists from './VevidozPlaylists.vue';

const mount = viewTests();
laidOut(480);

const item = (id: number, name: string, extra: Partial<LibraryItem> = {}): LibraryItem => ({
  id,
  kind: id >= 6_000_000 ? 'preset' : id >= 4_000_000 ? 'playlist' : 'track',
  name,
  artist: null,
  album: null,
  count: null,
  ...extra,
});
const sunday = item(4_000_001, 'Sunday Morning', { count: 3 });
const road = item(4_000_002, 'road trip', { count: 0 });
const ropewalk = item(2_000_002, 'Ropewalk', { artist: 'Halden Marsh' });
const kell = item(2_000_001, 'Low Tide at Kell', { artist: 'Halden Marsh' });
const bramley = item(2_000_008, 'Bramley', { artist: 'The Quiet Orchard' });

/** The playlists view on a B-series unit that holds these playlists, entries and presets. */
async function playlistsOf(
  entries: Record<number, LibraryItem[]>,
  presets: LibraryItem[] = [],
  status = {},
  playlists = [sunday, road],
) {
  const lists = { playlists };
  const view = await mount(
    VevidozPlaylists,
    { filter: '', 'onUpdate:filter': (text: string) => (view.props.filter = text) },
    {
      snapshot: connectedTo('b', { family: 'bSeries', ...status }),
      before: ({ reply }) => {
        reply('vevidoz_playlists', () => lists.playlists);
        reply('vevidoz_presets', () => presets);
        reply('vevidoz_playlist_tracks', ({ playlist }) => entries[playlist] ?? []);
      },
    },
  );
  await settle();
  const rowNames = (list: string) => textsOf(view.host, `ul[aria-label="${list}"] .name`);
  const notes = () => textsOf(view.host, '.list-note');
  return { ...view, lists, button: buttonNamed, rowNames, notes };
}

describe('the playlists view', () => {
  it('lists the playlists by name and the named presets, narrowed by the filter', async () => {
    const presets = [
      item(6_000_000, 'Jazz FM'),
      item(6_000_001, ''),
      item(6_000_002, 'Radio Kell'),
    ];
    const { rowNames, props, notes, host } = await playlistsOf({}, presets);
    expect(rowNames('Playlists')).toEqual(['road trip', 'Sunday Morning']);
    expect(textsOf(host, '[aria-label=Playlists] .small')).toEqual(['0 tracks', '3 tracks']);
    expect(rowNames('Radio presets')).toEqual(['Jazz FM', 'Radio Kell']);
    props.filter = 'KELL';
    await settle();
    expect([rowNames('Playlists'), rowNames('Radio presets')]).toEqual([[], ['Radio Kell']]);
    expect(notes()).toEqual(['No playlist matches “KELL”.']);
    props.filter = 'sunday';
    await settle();
    expect(host.querySelector('[aria-label="Radio presets"]')).toBeNull();
  });

  it('says so when there are none', async () => {
    const { notes } = await playlistsOf({}, [], {}, []);
    expect(notes()).toEqual(['No playlists.']);
  });

  it('says that a list could not be read, rather than empty, and reads it again', async () => {
    const refused = () =>
      Promise.reject({ code: 'timeout', message: 'The Vevidoz did not answer.' });
    const { host, reply } = await mount(
      VevidozPlaylists,
      { filter: '' },
      {
        snapshot: connectedTo('b', { family: 'bSeries' }),
        before: (shell) => {
          shell.reply('vevidoz_playlists', refused);
          shell.reply('vevidoz_presets', () => []);
          shell.reply('vevidoz_playlist_tracks', refused);
        },
      },
    );
    await settle();
    const shown = (list: string) => [
      textsOf(host, `ul[aria-label="${list}"] .name`),
      textsOf(host, '.empty-state h2'),
      textsOf(host, '.list-note'),
    ];
    expect(shown('Playlists')).toEqual([[], ['Couldn’t read the playlists'], []]);
    reply('vevidoz_playlists', () => [sunday]);
    buttonNamed('Try again')?.click();
    await settle();
    expect(shown('Playlists')).toEqual([['Sunday Morning'], [], []]);

    buttonNamed('Sunday Morning')?.click();
    await settle();
    expect(shown('Sunday Morning')).toEqual([[], ['Couldn’t read this playlist'], []]);
    reply('vevidoz_playlist_tracks', () => []);
    buttonNamed('Try again')?.click();
    await settle();
    expect(shown('Sunday Morning')).toEqual([[], [], ['This playlist is empty.']]);
  });

  it('says that the presets could not be read, rather than leave them out, and reads them again', async () => {
    const { host, reply } = await mount(
      VevidozPlaylists,
      { filter: '' },
      {
        snapshot: connectedTo('b', { family: 'bSeries' }),
        before: (shell) => {
          shell.reply('vevidoz_playlists', () => [sunday]);
          shell.reply('vevidoz_presets', () =>
            Promise.reject({ code: 'timeout', message: 'The Vevidoz did not answer.' }),
          );
        },
      },
    );
    await settle();
    const shown = () => [
      textsOf(host, 'h2.heading'),
      textsOf(host, 'ul[aria-label="Radio presets"] .name'),
      textsOf(host, '.empty-state h2'),
    ];
    expect(shown()).toEqual([['Radio presets'], [], ['Couldn’t read the presets']]);
    const presets = deferred<LibraryItem[]>();
    reply('vevidoz_presets', () => presets.promise);
    buttonNamed('Try again')?.click();
    await settle();
    expect([shown(), host.querySelectorAll('.loading-note').length]).toEqual([
      [['Radio presets'], [], []],
      1,
    ]);
    presets.resolve([item(6_000_000, 'Jazz FM')]);
    await settle();
    expect(shown()).toEqual([['Radio presets'], ['Jazz FM'], []]);
  });

  it('renames a playlist and reads the list again', async () => {
    const { host, button, argsOf } = await playlistsOf({});
    button('Rename road trip')?.click();
    await settle();
    const field = host.querySelector<HTMLInputElement>('.rename-item input');
    expect(host.querySelectorAll('.rename-item input')).toHaveLength(1);
    if (field) field.value = 'Road Trip';
    field?.dispatchEvent(new Event('input'));
    host.querySelector<HTMLFormElement>('.rename-item')?.requestSubmit();
    await settle();
    expect(argsOf('vevidoz_rename')).toEqual([{ id: 4_000_002, name: 'Road Trip' }]);
    expect([host.querySelector('.rename-item'), argsOf('vevidoz_playlists').length]).toEqual([
      null,
      2,
    ]);
  });

  it('plays a playlist, a preset, and a playlist from one of its entries', async () => {
    const presets = [item(6_000_000, 'Jazz FM')];
    const { button, argsOf } = await playlistsOf({ 4_000_001: [kell, ropewalk] }, presets);
    button('Play Sunday Morning')?.click();
    button('Jazz FM')?.click();
    button('Sunday Morning')?.click();
    await settle();
    button('Ropewalk')?.click();
    button('Play playlist')?.click();
    await settle();
    expect(argsOf('vevidoz_play_item')).toEqual([
      { id: 4_000_001 },
      { id: 6_000_000 },
      { id: 4_000_001 },
    ]);
    expect(argsOf('vevidoz_play_playlist_from')).toEqual([
      { playlist: 4_000_001, track: 2_000_002 },
    ]);
  });

  it('opens a playlist with the filter cleared, and shows no late answer of another', async () => {
    const { button, props, reply, rowNames, notes } = await playlistsOf({});
    const late = deferred<LibraryItem[]>();
    reply('vevidoz_playlist_tracks', ({ playlist }) =>
      playlist === 4_000_001 ? late.promise : [],
    );
    props.filter = 'road';
    await settle();
    button('road trip')?.click();
    await settle();
    expect([props.filter, notes()]).toEqual(['', ['This playlist is empty.']]);
    button('Back')?.click();
    await settle();
    button('Sunday Morning')?.click();
    await settle();
    button('Back')?.click();
    await settle();
    button('road trip')?.click();
    await settle();
    late.resolve([kell, ropewalk]);
    await settle();
    expect([rowNames('road trip'), notes()]).toEqual([[], ['This playlist is empty.']]);
    props.filter = 'x';
    await settle();
    button('Back')?.click();
    await settle();
    expect(props.filter).toBe('');
  });

  it('takes out the entry at its own place, and reads both lists again', async () => {
    const entries = [ropewalk, kell, bramley, ropewalk];
    const { button, props, argsOf, reply, helix } = await playlistsOf({ 4_000_001: entries });
    button('Sunday Morning')?.click();
    await settle();
    const takeOuts = () =>
      [...document.querySelectorAll<HTMLButtonElement>('button')].filter(
        (found) => found.getAttribute('aria-label') === 'Take Ropewalk out of Sunday Morning',
      );
    expect(takeOuts()).toHaveLength(2);
    takeOuts()[1]?.click();
    await settle();
    props.filter = 'orchard';
    await settle();
    const changed =
      'The playlist has changed since it was opened. Open it again and try once more.';
    reply('vevidoz_remove_from_playlist', () =>
      Promise.reject({ code: 'invalid', message: changed }),
    );
    button('Take Bramley out of Sunday Morning')?.click();
    await settle();
    expect(argsOf('vevidoz_remove_from_playlist')).toEqual([
      { playlist: 4_000_001, place: 3, track: 2_000_002 },
      { playlist: 4_000_001, place: 2, track: 2_000_008 },
    ]);
    expect(helix.notice.value).toBe(changed);
    expect(argsOf('vevidoz_playlist_tracks')).toHaveLength(3);
    expect(argsOf('vevidoz_playlists')).toHaveLength(3);
  });

  it('takes out one entry at a time', async () => {
    const { button, reply, argsOf } = await playlistsOf({ 4_000_001: [kell, ropewalk] });
    button('Sunday Morning')?.click();
    await settle();
    const held = deferred<null>();
    reply('vevidoz_remove_from_playlist', () => held.promise);
    button('Take Ropewalk out of Sunday Morning')?.click();
    await settle();
    expect(button('Take Low Tide at Kell out of Sunday Morning')?.disabled).toBe(true);
    button('Take Low Tide at Kell out of Sunday Morning')?.click();
    held.resolve(null);
    await settle();
    expect(argsOf('vevidoz_remove_from_playlist')).toHaveLength(1);
  });

  it('makes a playlist once, from a name that is not blank', async () => {
    const { button, host, reply, argsOf, lists, rowNames } = await playlistsOf({});
    button('New playlist')?.click();
    await settle();
    let field = host.querySelector<HTMLInputElement>('.new-playlist input');
    expect([document.activeElement, field?.placeholder]).toEqual([field, 'Name']);
    const type = async (text: string) => {
      if (field) field.value = text;
      field?.dispatchEvent(new Event('input'));
      await settle();
    };
    await type('   ');
    expect(button('Make')?.disabled).toBe(true);
    button('Cancel')?.click();
    await settle();
    expect(host.querySelector('.new-playlist')).toBeNull();
    button('New playlist')?.click();
    await settle();
    host
      .querySelector('.new-playlist')
      ?.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    await settle();
    expect(host.querySelector('.new-playlist')).toBeNull();
    button('New playlist')?.click();
    await settle();
    field = host.querySelector<HTMLInputElement>('.new-playlist input');
    await type(' Late Night ');
    const made = deferred<LibraryItem>();
    reply('vevidoz_new_playlist', () => made.promise);
    button('Make')?.click();
    await settle();
    button('Make')?.click();
    host.querySelector<HTMLFormElement>('.new-playlist')?.requestSubmit();
    await settle();
    const late = item(4_000_003, 'Late Night');
    lists.playlists = [sunday, road, late];
    made.resolve(late);
    await settle();
    expect(argsOf('vevidoz_new_playlist')).toEqual([{ name: 'Late Night' }]);
    expect(host.querySelector('.new-playlist')).toBeNull();
    expect(rowNames('Playlists')).toEqual(['Late Night', 'road trip', 'Sunday Morning']);
  });

  it('asks before it deletes a playlist, and reads the list again whatever the unit says', async () => {
    const { button, host, reply, argsOf, helix } = await playlistsOf({});
    button('Delete road trip')?.click();
    await settle();
    expect(textsOf(host, '.confirm-row .question')).toEqual([
      'Delete the playlist “road trip”? Its tracks stay in the library.',
    ]);
    const changed = 'The playlists have changed. Look again and try once more.';
    reply('vevidoz_delete_playlist', () => Promise.reject({ code: 'invalid', message: changed }));
    button('Delete')?.click();
    await settle();
    expect(argsOf('vevidoz_delete_playlist')).toEqual([{ playlist: 4_000_002, name: 'road trip' }]);
    expect([helix.notice.value, host.querySelector('.confirm-row')]).toEqual([changed, null]);
    expect(argsOf('vevidoz_playlists')).toHaveLength(2);
  });

  it('reads the entries again when one of them went into the playlist opened', async () => {
    const { button, reply, argsOf } = await playlistsOf({ 4_000_001: [kell] });
    reply('helix_hello', () => 'Vevidoz B2');
    button('Sunday Morning')?.click();
    await settle();
    button('More for Low Tide at Kell')?.click();
    await settle();
    button('Add to playlist')?.click();
    await settle();
    button('Sunday Morning 3')?.click();
    await settle();
    expect(argsOf('vevidoz_add_to_playlist')).toEqual([{ id: 2_000_001, playlist: 4_000_001 }]);
    expect(argsOf('vevidoz_playlist_tracks')).toHaveLength(2);
    expect(argsOf('vevidoz_playlists')).toHaveLength(3);
  });

  it('marks what plays', async () => {
    const presets = [item(6_000_000, 'Jazz FM')];
    const { host } = await playlistsOf({}, presets, { station: 'Jazz FM' });
    expect(textsOf(host, '[aria-current=true] .name')).toEqual(['Jazz FM']);
  });
});
