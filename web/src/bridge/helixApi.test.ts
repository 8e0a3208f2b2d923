import { describe, expect, it } from 'vitest';
import { createHelixApi, type HelixApi } from './helixApi';
import { createTestShell } from './testShell';

describe('createHelixApi', () => {
  it.each<[string, (api: HelixApi) => Promise<unknown>, string, object]>([
    [
      'search',
      (api) => api.search('albums', 'blue', 40, 20),
      'vevidoz_search',
      { kind: 'albums', text: 'blue', offset: 40, count: 20 },
    ],
    [
      'savePreset',
      (api) => api.savePreset(true, 3, 1),
      'vevidoz_save_preset',
      { fromSearch: true, index: 3, slot: 1 },
    ],
    [
      'removeFromPlaylist',
      (api) => api.removeFromPlaylist(4000001, 2, 2000005),
      'vevidoz_remove_from_playlist',
      { playlist: 4000001, place: 2, track: 2000005 },
    ],
    [
      'download',
      (api) => api.download('/sdcard/a.mp3', '/home/a.mp3'),
      'helix_download',
      { path: '/sdcard/a.mp3', dest: '/home/a.mp3' },
    ],
    [
      'radioAct',
      (api) => api.radioAct('addResult', 7),
      'helix_radio_act',
      { act: 'addResult', index: 7 },
    ],
    ['history, without a limit', (api) => api.history(), 'helix_history', {}],
  ])('sends %s under the keys the core reads', async (_, call, name, args) => {
    const { shell, calls } = createTestShell();
    await call(createHelixApi(shell));
    expect(calls).toEqual([{ name, args }]);
  });

  it('passes a failure on unchanged', async () => {
    const test = createTestShell();
    const failure = { code: 'notConnected', message: 'No Vevidoz is connected.' };
    test.reply('helix_press', () => Promise.reject(failure));
    await expect(createHelixApi(test.shell).press('play')).rejects.toBe(failure);
  });

  it('gives a unit picture with its type', async () => {
    const test = createTestShell();
    test.reply('helix_art', () => new Uint8Array([0x89, 0x50, 0x4e, 0x47]).buffer);
    const picture = await createHelixApi(test.shell).art('/art.png');
    expect(picture.type).toBe('image/png');
    expect(picture.size).toBe(4);
  });

  it('loads a web picture once, and again after it failed', async () => {
    const test = createTestShell();
    let fails = true;
    test.reply('web_image', () => {
      if (fails) throw { code: 'invalid', message: 'The picture couldn\u2019t be loaded.' };
      return new Uint8Array([1]).buffer;
    });
    const api = createHelixApi(test.shell);
    await expect(api.webImage('https://logo.example/a.png')).rejects.toMatchObject({
      code: 'invalid',
    });
    fails = false;
    const address = await api.webImage('https://logo.example/a.png');
    expect(await api.webImage('https://logo.example/a.png')).toBe(address);
    expect(test.argsOf('web_image')).toHaveLength(2);
  });
});
