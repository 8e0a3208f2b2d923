import { describe, expect, it } from 'vitest';
import type { FileEntry } from '@/bridge/records';
import { connectedTo } from '@/bridge/testRecords';
import { deferred } from '@/bridge/testShell';
import { settle, storeTests } from '../testStore';

const started = storeTests();
const withCard = connectedTo('a', { sdMounted: true });
const file = (name: string): FileEntry => ({ name, kind: 'file' });
const folder = (name: string): FileEntry => ({ name, kind: 'folder' });

describe('the card listing', () => {
  it('lists the card when it comes in, and goes back to its top when it goes', async () => {
    const { helix, emit, argsOf, reply } = started();
    reply('helix_files', ({ path }) => [folder(`in ${path}`)]);
    await settle();
    emit('helix:state', withCard);
    await settle();
    helix.path.value = '/sdcard/Jazz';
    await settle();
    expect(helix.files.value).toEqual([folder('in /sdcard/Jazz')]);
    emit('helix:state', connectedTo('a', { sdMounted: false }));
    await settle();
    expect([helix.path.value, helix.files.value]).toEqual(['/sdcard', []]);
    expect(argsOf('helix_files')).toEqual([{ path: '/sdcard' }, { path: '/sdcard/Jazz' }]);
  });

  it('drops a listing that a later one overtook', async () => {
    const { helix, reply } = started({ snapshot: withCard });
    const slow = deferred<FileEntry[]>();
    reply('helix_files', ({ path }) =>
      path === '/sdcard/Slow' ? slow.promise : [file('quick.mp3')],
    );
    await settle();
    helix.path.value = '/sdcard/Slow';
    await settle();
    helix.path.value = '/sdcard/Quick';
    await settle();
    slow.resolve([file('slow.mp3')]);
    await settle();
    expect(helix.files.value).toEqual([file('quick.mp3')]);
    expect(helix.filesLoading.value).toBe(false);
  });

  it('stops loading when the card comes out during a listing', async () => {
    const { helix, emit, reply } = started({ snapshot: withCard });
    const never = deferred<FileEntry[]>();
    reply('helix_files', () => never.promise);
    await settle();
    expect(helix.filesLoading.value).toBe(true);
    emit('helix:state', connectedTo('a', { sdMounted: false }));
    await settle();
    expect(helix.filesLoading.value).toBe(false);
  });

  it('asks nothing of a unit out of reach, and lists its card once when it is back', async () => {
    const { helix, emit, argsOf, reply } = started({ snapshot: withCard });
    reply('helix_files', () => [file('a.mp3')]);
    await settle();
    helix.path.value = '/sdcard/Jazz';
    await settle();
    emit('helix:state', connectedTo('a', { sdMounted: true }, 'reconnecting'));
    await settle();
    expect(helix.notice.value).toBeNull();
    expect(helix.filesLoading.value).toBe(false);
    emit('helix:state', withCard);
    await settle();
    expect(argsOf('helix_files')).toEqual([
      { path: '/sdcard' },
      { path: '/sdcard/Jazz' },
      { path: '/sdcard' },
    ]);
  });

  it("lists another unit's card once, from its top", async () => {
    const { helix, emit, argsOf } = started({ snapshot: withCard });
    await settle();
    helix.path.value = '/sdcard/Jazz';
    await settle();
    emit('helix:state', connectedTo('b', { sdMounted: true }));
    await settle();
    expect(argsOf('helix_files')).toEqual([
      { path: '/sdcard' },
      { path: '/sdcard/Jazz' },
      { path: '/sdcard' },
    ]);
  });

  it('shows nothing after a failed listing', async () => {
    const { helix, reply, emit } = started({ snapshot: withCard });
    reply('helix_files', () => [file('a.mp3')]);
    await settle();
    reply('helix_files', () =>
      Promise.reject({ code: 'timeout', message: 'The Helix did not answer.' }),
    );
    emit('helix:state', connectedTo('a', { sdMounted: true, track: 'now' }));
    await helix.refreshFiles();
    expect([helix.files.value, helix.notice.value]).toEqual([[], 'The Helix did not answer.']);
  });
});

describe('saving from the card', () => {
  it('saves one file where the user chose, and names it without its extension', async () => {
    const { helix, reply, argsOf } = started({ snapshot: withCard });
    reply('helix_choose_file', () => '/home/me/Blue.flac');
    await helix.saveFile('/sdcard/Blue.flac', 'Blue.flac');
    expect(argsOf('helix_choose_file')).toEqual([{ name: 'Blue.flac' }]);
    expect(argsOf('helix_download')).toEqual([
      { path: '/sdcard/Blue.flac', dest: '/home/me/Blue.flac' },
    ]);
    expect([helix.notice.value, helix.noticeTone.value]).toEqual(['Saved Blue.', 'info']);
  });

  it('saves nothing when the user picked no place', async () => {
    const { helix, names } = started({ snapshot: withCard });
    await helix.saveFile('/sdcard/.hidden', '.hidden');
    expect(names()).not.toContain('helix_download');
    expect(helix.notice.value).toBeNull();
  });

  it("saves a folder's files, not its covers or subfolders, into a folder of its name", async () => {
    const { helix, reply, argsOf } = started({ snapshot: withCard });
    reply('helix_files', () => [
      file('1.flac'),
      file('Cover.JPG'),
      folder('Extras'),
      file('2.flac'),
    ]);
    reply('helix_choose_folder', () => '/home/me');
    const progress: unknown[] = [];
    reply('helix_download', () => {
      progress.push(helix.saving.value);
      return 10;
    });
    await helix.saveFolder('/sdcard/Kind of Blue/', 'Kind of Blue');
    expect(argsOf('helix_download')).toEqual([
      { path: '/sdcard/Kind of Blue/1.flac', dest: '/home/me/Kind of Blue/1.flac' },
      { path: '/sdcard/Kind of Blue/2.flac', dest: '/home/me/Kind of Blue/2.flac' },
    ]);
    expect(progress).toEqual([
      { done: 0, total: 2, name: '1.flac' },
      { done: 1, total: 2, name: '2.flac' },
    ]);
    expect([helix.saving.value, helix.notice.value]).toEqual([
      null,
      'Saved Kind of Blue (2 files).',
    ]);
  });

  it('stops at the first file that fails, and says how many were saved', async () => {
    const { helix, reply, argsOf } = started({ snapshot: withCard });
    reply('helix_files', () => [file('1.flac'), file('2.flac'), file('3.flac')]);
    reply('helix_choose_folder', () => '/home/me');
    reply('helix_download', ({ path }) =>
      path.endsWith('2.flac') ? Promise.reject({ code: 'invalid', message: 'Disk full.' }) : 10,
    );
    await helix.saveFolder('/sdcard/A', 'A');
    expect(argsOf('helix_download')).toHaveLength(2);
    expect(helix.notice.value).toBe('Saved 1 of 3 from A.');
  });

  it('opens no dialog for a folder with only covers in it', async () => {
    const { helix, reply, names } = started({ snapshot: withCard });
    reply('helix_files', () => [file('cover.jpg'), file('art.jpg')]);
    await helix.saveFolder('/sdcard/A', 'A');
    expect(names()).not.toContain('helix_choose_folder');
    expect([helix.notice.value, helix.noticeTone.value]).toEqual([
      'That folder has nothing to save.',
      'info',
    ]);
  });

  it("leaves the failed listing's notice standing", async () => {
    const { helix, reply, names } = started({ snapshot: withCard });
    // The listing of the card's top, which answers first.
    await settle();
    reply('helix_files', () =>
      Promise.reject({ code: 'timeout', message: 'The Helix did not answer.' }),
    );
    await helix.saveFolder('/sdcard/A', 'A');
    expect([helix.notice.value, helix.noticeTone.value]).toEqual([
      'The Helix did not answer.',
      'error',
    ]);
    expect(names()).not.toContain('helix_choose_folder');
  });
});
