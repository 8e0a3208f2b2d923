import { describe, expect, it, vi } from 'vitest';
import { connectedTo } from '@/bridge/testRecords';
import { deferred } from '@/bridge/testShell';
import { settle, storeTests } from '../testStore';
import { createGate } from './coverGate';
import { tintOf } from './tint';

const started = storeTests();
const bytes = (...values: number[]) => new Uint8Array(values).buffer;
const png = bytes(0x89, 0x50, 1);

describe('folderCover', () => {
  it('asks for art.jpg, then cover.jpg, with each name of the path encoded', async () => {
    const { helix, reply, argsOf } = started();
    reply('helix_art', ({ path }) => (path.endsWith('cover.jpg') ? png : bytes()));
    const address = await helix.folderCover('/sdcard/50% #1? Yes');
    expect(address).toMatch(/^blob:/);
    expect(argsOf('helix_art')).toEqual([
      { path: '/sdcard/50%25%20%231%3F%20Yes/art.jpg' },
      { path: '/sdcard/50%25%20%231%3F%20Yes/cover.jpg' },
    ]);
  });

  it('remembers a folder without a cover, and shows no notice', async () => {
    const { helix, reply, argsOf } = started();
    reply('helix_art', () => Promise.reject({ code: 'http', message: 'The Helix said 404.' }));
    expect(await helix.folderCover('/sdcard/A')).toBeNull();
    expect(await helix.folderCover('/sdcard/A')).toBeNull();
    expect(argsOf('helix_art')).toHaveLength(2);
    expect(helix.notice.value).toBeNull();
  });
});

describe('albumCover', () => {
  it('gives null for an empty answer or a failure', async () => {
    const { helix, reply } = started();
    reply('vevidoz_album_art', ({ album }) =>
      album === 1 ? bytes() : Promise.reject({ code: 'badReply', message: 'No.' }),
    );
    expect(await helix.albumCover(1, 'A')).toBeNull();
    expect(await helix.albumCover(2, 'B')).toBeNull();
    expect(helix.notice.value).toBeNull();
  });

  it('lets two covers load at once, and the others wait their turn', async () => {
    const { helix, reply, argsOf } = started();
    const answers = [deferred<ArrayBuffer>(), deferred<ArrayBuffer>(), deferred<ArrayBuffer>()];
    reply('vevidoz_album_art', ({ album }) => answers[album]?.promise ?? png);
    const covers = [0, 1, 2, 0].map((album) => helix.albumCover(album, 'Blue'));
    await settle();
    expect(argsOf('vevidoz_album_art')).toEqual([{ album: 0 }, { album: 1 }]);
    answers[1]?.resolve(png);
    await settle();
    expect(argsOf('vevidoz_album_art')).toEqual([{ album: 0 }, { album: 1 }, { album: 2 }]);
    answers[0]?.resolve(png);
    answers[2]?.resolve(png);
    const [first, , , again] = await Promise.all(covers);
    expect(again).toBe(first);
  });
});

describe('createGate', () => {
  it('lets in the work that asked last, and never starts work dropped while it waits', async () => {
    const gate = createGate(1);
    const order: string[] = [];
    const first = deferred<void>();
    const leaving = new AbortController();
    const runs = [
      gate.run(() => first.promise.then(() => order.push('a'))),
      gate.run(async () => order.push('b')),
      gate.run(async () => order.push('gone'), leaving.signal),
      gate.run(async () => order.push('c')),
    ];
    leaving.abort();
    expect(gate.queued()).toBe(2);
    first.resolve();
    const settled = await Promise.allSettled(runs);
    expect(order).toEqual(['a', 'c', 'b']);
    expect(settled[2]).toMatchObject({ status: 'rejected', reason: { name: 'AbortError' } });
  });

  it('lets started work run on when its signal aborts, and frees its place after', async () => {
    const gate = createGate(1);
    const running = deferred<string>();
    const leaving = new AbortController();
    const first = gate.run(() => running.promise, leaving.signal);
    const next = gate.run(async () => 'next');
    leaving.abort();
    running.resolve('first');
    expect(await first).toBe('first');
    expect(await next).toBe('next');
  });
});

describe('covers that leave sight before their turn', () => {
  /** Two loads that hold the gate, so that whatever is asked for next waits. */
  function gateHeld(reply: (typeof started extends () => infer T ? T : never)['reply']) {
    const held = [deferred<ArrayBuffer>(), deferred<ArrayBuffer>()];
    reply('vevidoz_album_art', ({ album }) => held[album]?.promise ?? png);
    return held;
  }

  it('never reach the unit, are not remembered, and are asked for when wanted again', async () => {
    const { helix, argsOf, reply } = started();
    const held = gateHeld(reply);
    const covers = [helix.albumCover(0, 'A'), helix.albumCover(1, 'B')];
    const row = new AbortController();
    const dropped = helix.albumCover(7, 'Gone', row.signal);
    const inSight = helix.albumCover(8, 'Here', new AbortController().signal);
    row.abort();
    await expect(dropped).rejects.toMatchObject({ name: 'AbortError' });
    held.forEach((answer) => answer.resolve(png));
    await Promise.all([...covers, inSight]);
    expect(argsOf('vevidoz_album_art')).toEqual([{ album: 0 }, { album: 1 }, { album: 8 }]);
    expect(await helix.albumCover(7, 'Gone')).toMatch(/^blob:/);
    expect(argsOf('vevidoz_album_art')).toHaveLength(4);
  });

  it('are kept while another row still shows the same album', async () => {
    const { helix, argsOf, reply } = started();
    const held = gateHeld(reply);
    const covers = [helix.albumCover(0, 'A'), helix.albumCover(1, 'B')];
    const [first, second] = [new AbortController(), new AbortController()];
    const shared = [first, second].map((row) => helix.albumCover(5, 'Twice', row.signal));
    first.abort();
    held.forEach((answer) => answer.resolve(png));
    await Promise.all(covers);
    const [left, stayed] = await Promise.all(shared);
    expect(stayed).toMatch(/^blob:/);
    expect(left).toBe(stayed);
    expect(argsOf('vevidoz_album_art')).toEqual([{ album: 0 }, { album: 1 }, { album: 5 }]);
  });

  it('are dropped once they leave sight, also when asked again after the cache let them go', async () => {
    const { helix, argsOf, reply } = started();
    const first = deferred<ArrayBuffer>();
    const held = new Map([
      [5, first],
      [900, deferred<ArrayBuffer>()],
      [901, deferred<ArrayBuffer>()],
    ]);
    reply('vevidoz_album_art', ({ album }) => held.get(album)?.promise ?? png);
    // Its load is sent, its row leaves sight, and another row joins the load under way.
    const leaving = new AbortController();
    const sent = helix.albumCover(5, 'Five', leaving.signal);
    await settle();
    leaving.abort();
    const joined = helix.albumCover(5, 'Five', new AbortController().signal);
    first.resolve(png);
    await Promise.all([sent, joined]);
    // Two hundred other albums push it out of the cache; it is asked for again behind a full gate.
    for (let album = 1000; album < 1200; album += 1) await helix.albumCover(album, 'Other');
    const gate = [helix.albumCover(900, 'A'), helix.albumCover(901, 'B')];
    const row = new AbortController();
    const again = helix.albumCover(5, 'Five', row.signal);
    row.abort();
    await expect(again).rejects.toMatchObject({ name: 'AbortError' });
    held.forEach((answer) => answer.resolve(png));
    await Promise.all(gate);
    expect(argsOf('vevidoz_album_art').filter(({ album }) => album === 5)).toHaveLength(1);
  });

  it('include web pictures, which wait at a gate of their own while what plays does not', async () => {
    const { helix, argsOf, reply } = started();
    const held = [0, 1, 2, 3].map(() => deferred<ArrayBuffer>());
    reply('web_image', ({ url }) => held[Number(url.at(-1))]?.promise ?? png);
    const logos = [0, 1, 2, 3].map((n) =>
      helix.webImage(`https://radio.example/${n}`, new AbortController().signal),
    );
    const row = new AbortController();
    const dropped = helix.webImage('https://radio.example/gone', row.signal);
    const playing = helix.webImage('https://radio.example/playing');
    row.abort();
    await expect(dropped).rejects.toMatchObject({ name: 'AbortError' });
    expect(await playing).toMatch(/^blob:/);
    held.forEach((answer) => answer.resolve(png));
    await Promise.all(logos);
    expect(argsOf('web_image').map(({ url }) => url)).not.toContain('https://radio.example/gone');
  });
});

describe('the picture of what is playing', () => {
  const playing = (changes: Parameters<typeof connectedTo>[1]) => connectedTo('a', changes);

  it("takes the web's picture over the unit's, and its tint", async () => {
    const { helix, argsOf, reply } = started({
      snapshot: playing({ artWeb: 'https://art.example/a.jpg', artPath: '/art/1.jpg' }),
    });
    reply('web_image', () => png);
    await settle();
    expect(helix.artUrl.value).toMatch(/^blob:/);
    expect(helix.artTint.value).toBe('hsl(30 45% 60%)');
    expect(argsOf('helix_art')).toEqual([]);
  });

  it("tries no unit picture when the web's fails, and says nothing", async () => {
    const { helix, argsOf } = started({
      snapshot: playing({ artWeb: 'https://art.example/a.jpg', artPath: '/art/1.jpg' }),
      before: (shell) =>
        shell.reply('web_image', () => Promise.reject({ code: 'invalid', message: 'No.' })),
    });
    await settle();
    expect([helix.artUrl.value, helix.artTint.value, helix.notice.value]).toEqual([
      null,
      null,
      null,
    ]);
    expect(argsOf('helix_art')).toEqual([]);
  });

  it("asks for the unit's picture again when the album changes under the same path", async () => {
    const { emit, argsOf } = started({
      snapshot: playing({ artPath: '/art/now.jpg', album: 'One' }),
      before: (shell) => shell.reply('helix_art', () => png),
    });
    await settle();
    emit('helix:state', playing({ artPath: '/art/now.jpg', album: 'One', position: 5 }));
    await settle();
    emit('helix:state', playing({ artPath: '/art/now.jpg', album: 'Two' }));
    await settle();
    expect(argsOf('helix_art')).toHaveLength(2);
  });

  it('asks another unit for its own picture under the same path and album', async () => {
    const { helix, emit, argsOf } = started({
      snapshot: playing({ artPath: '/art/now.jpg', album: 'One' }),
      before: (shell) => shell.reply('helix_art', () => png),
    });
    await settle();
    const first = helix.artUrl.value;
    emit('helix:state', connectedTo('b', { artPath: '/art/now.jpg', album: 'One' }));
    await settle();
    expect(argsOf('helix_art')).toHaveLength(2);
    expect(helix.artUrl.value).not.toBe(first);
  });

  it('keeps a slow picture of the last track off the cover', async () => {
    const slow = deferred<ArrayBuffer>();
    const { helix, emit } = started({
      snapshot: playing({ artPath: '/art/now.jpg', track: 'Last' }),
      before: (shell) =>
        shell.reply('helix_art', () => (helix.status.value?.track === 'Last' ? slow.promise : png)),
    });
    await settle();
    emit('helix:state', playing({ artPath: '/art/now.jpg', track: 'Current' }));
    await settle();
    const current = helix.artUrl.value;
    expect(current).toMatch(/^blob:/);
    slow.resolve(png);
    await settle();
    expect(helix.artUrl.value).toBe(current);
  });

  it('revokes the last unit picture 2 s after it was replaced', async () => {
    const revoked = vi.spyOn(URL, 'revokeObjectURL');
    const { helix, emit } = started({
      snapshot: playing({ artPath: '/art/1.jpg' }),
      before: (shell) => shell.reply('helix_art', () => png),
    });
    await settle();
    const first = helix.artUrl.value;
    emit('helix:state', playing({}));
    await settle();
    expect(helix.artUrl.value).toBeNull();
    await vi.advanceTimersByTimeAsync(1999);
    expect(revoked).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(revoked).toHaveBeenCalledExactlyOnceWith(first);
  });
});

describe('tintOf', () => {
  it.each([
    ['a grey', [128, 128, 128], 'hsl(0 45% 60%)'],
    ['a strong red', [255, 0, 0], 'hsl(0 100% 60%)'],
    ['a blue', [20, 40, 220], 'hsl(234 78% 60%)'],
    ['a pale green', [100, 140, 110], 'hsl(135 45% 60%)'],
    ['a purple near red', [200, 0, 40], 'hsl(348 78% 60%)'],
  ])('gives %s its hue', (_, [red = 0, green = 0, blue = 0], tint) => {
    expect(tintOf(red, green, blue)).toBe(tint);
  });
});
