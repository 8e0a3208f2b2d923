import { describe, expect, it } from 'vitest';
import { effectScope } from 'vue';
import type { LibraryItem } from '@/bridge/library';
import { connectedTo } from '@/bridge/testRecords';
import { deferred } from '@/bridge/testShell';
import { settle, storeTests } from '@/store/testStore';
import { vi } from 'vitest';
import { useLibraryBrowse } from './useLibraryBrowse';

const started = storeTests();

const item = (id: number, name: string, extra: Partial<LibraryItem> = {}): LibraryItem => ({
  id,
  kind: id >= 3_000_000 ? 'artist' : id >= 2_000_000 ? 'track' : 'album',
  name,
  artist: null,
  album: null,
  count: null,
  ...extra,
});
const tracks = (total: number) =>
  Array.from({ length: total }, (_, n) => item(2_000_000 + n, `Track ${n}`));
const offsets = (calls: { offset: number }[]) => calls.map((call) => call.offset);

/** The library view's browsing on a B-series unit whose search pages a list of `total` tracks. */
async function browsing(total = 0) {
  const library = tracks(total);
  const test = started({
    snapshot: connectedTo('b', { family: 'bSeries' }),
    before: ({ reply }) =>
      reply('vevidoz_search', ({ offset, count }) => library.slice(offset, offset + count)),
  });
  const scope = effectScope();
  const browse = scope.run(() => useLibraryBrowse(test.helix));
  if (!browse) throw new Error('no browse');
  await settle();
  const searches = () => test.argsOf('vevidoz_search');
  return { ...test, browse, library, searches, stopBrowse: () => scope.stop() };
}

describe('browsing the library', () => {
  it('reads the first page of artists when it appears', async () => {
    const { searches, browse } = await browsing(3);
    expect(searches()).toEqual([{ kind: 'artists', text: '', offset: 0, count: 200 }]);
    expect([browse.items.value.length, browse.complete.value, browse.loading.value]).toEqual([
      3,
      true,
      false,
    ]);
  });

  it('waits for the typing to stop, and shows only the answer of the last search', async () => {
    const { browse, searches, reply } = await browsing();
    const answers = new Map<string, ReturnType<typeof deferred<LibraryItem[]>>>();
    reply('vevidoz_search', ({ text }) => {
      const answer = deferred<LibraryItem[]>();
      answers.set(text, answer);
      return answer.promise;
    });
    for (const typed of ['k', 'ke', 'kel', 'kell', 'kells']) {
      browse.text.value = typed;
      await vi.advanceTimersByTimeAsync(100);
    }
    expect(searches()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(200);
    expect(searches().slice(1)).toEqual([
      { kind: 'artists', text: 'kells', offset: 0, count: 200 },
    ]);
    browse.text.value = 'kell';
    await vi.advanceTimersByTimeAsync(300);
    answers.get('kell')?.resolve([item(3_000_001, 'Kell')]);
    answers.get('kells')?.resolve([item(3_000_002, 'Kells')]);
    await settle();
    expect(browse.items.value.map(({ name }) => name)).toEqual(['Kell']);
  });

  it('stays on an artist opened while the typing still waited', async () => {
    const { browse, reply } = await browsing();
    reply('vevidoz_artist_albums', () => [item(1_000_001, 'Salt Roads')]);
    browse.text.value = 'hal';
    await vi.advanceTimersByTimeAsync(100);
    browse.open(item(3_000_001, 'Halden Marsh'));
    await vi.advanceTimersByTimeAsync(300);
    expect(browse.items.value.map(({ name }) => name)).toEqual(['Salt Roads']);
    browse.back();
    await settle();
    expect(browse.path.value).toEqual([]);
  });

  it('reads the next page near the end until a short page comes', async () => {
    const { browse, searches } = await browsing(237);
    expect(browse.complete.value).toBe(false);
    browse.checkMore(() => true, true);
    await settle();
    expect(offsets(searches())).toEqual([0, 200]);
    expect([browse.items.value.length, browse.complete.value]).toEqual([237, true]);
    browse.checkMore(() => true, true);
    await settle();
    expect(searches()).toHaveLength(2);
  });

  it('asks again for a page that failed only when the list is scrolled', async () => {
    const { browse, searches, reply, helix, library } = await browsing(400);
    reply('vevidoz_search', () => Promise.reject({ code: 'timeout', message: 'No answer.' }));
    browse.checkMore(() => true, true);
    await settle();
    expect(helix.notice.value).toBe('No answer.');
    // Redrawing the list after the failure is no reason to ask again.
    browse.checkMore(() => true, false);
    await settle();
    expect(offsets(searches())).toEqual([0, 200]);
    reply('vevidoz_search', ({ offset, count }) => library.slice(offset, offset + count));
    browse.checkMore(() => true, true);
    await settle();
    expect(offsets(searches())).toEqual([0, 200, 200]);
    expect(browse.items.value).toHaveLength(400);
  });

  it('asks again for a full page of rows it had only when the list is scrolled', async () => {
    const { browse, searches, reply, library } = await browsing(400);
    reply('vevidoz_search', () => library.slice(0, 200));
    browse.checkMore(() => true, true);
    await settle();
    browse.checkMore(() => true, false);
    await settle();
    expect(offsets(searches())).toEqual([0, 200]);
    expect([browse.items.value.length, browse.complete.value]).toEqual([200, false]);
    browse.checkMore(() => true, true);
    await settle();
    expect(offsets(searches())).toEqual([0, 200, 200]);
  });

  it('keeps the rows scrolled through when it reads the list again after an edit', async () => {
    const { browse, searches } = await browsing(1000);
    for (let page = 0; page < 2; page += 1) {
      browse.checkMore(() => true, true);
      await settle();
    }
    expect(browse.items.value).toHaveLength(600);
    browse.renaming.value = 2_000_003;
    browse.renamed(true);
    await settle();
    expect(browse.renaming.value).toBeNull();
    expect(offsets(searches()).slice(3)).toEqual([0, 200, 400]);
    expect([browse.items.value.length, browse.complete.value]).toEqual([600, false]);
  });

  it.each([
    ['brings nothing new', (library: LibraryItem[]) => () => library.slice(0, 200)],
    [
      'fails',
      (library: LibraryItem[]) =>
        ({ offset }: { offset: number }) =>
          offset === 0 ? library.slice(0, 200) : Promise.reject({ message: 'No answer.' }),
    ],
  ])('ends such a reading at a page that %s, and asks again only on a scroll', async (_, pages) => {
    const { browse, searches, reply, library } = await browsing(1000);
    browse.checkMore(() => true, true);
    await settle();
    reply('vevidoz_search', pages(library));
    void browse.load(400);
    await settle();
    expect(offsets(searches()).slice(2)).toEqual([0, 200]);
    expect([browse.items.value.length, browse.loading.value]).toEqual([200, false]);
    // The list drawn again after the reading is no reason to ask for that page once more.
    browse.checkMore(() => true, false);
    await settle();
    expect(searches()).toHaveLength(4);
    browse.checkMore(() => true, true);
    await settle();
    expect(offsets(searches()).slice(4)).toEqual([200]);
  });

  it("opens an artist's albums and an album's tracks, and goes back to the search", async () => {
    const { browse, searches, reply, argsOf } = await browsing(3);
    const artist = item(3_000_001, 'Ada Vell');
    const album = item(1_000_001, 'Salt Roads', { artist: 'Ada Vell' });
    reply('vevidoz_artist_albums', () => [album]);
    reply('vevidoz_album_tracks', () => [item(2_000_100, 'Ropewalk')]);
    browse.open(artist);
    await settle();
    expect(browse.items.value).toEqual([album]);
    browse.open(album);
    await settle();
    expect(argsOf('vevidoz_artist_albums')).toEqual([{ artist: 3_000_001 }]);
    expect(argsOf('vevidoz_album_tracks')).toEqual([{ album: 1_000_001 }]);
    expect(browse.items.value.map(({ name }) => name)).toEqual(['Ropewalk']);
    browse.back();
    browse.back();
    await settle();
    expect(browse.current.value).toBeNull();
    expect(searches().at(-1)).toEqual({ kind: 'artists', text: '', offset: 0, count: 200 });
    // A new kind also leaves an opened artist.
    browse.open(artist);
    await settle();
    browse.kind.value = 'albums';
    await settle();
    expect([browse.path.value, searches().at(-1)?.kind]).toEqual([[], 'albums']);
  });

  it('deletes a row and reads the list again, also when the unit refuses', async () => {
    const { browse, reply, helix, argsOf, searches } = await browsing(3);
    const [first] = browse.items.value;
    if (!first) throw new Error('no rows');
    browse.confirming.value = first.id;
    await browse.remove(first);
    expect(argsOf('vevidoz_delete_item')).toEqual([{ id: first.id, name: 'Track 0' }]);
    expect([helix.notice.value, helix.noticeTone.value]).toEqual(['“Track 0” is deleted.', 'info']);
    expect([browse.confirming.value, browse.deleting.value, searches().length]).toEqual([
      null,
      false,
      2,
    ]);
    const refusal = 'The library has changed, and "Track 0" isn\'t where it was.';
    reply('vevidoz_delete_item', () => Promise.reject({ code: 'invalid', message: refusal }));
    await browse.remove(first);
    expect([helix.notice.value, searches().length]).toEqual([refusal, 3]);
  });
});
