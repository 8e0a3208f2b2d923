/** What a load that was called off before it was sent rejects with. */
export function droppedLoad(): DOMException {
  return new DOMException('The picture is no longer wanted.', 'AbortError');
}

export function isDroppedLoad(failure: unknown): boolean {
  return failure instanceof DOMException && failure.name === 'AbortError';
}

export interface PictureCacheOptions {
  /** Entries held at most; the one inserted first goes. None for no limit. */
  limit?: number;
  /** Remembers a failed load as having no picture, instead of trying again next time. */
  keepFailures: boolean;
}

/** Page-local addresses of pictures, each loaded once. The cache revokes what it drops. */
export interface PictureCache {
  /**
   * The address of the picture under `key`; a load under way for it is shared. A load that was
   * dropped before it was sent is not remembered, whatever `keepFailures` says: the picture was
   * never asked for.
   */
  get(key: string, load: () => Promise<Blob | null>): Promise<string | null>;
  /** Whether the picture under `key` is held, so that `get` gives it at once. */
  has(key: string): boolean;
  /** Drops and revokes everything; loads under way come to nothing. */
  clear(): void;
}

export function createPictureCache({ limit, keepFailures }: PictureCacheOptions): PictureCache {
  // A Map keeps the order of insertion, and reading does not change it.
  const held = new Map<string, string | null>();
  const loading = new Map<string, Promise<string | null>>();
  let generation = 0;

  function insert(key: string, address: string | null) {
    held.set(key, address);
    for (const [oldest, dropped] of held) {
      if (limit === undefined || held.size <= limit) break;
      held.delete(oldest);
      if (dropped) URL.revokeObjectURL(dropped);
    }
  }

  async function fetchInto(key: string, load: () => Promise<Blob | null>) {
    const startedIn = generation;
    let address: string | null = null;
    try {
      const picture = await load();
      address = picture && URL.createObjectURL(picture);
    } catch (failure) {
      if (!keepFailures || isDroppedLoad(failure)) throw failure;
    }
    if (startedIn !== generation) {
      if (address) URL.revokeObjectURL(address);
      return null;
    }
    insert(key, address);
    return address;
  }

  return {
    get(key, load) {
      if (held.has(key)) return Promise.resolve(held.get(key) ?? null);
      const pending = loading.get(key);
      if (pending) return pending;
      const started = fetchInto(key, load).finally(() => {
        if (loading.get(key) === started) loading.delete(key);
      });
      loading.set(key, started);
      return started;
    },
    has: (key) => held.has(key),
    clear() {
      generation += 1;
      loading.clear();
      for (const address of held.values()) if (address) URL.revokeObjectURL(address);
      held.clear();
    },
  };
}
