import { droppedLoad } from '@/bridge/pictureCache';

interface Waiting {
  start: () => void;
  drop: () => void;
}

/**
 * Lets at most `width` pieces of work run at once. The others wait, and the one that asked last
 * goes first: in a list that scrolls, the rows that came last are the ones in sight. Work whose
 * `wanted` signal aborts while it waits is dropped and never starts; once started it runs on.
 */
export function createGate(width: number) {
  let running = 0;
  const waiting: Waiting[] = [];

  function leave() {
    // The place passes straight to the next in line, so that none can jump the queue.
    const next = waiting.pop();
    if (next) next.start();
    else running -= 1;
  }

  async function run<T>(work: () => Promise<T>, wanted?: AbortSignal): Promise<T> {
    if (wanted?.aborted) throw droppedLoad();
    if (running >= width) {
      await new Promise<void>((start, drop) => {
        const place: Waiting = {
          start: () => {
            wanted?.removeEventListener('abort', place.drop);
            start();
          },
          drop: () => {
            const at = waiting.indexOf(place);
            if (at >= 0) waiting.splice(at, 1);
            drop(droppedLoad());
          },
        };
        wanted?.addEventListener('abort', place.drop, { once: true });
        waiting.push(place);
      });
    } else {
      running += 1;
    }
    try {
      return await work();
    } finally {
      leave();
    }
  }

  /** How many wait for their turn. */
  const queued = () => waiting.length;

  return { run, queued };
}

/** A share in the signal of a picture, which its asker hands back once its answer came. */
export interface Want {
  signal: AbortSignal;
  release: () => void;
}

/**
 * One signal per picture, shared by everyone who asks for it: it aborts once each of them has let
 * go, so that a cover that two rows show is dropped only when neither shows it. An asker whose
 * answer came releases its share, so that it holds no later load of the same picture, which a
 * cache that dropped the picture may have to ask for again.
 */
export function createWants() {
  const wants = new Map<string, { controller: AbortController; holders: number }>();

  function want(key: string, wanted?: AbortSignal): Want {
    if (wanted?.aborted) return { signal: AbortSignal.abort(droppedLoad()), release: () => {} };
    let entry = wants.get(key);
    if (!entry || entry.controller.signal.aborted) {
      entry = { controller: new AbortController(), holders: 0 };
      wants.set(key, entry);
    }
    const held = entry;
    // Who asks without a signal wants the picture whatever happens.
    if (!wanted) {
      held.holders = Infinity;
      return { signal: held.controller.signal, release: () => {} };
    }
    held.holders += 1;
    const letGo = (answered: boolean) => {
      wanted.removeEventListener('abort', onAbort);
      held.holders -= 1;
      if (held.holders > 0) return;
      if (!answered) held.controller.abort(droppedLoad());
      if (wants.get(key) === held) wants.delete(key);
    };
    const onAbort = () => letGo(false);
    wanted.addEventListener('abort', onAbort, { once: true });
    let released = false;
    return {
      signal: held.controller.signal,
      release: () => {
        if (released || wanted.aborted) return;
        released = true;
        letGo(true);
      },
    };
  }

  /** The load that `signal` belonged to has ended: whoever asks next starts afresh. */
  function done(key: string, signal: AbortSignal) {
    if (wants.get(key)?.controller.signal === signal) wants.delete(key);
  }

  return { want, done };
}
