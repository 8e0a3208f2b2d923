import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred } from './testShell';
import { createPictureCache } from './pictureCache';

const picture = () => new Blob(['x']);

describe('createPictureCache', () => {
  afterEach(() => vi.restoreAllMocks());

  it('drops and revokes the oldest entry once it holds more than its limit', async () => {
    const revoked = vi.spyOn(URL, 'revokeObjectURL');
    const cache = createPictureCache({ limit: 3, keepFailures: false });
    const first = await cache.get('a', async () => picture());
    for (const key of ['b', 'c']) await cache.get(key, async () => picture());
    // Reading an entry does not keep it longer.
    await cache.get('a', async () => picture());
    expect(revoked).not.toHaveBeenCalled();
    await cache.get('d', async () => picture());
    expect(revoked).toHaveBeenCalledExactlyOnceWith(first);
    const load = vi.fn(async () => picture());
    await cache.get('a', load);
    expect(load).toHaveBeenCalledOnce();
  });

  it('shares a load under way', async () => {
    const cache = createPictureCache({ keepFailures: false });
    const pending = deferred<Blob>();
    const load = vi.fn(() => pending.promise);
    const asked = [cache.get('a', load), cache.get('a', load)];
    pending.resolve(picture());
    const [one, two] = await Promise.all(asked);
    expect(one).toMatch(/^blob:/);
    expect(two).toBe(one);
    expect(load).toHaveBeenCalledOnce();
  });

  it('tries a failed load again, or remembers it as no picture', async () => {
    const failing = () => Promise.reject(new Error('no picture'));
    const forgetting = createPictureCache({ keepFailures: false });
    await expect(forgetting.get('a', failing)).rejects.toThrow('no picture');
    expect(await forgetting.get('a', async () => picture())).toMatch(/^blob:/);

    const remembering = createPictureCache({ keepFailures: true });
    expect(await remembering.get('a', failing)).toBeNull();
    const load = vi.fn(async () => picture());
    expect(await remembering.get('a', load)).toBeNull();
    expect(load).not.toHaveBeenCalled();
  });

  it('lets nothing that was loading before a clear into the cache', async () => {
    const revoked = vi.spyOn(URL, 'revokeObjectURL');
    const cache = createPictureCache({ keepFailures: true });
    const pending = deferred<Blob>();
    const late = cache.get('a', () => pending.promise);
    cache.clear();
    pending.resolve(picture());
    expect(await late).toBeNull();
    expect(revoked).toHaveBeenCalledOnce();
    const load = vi.fn(async () => picture());
    await cache.get('a', load);
    expect(load).toHaveBeenCalledOnce();
  });
});
