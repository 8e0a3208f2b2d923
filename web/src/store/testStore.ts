import { afterEach, beforeEach, vi } from 'vitest';
import { effectScope } from 'vue';
import type { SessionSnapshot } from '@/bridge/records';
import { createTestShell, type TestShell } from '@/bridge/testShell';
import { firstSnapshot } from './session';
import { createHelix, type HelixOptions } from './useHelix';

interface TestOptions extends HelixOptions {
  /** What `helix_snapshot` answers. */
  snapshot?: SessionSnapshot;
  /** Called before the store starts, to set the shell's answers. */
  before?: (shell: TestShell) => void;
  start?: boolean;
}

/**
 * A store of its own for one test, on a test shell. `stop` ends its watchers. Pictures take a
 * fixed tint, since the test page cannot decode them.
 */
export function storeForTest({ snapshot, before, start = true, ...options }: TestOptions = {}) {
  const shell = createTestShell();
  shell.reply('helix_snapshot', () => snapshot ?? firstSnapshot());
  before?.(shell);
  const scope = effectScope();
  const helix = scope.run(() =>
    createHelix({
      findShell: () => shell.shell,
      pictureTint: async () => 'hsl(30 45% 60%)',
      ...options,
    }),
  );
  if (!helix) throw new Error('The store was not made.');
  if (start) helix.start();
  return { helix, ...shell, stop: () => scope.stop() };
}

/** Lets every answer and watcher that is due run, under fake timers. */
export const settle = () => vi.advanceTimersByTimeAsync(0);

/**
 * Fake timers for every test of the file, and a `started` that makes a store whose watchers end,
 * and whose storage is emptied, when the test does.
 */
export function storeTests() {
  const stops: (() => void)[] = [];
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    for (const stop of stops.splice(0)) stop();
    localStorage.clear();
    vi.useRealTimers();
  });
  return (...args: Parameters<typeof storeForTest>) => {
    const test = storeForTest(...args);
    stops.push(test.stop);
    return test;
  };
}
