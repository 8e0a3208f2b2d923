import { beforeEach, describe, expect, it, vi } from 'vitest';
import { defineComponent, h, reactive, type VNode } from 'vue';
import { connectedTo } from '@/bridge/testRecords';
import { deferred } from '@/bridge/testShell';
import { settle } from '@/store/testStore';
import { viewTests } from '../testView';
import AlbumCover from './AlbumCover.vue';
import FolderCover from './FolderCover.vue';
import WebImage from './WebImage.vue';

const mount = viewTests();
const png = new Uint8Array([0x89, 0x50, 1]).buffer;

/** Stands in for the engine's observer: the test says when the observed elements come in sight. */
class SightObserver {
  static made: SightObserver[] = [];
  readonly targets = new Set<Element>();
  constructor(
    readonly callback: IntersectionObserverCallback,
    readonly options: IntersectionObserverInit = {},
  ) {
    SightObserver.made.push(this);
  }
  observe(target: Element) {
    this.targets.add(target);
  }
  unobserve(target: Element) {
    this.targets.delete(target);
  }
  disconnect() {
    this.targets.clear();
  }
  takeRecords() {
    return [];
  }
}

async function comeIntoSight(isIntersecting = true) {
  for (const observer of SightObserver.made) {
    const entries = [...observer.targets].map((target) => ({ target, isIntersecting }));
    if (entries.length > 0) {
      observer.callback(entries as IntersectionObserverEntry[], observer as never);
    }
  }
  await settle();
}

beforeEach(() => {
  SightObserver.made = [];
  vi.stubGlobal('IntersectionObserver', SightObserver);
});

/** Picture components with the caller's fallback, inside a list that scrolls. */
function inList(component: object, props: Record<string, unknown>): object;
function inList(rows: () => VNode[]): object;
function inList(what: object | (() => VNode[]), props: Record<string, unknown> = {}) {
  const rows =
    typeof what === 'function'
      ? (what as () => VNode[])
      : () => [h(what, props, { default: () => h('i', { class: 'fallback' }) })];
  return defineComponent({
    render: () => h('div', { class: 'list', style: { overflowY: 'auto' } }, rows()),
  });
}

describe('a web picture', () => {
  it("is asked for once in sight, and never shows an earlier address's late answer", async () => {
    const props = reactive({ src: 'https://radio.example/one.png', onError: vi.fn() });
    const { host, argsOf, reply } = await mount(inList(WebImage, props), {});
    const answers: Record<string, ReturnType<typeof deferred<ArrayBuffer>>> = {
      'https://radio.example/one.png': deferred(),
      'https://radio.example/two.png': deferred(),
    };
    reply('web_image', ({ url }) => answers[url]?.promise ?? png);
    await settle();
    expect(argsOf('web_image')).toEqual([]);
    expect(SightObserver.made[0]?.options).toMatchObject({
      rootMargin: '100px',
      root: host.querySelector('.list'),
    });

    await comeIntoSight();
    props.src = 'https://radio.example/two.png';
    await settle();
    answers['https://radio.example/one.png']?.resolve(png);
    await settle();
    expect(host.querySelector('img')).toBeNull();
    answers['https://radio.example/two.png']?.resolve(png);
    await settle();
    expect(host.querySelector('img')?.getAttribute('src')).toMatch(/^blob:/);
    expect(argsOf('web_image').map(({ url }) => url)).toEqual([
      'https://radio.example/one.png',
      'https://radio.example/two.png',
    ]);
    expect(props.onError).not.toHaveBeenCalled();
  });

  it('says so when none came or it cannot be shown', async () => {
    const props = reactive({ src: 'https://radio.example/gone.png', onError: vi.fn() });
    const { host, reply, helix } = await mount(inList(WebImage, props), {});
    reply('web_image', ({ url }) =>
      url.endsWith('gone.png')
        ? Promise.reject({ code: 'invalid', message: 'The picture couldn’t be loaded.' })
        : png,
    );
    await comeIntoSight();
    expect(props.onError).toHaveBeenCalledTimes(1);
    props.src = 'https://radio.example/broken.png';
    await settle();
    host.querySelector('img')?.dispatchEvent(new Event('error'));
    expect(props.onError).toHaveBeenCalledTimes(2);
    expect(helix.notice.value).toBeNull();
  });
});

describe('an album cover', () => {
  it('keeps the fallback until a cover comes, and says what each load found', async () => {
    const props = reactive({ album: 1000001, name: 'Harbour Songs', onFound: vi.fn() });
    const { host, reply } = await mount(
      inList(AlbumCover, props),
      {},
      {
        snapshot: connectedTo('b', { family: 'bSeries' }),
      },
    );
    reply('vevidoz_album_art', ({ album }) => (album === 1000001 ? png : new ArrayBuffer(0)));
    expect(host.querySelector('.fallback')).not.toBeNull();
    await comeIntoSight();
    expect(host.querySelector('.fallback')).toBeNull();
    expect(props.onFound).toHaveBeenLastCalledWith(expect.stringMatching(/^blob:/));
    props.album = 1000002;
    await settle();
    expect(host.querySelector('.fallback')).not.toBeNull();
    expect(props.onFound).toHaveBeenLastCalledWith(null);
  });
});

describe('covers of rows that flash past', () => {
  /**
   * Album covers in a list, each shown while `shown` holds its album, behind two slow loads. Rows
   * keyed by place keep their covers and hand them the album that comes to their place.
   */
  async function behindSlowCovers(keyedBy: 'album' | 'place' = 'album') {
    const shown = reactive({ albums: [3, 4] });
    const list = inList(() =>
      shown.albums.map((album, place) =>
        h(
          AlbumCover,
          { key: keyedBy === 'album' ? album : place, album, name: `Album ${album}` },
          () => h('i'),
        ),
      ),
    );
    const mounted = await mount(list, {}, { snapshot: connectedTo('b', { family: 'bSeries' }) });
    const slow = [deferred<ArrayBuffer>(), deferred<ArrayBuffer>()];
    mounted.reply('vevidoz_album_art', ({ album }) => slow[album]?.promise ?? png);
    const ahead = [mounted.helix.albumCover(0, 'A'), mounted.helix.albumCover(1, 'B')];
    const release = async () => {
      slow.forEach((answer) => answer.resolve(png));
      await Promise.all(ahead);
      await settle();
    };
    return { ...mounted, shown, release };
  }
  const asked = (argsOf: (name: 'vevidoz_album_art') => { album: number }[]) =>
    argsOf('vevidoz_album_art').map(({ album }) => album);

  it('are not asked of the unit once the rows have gone, nor once they left sight', async () => {
    const { host, argsOf, shown, release } = await behindSlowCovers();
    await comeIntoSight();
    shown.albums = [4];
    await settle();
    await comeIntoSight(false);
    await release();
    expect(asked(argsOf)).toEqual([0, 1]);
    await comeIntoSight();
    expect(asked(argsOf)).toEqual([0, 1, 4]);
    expect(host.querySelectorAll('img')).toHaveLength(1);
  });

  it('are dropped unsent for the albums that a row was handed and then passed on', async () => {
    const { host, argsOf, shown, release } = await behindSlowCovers('place');
    await comeIntoSight();
    shown.albums = [5, 6];
    await settle();
    shown.albums = [7, 8];
    await settle();
    await release();
    expect(asked(argsOf)).toEqual([0, 1, 8, 7]);
    expect(host.querySelectorAll('img')).toHaveLength(2);
  });

  it('come in the order that the rows came, the last first', async () => {
    const { argsOf, shown, release } = await behindSlowCovers();
    await comeIntoSight();
    shown.albums = [3, 4, 5];
    await settle();
    await comeIntoSight();
    await release();
    expect(asked(argsOf)).toEqual([0, 1, 5, 4, 3]);
  });
});

describe('a folder cover', () => {
  it('shows the folder’s picture once in sight, and keeps the first folder it was given', async () => {
    const props = reactive({ path: '/sdcard/Salt Roads' });
    const { host, reply, argsOf } = await mount(inList(FolderCover, props), {});
    reply('helix_art', ({ path }) => (path.endsWith('cover.jpg') ? png : new ArrayBuffer(0)));
    await comeIntoSight();
    expect(host.querySelector('img')?.getAttribute('src')).toMatch(/^blob:/);
    props.path = '/sdcard/Other';
    await settle();
    expect(argsOf('helix_art').map(({ path }) => path)).toEqual([
      '/sdcard/Salt%20Roads/art.jpg',
      '/sdcard/Salt%20Roads/cover.jpg',
    ]);
  });
});
