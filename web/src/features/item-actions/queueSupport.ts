import type { Ref } from 'vue';

// Only a B3 keeps a play queue, and its greeting names the model. Each unit is asked once for the
// page's life; a greeting that fails counts as no queue, as any other answer would.
const answers = new Map<string, boolean>();
const asking = new Map<string, Promise<boolean>>();

function greetsAsB3(greeting: string | null): boolean {
  return greeting !== null && /\bB3\b/.test(greeting);
}

/** What is known of the unit at `host`: false until its greeting has been read. */
export function knownToQueue(host: string | null): boolean {
  return host !== null && answers.get(host) === true;
}

/** Whether the unit at `host` takes a queue, asking its greeting only the first time. */
export function learnQueueSupport(
  host: string | null,
  hello: () => Promise<string | null>,
): Promise<boolean> {
  if (host === null) return Promise.resolve(false);
  const known = answers.get(host);
  if (known !== undefined) return Promise.resolve(known);
  let pending = asking.get(host);
  if (!pending) {
    pending = hello().then(greetsAsB3, () => false);
    asking.set(host, pending);
    void pending.then((answer) => {
      answers.set(host, answer);
      asking.delete(host);
    });
  }
  return pending;
}

/** Reads the greeting of the connected unit ahead, so that its first item menu opens whole. */
export function learnQueueSupportAhead({
  snapshot,
  hello,
}: {
  snapshot: Readonly<Ref<{ device: { host: string } | null }>>;
  hello: () => Promise<string | null>;
}): void {
  void learnQueueSupport(snapshot.value.device?.host ?? null, hello);
}
