import { eventually } from './desktop.ts';
import type { Run } from './program.ts';

export interface Shell {
  invoke(name: string, args?: unknown): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): () => void;
}
declare global {
  interface Window {
    corvaniShell: Shell;
    /** The payloads of "helix:state" since `recordStates`, in the order in which they came. */
    states?: Snapshot[];
    /** The calls that `begin` started, by name. */
    calls?: Record<string, Promise<Settled>>;
  }
}

/** What a promise of the page came to, as something that crosses back into the test. */
export type Settled = { resolved: unknown } | { rejected: unknown };

/** The session's state as the page receives it; only what the tests look at. */
export interface Snapshot {
  phase: string;
  device: { host: string; port: number } | null;
  status: { playing: boolean; track: string | null; artist: string | null } | null;
  scan: { scanned: number; total: number; networks: string[] } | null;
  hint: string | null;
  retryAt: number | null;
}

export async function invoke(run: Run, name: string, args?: unknown): Promise<Settled> {
  const page = await run.page();
  return page.evaluate(
    (name, args) =>
      window.corvaniShell.invoke(name, args).then(
        (resolved) => ({ resolved }),
        (rejected: unknown) => ({ rejected }),
      ),
    name,
    args,
  );
}

/** Starts noting every "helix:state" that reaches the page. */
export async function recordStates(run: Run): Promise<void> {
  const page = await run.page();
  await page.evaluate(() => {
    const states: Snapshot[] = [];
    window.states = states;
    window.corvaniShell.listen('helix:state', (payload) => states.push(payload as Snapshot));
  });
}

export async function recordedStates(run: Run): Promise<Snapshot[]> {
  return (await run.page()).evaluate(() => window.states ?? []);
}

/** The session's state now, as the page asks for it at start. */
export async function snapshot(run: Run): Promise<Snapshot> {
  const settled = await invoke(run, 'helix_snapshot');
  if (!('resolved' in settled)) throw new Error(`No snapshot: ${JSON.stringify(settled)}`);
  return settled.resolved as Snapshot;
}

/** Starts a call that will not be answered at once, such as one that waits for a dialog. */
export async function begin(run: Run, name: string, args?: unknown): Promise<void> {
  const page = await run.page();
  await page.evaluate(
    (name, args) => {
      window.calls ??= {};
      window.calls[name] = window.corvaniShell.invoke(name, args).then(
        (resolved) => ({ resolved }),
        (rejected: unknown) => ({ rejected }),
      );
    },
    name,
    args,
  );
}

/** What the call that `begin` started came to, once it has. */
export async function settled(run: Run, name: string): Promise<Settled> {
  const page = await run.page();
  return page.evaluate(async (name) => {
    const call = window.calls?.[name];
    if (!call) throw new Error(`${name} was not begun`);
    return call;
  }, name);
}

/** Stores the preferences as the page keeps them, and loads the page again to take them up. */
export async function preferring(run: Run, prefs: object): Promise<void> {
  const page = await run.page();
  await page.evaluate((stored) => {
    localStorage.setItem('helix-prefs', stored);
    location.reload();
  }, JSON.stringify(prefs));
  // Calls reach the core in order, so once this one is answered those of the start have been.
  await eventually(async () => 'resolved' in (await invoke(run, 'helix_snapshot')), 'the page');
}
