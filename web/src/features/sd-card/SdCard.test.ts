import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { FileEntry } from '@/bridge/records';
import { connectedTo } from '@/bridge/testRecords';
import { deferred } from '@/bridge/testShell';
import { settle } from '@/store/testStore';
import { buttonNamed, textsOf, viewTests } from '../testView';
import SdCard from './SdCard.vue';

const mount = viewTests();
const file = (name: string): FileEntry => ({ name, kind: 'file' });
const folder = (name: string): FileEntry => ({ name, kind: 'folder' });
const withCard = (changes = {}) => connectedTo('helix', { sdMounted: true, ...changes });

const VIEW_HEIGHT = 480;
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(VIEW_HEIGHT);
});

/** The card view at a folder whose listing the unit gives by path. */
async function cardAt(listings: Record<string, FileEntry[]>, snapshot = withCard()) {
  const view = await mount(
    SdCard,
    { filter: '' },
    { snapshot, before: ({ reply }) => reply('helix_files', ({ path }) => listings[path] ?? []) },
  );
  const button = (name: string) =>
    [...view.host.querySelectorAll('button')].find(
      (candidate) =>
        candidate.getAttribute('aria-label') === name || candidate.textContent?.trim() === name,
    );
  const rowNames = () => textsOf(view.host, '.rows .name');
  return { ...view, button, rowNames };
}

describe('the card view', () => {
  it('says so when there is no card', async () => {
    const { host, names } = await cardAt({}, withCard({ sdMounted: false }));
    expect(textsOf(host, 'h2')).toEqual(['No SD card']);
    expect(names()).not.toContain('helix_files');
  });

  it('lists the top of the card with nothing to save or play as a folder', async () => {
    const { rowNames, button, host } = await cardAt({
      '/sdcard': [
        file('notes.txt'),
        folder('Music'),
        file('Art.JPG'),
        file('.index'),
        file('b.mp3'),
      ],
    });
    expect(rowNames()).toEqual(['Music', 'b', 'notes']);
    expect(button('Up one folder')?.disabled).toBe(true);
    expect([button('Save'), button('Play folder')]).toEqual([undefined, undefined]);
    expect(textsOf(host, '.crumb')).toEqual(['SD Card']);
    expect(button('notes')?.disabled).toBe(true);
  });

  it('opens a folder, shows its rows alone, and plays and saves from it', async () => {
    const { rowNames, button, argsOf, reply, host, helix } = await cardAt({
      '/sdcard': [folder('Music')],
    });
    const music = deferred<FileEntry[]>();
    reply('helix_files', ({ path }) => (path === '/sdcard/Music' ? music.promise : []));
    button('Music')?.click();
    await settle();
    // The top's rows would be joined to the wrong folder now.
    expect(rowNames()).toEqual([]);
    expect(host.querySelector('[role=status]')).not.toBeNull();
    music.resolve([file('01 Kell.flac'), folder('Live #1')]);
    await settle();
    expect(rowNames()).toEqual(['Live #1', '01 Kell']);
    expect(textsOf(host, '.crumb')).toEqual(['SD Card', 'Music']);

    button('01 Kell')?.click();
    button('Play Live #1')?.click();
    button('Play folder')?.click();
    await settle();
    expect(argsOf('helix_play_file')).toEqual([
      { path: '/sdcard/Music/01 Kell.flac' },
      { path: '/sdcard/Music/Live #1' },
      { path: '/sdcard/Music' },
    ]);
    reply('helix_choose_file', () => null);
    button('Save 01 Kell.flac to your computer')?.click();
    await settle();
    expect(argsOf('helix_choose_file')).toEqual([{ name: '01 Kell.flac' }]);

    button('Up one folder')?.click();
    await settle();
    expect(helix.path.value).toBe('/sdcard');
  });

  it('hands the focus to a folder opened from the keyboard, and not to one clicked', async () => {
    const { button, rowNames } = await cardAt({
      '/sdcard': [folder('A'), folder('B'), folder('C')],
      '/sdcard/A': [file('one.mp3')],
      '/sdcard/B': [file('two.mp3')],
    });
    const up = () =>
      button('Up one folder')?.dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 1 }));
    // A click from the keyboard counts no clicks, one from the pointer counts one.
    button('A')?.dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 0 }));
    await settle();
    expect(document.activeElement?.textContent?.trim()).toBe('one');
    up();
    await settle();
    (document.activeElement as HTMLElement | null)?.blur();
    button('B')?.dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 1 }));
    await settle();
    expect(rowNames()).toEqual(['two']);
    expect(document.activeElement).toBe(document.body);
    up();
    await settle();
    // An empty folder hands it to the way back up.
    button('C')?.dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 0 }));
    await settle();
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Up one folder');
  });

  it('marks the file that plays, unless the unit plays its disc', async () => {
    const listing = { '/sdcard': [file('03 Blue.mp3'), file('Green.mp3')] };
    const { host, emit } = await cardAt(listing, withCard({ track: 'Blue', source: 'SD Card' }));
    expect(textsOf(host, '[aria-current=true] .name')).toEqual(['03 Blue']);
    emit('helix:state', withCard({ track: 'Blue', source: 'CD' }));
    await settle();
    expect(textsOf(host, '[aria-current=true] .name')).toEqual([]);
  });

  it('turns every save off while a save runs, and shows how far it is', async () => {
    const listing = [1, 2, 3, 4, 5].map((n) => file(`${n}.flac`));
    const { button, reply, host, helix } = await cardAt({
      '/sdcard': [folder('A'), folder('B')],
      '/sdcard/A': listing,
    });
    reply('helix_choose_folder', () => '/home/me');
    const second = deferred<number>();
    reply('helix_download', ({ path }) => (path.endsWith('2.flac') ? second.promise : 1));
    button('Save A to your computer')?.click();
    await settle();
    expect(helix.saving.value).toMatchObject({ done: 1, name: '2.flac' });
    expect(textsOf(host, '[role=status] p > span')).toEqual(['Saving 2', '2 of 5']);
    const saves = [...host.querySelectorAll<HTMLButtonElement>('button[aria-label^=Save]')];
    expect(saves.map((save) => save.disabled)).toEqual([true, true]);
    second.resolve(1);
    await settle();
    expect(host.querySelector('[role=status]')).toBeNull();
    expect(helix.notice.value).toBe('Saved A (5 files).');
  });

  it('says why a folder shows nothing, once its listing is in', async () => {
    const { host, props, reply, helix } = await cardAt({ '/sdcard': [folder('Jazz')] });
    props.filter = 'rock';
    await settle();
    expect(textsOf(host, '.list-note')).toEqual(['Nothing here matches “rock”.']);
    props.filter = '';
    const empty = deferred<FileEntry[]>();
    reply('helix_files', () => empty.promise);
    helix.path.value = '/sdcard/Jazz';
    await settle();
    expect(textsOf(host, '.list-note')).toEqual([]);
    empty.resolve([file('cover.jpg')]);
    await settle();
    expect(textsOf(host, '.list-note')).toEqual(['This folder is empty.']);
  });

  it('says that a folder could not be read, rather than empty, and reads it again', async () => {
    const refused = () => Promise.reject({ code: 'timeout', message: 'The Helix did not answer.' });
    const view = await mount(
      SdCard,
      { filter: '' },
      { snapshot: withCard(), before: ({ reply }) => reply('helix_files', refused) },
    );
    const { host, reply, helix } = view;
    await settle();
    expect([textsOf(host, 'h2'), textsOf(host, '.list-note')]).toEqual([
      ['Couldn’t read the SD card'],
      [],
    ]);
    reply('helix_files', ({ path }) => (path === '/sdcard' ? [folder('Jazz')] : refused()));
    buttonNamed('Try again')?.click();
    await settle();
    expect([textsOf(host, '.rows .name'), textsOf(host, 'h2')]).toEqual([['Jazz'], []]);
    helix.path.value = '/sdcard/Jazz';
    await settle();
    expect(textsOf(host, 'h2')).toEqual(['Couldn’t read this folder']);
    reply('helix_files', () => []);
    buttonNamed('Try again')?.click();
    await settle();
    expect([textsOf(host, 'h2'), textsOf(host, '.list-note')]).toEqual([
      [],
      ['This folder is empty.'],
    ]);
  });

  it('calls no folder empty while the unit is out of reach', async () => {
    const { host, helix, emit, rowNames } = await cardAt({
      '/sdcard': [folder('Jazz')],
      '/sdcard/Jazz': [file('a.mp3')],
    });
    helix.path.value = '/sdcard/Jazz';
    await settle();
    emit('helix:state', connectedTo('helix', { sdMounted: true }, 'reconnecting'));
    await settle();
    expect([rowNames(), textsOf(host, '.list-note')]).toEqual([[], []]);
    emit('helix:state', withCard());
    await settle();
    expect(rowNames()).toEqual(['Jazz']);
  });

  it('draws only the rows in sight of a folder of thousands', async () => {
    const many = Array.from({ length: 5000 }, (_, n) => file(`Track ${n + 1}.flac`));
    const { host, rowNames } = await cardAt({ '/sdcard': many });
    const drawn = rowNames();
    expect(drawn.length).toBeLessThan(40);
    expect(drawn.slice(0, 3)).toEqual(['Track 1', 'Track 2', 'Track 3']);
    const list = host.querySelector<HTMLElement>('.rows');
    expect(list?.style.height).toBe(`${5000 * 48}px`);
  });
});
