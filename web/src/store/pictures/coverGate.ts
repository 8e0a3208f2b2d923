/** Lets at most `width` pieces of work run at once; the others wait their turn, first come first. */
export function createGate(width: number) {
  let running = 0;
  const waiting: (() => void)[] = [];

  async function run<T>(work: () => Promise<T>): Promise<T> {
    if (running >= width) await new Promise<void>((turn) => waiting.push(turn));
    else running += 1;
    try {
      return await work();
    } finally {
      // The place passes straight to the next in line, so that none can jump the queue.
      const next = waiting.shift();
      if (next) next();
      else running -= 1;
    }
  }

  return { run };
}
