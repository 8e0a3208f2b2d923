import { describe, expect, it, vi } from 'vitest';
import type { Play } from '@/bridge/application';
import type { RadioEntry, UnitSetting } from '@/bridge/records';
import { connectedTo } from '@/bridge/testRecords';
import { deferred } from '@/bridge/testShell';
import { settle, storeTests } from './testStore';

const started = storeTests();
const setting = (label: string): UnitSetting => ({
  key: label,
  label,
  text: null,
  value: 1,
  min: null,
  max: null,
  step: null,
});
const station = (name: string): RadioEntry => ({ name, desc: null, logo: null, kind: 'station' });

describe('a Helix unit coming online', () => {
  it('loads its settings and the titles of its disc', async () => {
    const { helix, reply, emit } = started({ snapshot: connectedTo('a', { cdReady: true }) });
    reply('helix_settings', () => [setting('Bass')]);
    reply('helix_tracks', () => ['One', 'Two']);
    await settle();
    expect([helix.settings.value, helix.tracks.value]).toEqual([[setting('Bass')], ['One', 'Two']]);
    emit('helix:state', connectedTo('a', { cdReady: false }));
    await settle();
    expect(helix.tracks.value).toEqual([]);
  });

  it("keeps the disc's titles while the unit is out of reach, and reads them when it is back", async () => {
    const { helix, reply, emit, argsOf } = started({
      snapshot: connectedTo('a', { cdReady: true }),
    });
    reply('helix_tracks', () => ['One', 'Two']);
    await settle();
    emit('helix:state', connectedTo('a', { cdReady: true }, 'reconnecting'));
    await settle();
    expect([helix.tracks.value, argsOf('helix_tracks')]).toEqual([['One', 'Two'], [{}]]);
    emit('helix:state', connectedTo('a', { cdReady: true }));
    await settle();
    expect(argsOf('helix_tracks')).toHaveLength(2);
  });

  it('asks a B-series unit for neither', async () => {
    const { names } = started({ snapshot: connectedTo('a', { family: 'bSeries', cdReady: true }) });
    await settle();
    expect(names()).not.toContain('helix_settings');
    expect(names()).not.toContain('helix_tracks');
  });
});

describe('another unit', () => {
  it("clears the last unit's lists and covers, and loads its own", async () => {
    const { helix, reply, emit, argsOf } = started({
      snapshot: connectedTo('first', { sdMounted: true, cdReady: true }),
    });
    const unit = () => helix.snapshot.value.device?.host;
    reply('helix_settings', () => [setting(`${unit()} bass`)]);
    reply('helix_tracks', () => [`${unit()} track`]);
    reply('helix_files', () => [{ name: `${unit()} folder`, kind: 'folder' }]);
    reply('helix_radio_top', () => [station(`${unit()} FM`)]);
    reply('helix_radio_search', () => [station(`${unit()} found`)]);
    reply('helix_art', () => new Uint8Array([1]).buffer);
    await settle();
    helix.path.value = '/sdcard/Deep';
    await helix.radioTop();
    await helix.radioSearch('x');
    await helix.folderCover('/sdcard/A');

    emit('helix:state', connectedTo('second', { sdMounted: true, cdReady: true }));
    expect(helix.radioResults.value).toBeNull();
    await settle();
    expect({
      settings: helix.settings.value,
      tracks: helix.tracks.value,
      path: helix.path.value,
      files: helix.files.value,
      radio: helix.radioItems.value,
    }).toEqual({
      settings: [setting('second bass')],
      tracks: ['second track'],
      path: '/sdcard',
      files: [{ name: 'second folder', kind: 'folder' }],
      radio: [station('second FM')],
    });
    await helix.folderCover('/sdcard/A');
    expect(argsOf('helix_art')).toHaveLength(2);
  });

  it('drops what the last unit answers after the switch', async () => {
    const { helix, reply, emit } = started({ snapshot: connectedTo('first', { sdMounted: true }) });
    const late = deferred<{ name: string; kind: 'file' }[]>();
    reply('helix_files', () => (helix.snapshot.value.device?.host === 'first' ? late.promise : []));
    await settle();
    emit('helix:state', connectedTo('second', { sdMounted: true }));
    await settle();
    late.resolve([{ name: 'first.mp3', kind: 'file' }]);
    await settle();
    expect(helix.files.value).toEqual([]);
  });

  it('keeps everything when the same unit comes back', async () => {
    const { helix, reply, emit } = started({ snapshot: connectedTo('a') });
    reply('helix_radio_top', () => [station('FM')]);
    await settle();
    await helix.radioTop();
    emit('helix:state', { ...connectedTo('a'), phase: 'searching', device: null, status: null });
    emit('helix:state', connectedTo('a'));
    await settle();
    expect(helix.radioItems.value).toEqual([station('FM')]);
  });
});

describe('the history', () => {
  const play = (track: string): Play => ({ at: 1, track, artist: null, album: null, source: null });

  it('is read again 400 ms after the track changes', async () => {
    const { helix, reply, emit, argsOf } = started({ snapshot: connectedTo('a') });
    reply('helix_history', () => [play('One')]);
    await vi.advanceTimersByTimeAsync(400);
    expect(argsOf('helix_history')).toHaveLength(1);
    emit('helix:state', connectedTo('a', { playing: true, track: 'One' }));
    await vi.advanceTimersByTimeAsync(200);
    emit('helix:state', connectedTo('a', { playing: true, track: 'Two' }));
    await vi.advanceTimersByTimeAsync(399);
    expect(argsOf('helix_history')).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(argsOf('helix_history')).toHaveLength(2);
    expect(helix.history.value).toEqual([play('One')]);
  });

  it('is emptied by clearHistory, even when the core fails', async () => {
    const { helix, reply } = started();
    reply('helix_history', () => [play('One')]);
    await vi.advanceTimersByTimeAsync(400);
    reply('helix_clear_history', () => Promise.reject('Could not clear the history.'));
    await helix.clearHistory();
    expect(helix.history.value).toEqual([]);
    expect(helix.notice.value).toBe('Something went wrong talking to the Helix.');
  });
});

describe('connect', () => {
  it.each([
    ['the core took it', () => null, null],
    [
      'the core refused it',
      () => Promise.reject({ code: 'invalid', message: '"a..b" is not a valid address' }),
      '"a..b" is not a valid address',
    ],
    ['it failed without a message', () => Promise.reject('x'), 'Could not connect.'],
  ])('gives back what the form shows when %s', async (_, answer, shown) => {
    const { helix, reply } = started();
    reply('helix_connect', answer);
    expect(await helix.connect('a..b')).toBe(shown);
    expect(helix.notice.value).toBeNull();
  });

  it('asks for patience before the store has started', async () => {
    const { helix } = started({ start: false });
    expect(await helix.connect('192.168.1.50')).toBe('The app is still starting.');
  });
});

describe('the quiet reads', () => {
  it('show no notice when they fail', async () => {
    const { helix, reply, emit } = started();
    for (const name of [
      'app_log_tail',
      'helix_hello',
      'vevidoz_unit_info',
      'vevidoz_unit_log',
    ] as const) {
      reply(name, () => Promise.reject({ code: 'timeout', message: 'No.' }));
    }
    await settle();
    emit('helix:state', connectedTo('a', { family: 'bSeries' }));
    expect([
      await helix.logTail(),
      await helix.hello(),
      await helix.unitInfo(),
      await helix.unitLog(),
    ]).toEqual([[], null, null, []]);
    expect(helix.notice.value).toBeNull();
  });

  it("collect one unit's log, keeping its last 200 lines", async () => {
    const { helix, reply, emit } = started();
    let next = 0;
    reply('vevidoz_unit_log', () => Array.from({ length: 150 }, () => `line ${next++}`));
    await settle();
    emit('helix:state', connectedTo('a', { family: 'bSeries' }));
    await helix.unitLog();
    const lines = await helix.unitLog();
    expect([lines.length, lines[0], lines[199]]).toEqual([200, 'line 100', 'line 299']);
    emit('helix:state', connectedTo('b', { family: 'bSeries' }));
    expect((await helix.unitLog())[0]).toBe('line 300');
    emit('helix:state', connectedTo('b'));
    expect(await helix.unitLog()).toEqual([]);
  });
});
