import { describe, expect, it, vi } from 'vitest';
import type { LibraryItem } from '@/bridge/library';
import type { JsonValue } from '@/bridge/records';
import { connectedTo } from '@/bridge/testRecords';
import { settle, storeTests } from '@/store/testStore';
import { ripProgress, useRipWatch } from './useRipWatch';

const started = storeTests();
const unit = (raw: JsonValue) => connectedTo('b', { family: 'bSeries', raw });
const album = (id: number, name: string, artist: string | null = null): LibraryItem => ({
  id,
  kind: 'album',
  name,
  artist,
  album: null,
  count: null,
});

describe('a rip under way', () => {
  it.each<[string, JsonValue, string | null]>([
    [
      'the disc line',
      { cdstatus: 'Ripping track 2 of 9', background: 'Idle' },
      'Ripping track 2 of 9',
    ],
    ['the background line', { cdstatus: 'Ready', background: 'RIP queued' }, 'RIP queued'],
    ['neither', { cdstatus: 'Ready', background: 'Scanning disk' }, null],
    ['a status without its lines', [], null],
  ])('is told by %s', (_, raw, progress) => {
    expect(ripProgress(connectedTo('b', { raw }).status)).toBe(progress);
  });
});

describe('the cover after a rip', () => {
  async function ripOf(search: (text: string, calls: number) => LibraryItem[]) {
    let calls = 0;
    const test = started({
      snapshot: unit({ cdstatus: 'Ripping track 3 of 3' }),
      before: (shell) => shell.reply('vevidoz_search', ({ text }) => search(text, ++calls)),
    });
    await settle();
    const watch = useRipWatch(test.helix);
    watch.coverAfterRip({
      artist: 'Kell Quartet',
      album: 'Harbour Lights',
      url: 'https://c/h.jpg',
    });
    test.emit('helix:state', unit({ cdstatus: 'Ready' }));
    await settle();
    return { ...test, watch };
  }

  it('goes to the newest album of that name by that artist, or by none', async () => {
    const { argsOf, helix } = await ripOf(() => [
      album(1000007, 'Harbour Lights', 'Kell Quartet'),
      album(1000012, ' harbour lights ', null),
      album(1000020, 'Harbour Lights', 'Someone Else'),
      album(1000030, 'Harbour Lights (Live)', 'Kell Quartet'),
    ]);
    await vi.advanceTimersByTimeAsync(3999);
    expect(argsOf('vevidoz_search')).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(argsOf('vevidoz_search')).toEqual([
      { kind: 'albums', text: 'Harbour Lights', offset: 0, count: 50 },
    ]);
    expect(argsOf('vevidoz_set_album_art')).toEqual([{ album: 1000012, url: 'https://c/h.jpg' }]);
    expect(helix.notice.value).toBe('Harbour Lights is in the library, with its cover.');
  });

  it('is looked for three times, 4 s apart, before the user is told', async () => {
    const { argsOf } = await ripOf((_, calls) =>
      calls === 3 ? [album(1000040, 'Harbour Lights')] : [],
    );
    await vi.advanceTimersByTimeAsync(12_000);
    expect(argsOf('vevidoz_search')).toHaveLength(3);
    expect(argsOf('vevidoz_set_album_art')).toEqual([{ album: 1000040, url: 'https://c/h.jpg' }]);
  });

  it('that is never found is said once, as an error', async () => {
    const { argsOf, helix } = await ripOf(() => []);
    await vi.advanceTimersByTimeAsync(12_000);
    expect([helix.notice.value, helix.noticeTone.value]).toEqual([
      "Harbour Lights is ripped, but Corvani couldn't find it in the library to add its cover.",
      'error',
    ]);
    await vi.advanceTimersByTimeAsync(30_000);
    expect(argsOf('vevidoz_search')).toHaveLength(3);
    expect(argsOf('vevidoz_set_album_art')).toEqual([]);
  });

  it('waits for the unit to say that the rip has ended, also across its loss', async () => {
    const test = started({ snapshot: unit({ cdstatus: 'Ripping track 1 of 3' }) });
    test.reply('vevidoz_search', () => [album(1000009, 'Harbour Lights')]);
    await settle();
    useRipWatch(test.helix).coverAfterRip({
      artist: '',
      album: 'Harbour Lights',
      url: 'https://c/h.jpg',
    });
    test.emit('helix:state', { ...unit({}), phase: 'searching', device: null, status: null });
    await vi.advanceTimersByTimeAsync(20_000);
    expect(test.names()).not.toContain('vevidoz_search');
    test.emit('helix:state', unit({ cdstatus: 'Ripping track 3 of 3' }));
    test.emit('helix:state', unit({ cdstatus: 'Ready' }));
    await vi.advanceTimersByTimeAsync(4000);
    expect(test.argsOf('vevidoz_set_album_art')).toEqual([
      { album: 1000009, url: 'https://c/h.jpg' },
    ]);
  });

  it('is not looked for when the rip left none', async () => {
    const test = started({ snapshot: unit({ cdstatus: 'Ripping track 1 of 3' }) });
    await settle();
    useRipWatch(test.helix).coverAfterRip(null);
    test.emit('helix:state', unit({ cdstatus: 'Ready' }));
    await vi.advanceTimersByTimeAsync(20_000);
    expect(test.names()).not.toContain('vevidoz_search');
  });
});
