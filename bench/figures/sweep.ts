import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { eventually } from '../../tests/window/desktop.ts';
import { Run, User } from '../../tests/window/program.ts';
import { type Figure, seconds } from '../table.ts';
import { call } from '../window.ts';

const run$ = promisify(execFile);
const planProgram = join(process.cwd(), 'build', 'release', 'bench', 'corvani-bench-sweep-plan');
// A network of the benchmark's own namespace, on a link to nothing: no address on it answers.
const link = 'corvani-silent';
const farEnd = 'corvani-void';
const ownAddress = '10.77.9.1';
const share = 1.1;

interface SweepPlan {
  nearby: string[];
  connectMs: number;
  inFlight: number;
}

interface Progress {
  at: number;
  scanned: number;
  total: number;
}

/** The first pass of a search of a /24 where nothing answers, against what its time-outs allow. */
export async function sweep(): Promise<Figure[]> {
  if (process.env.CORVANI_ISOLATED !== '1') throw new Error('The sweep runs only in a namespace.');
  await run$('ip', ['link', 'add', link, 'type', 'veth', 'peer', 'name', farEnd]);
  try {
    await run$('ip', ['address', 'add', `${ownAddress}/24`, 'dev', link]);
    await run$('ip', ['link', 'set', link, 'up']);
    await run$('ip', ['link', 'set', farEnd, 'up']);
    const plan = JSON.parse((await run$(planProgram)).stdout) as SweepPlan;
    // The machine's own address refuses at once; every other one holds its place to the time-out.
    const silent = plan.nearby.filter((address) => address !== ownAddress).length;
    const dictated = Math.ceil(silent / plan.inFlight) * plan.connectMs;
    const limit = share * dictated;
    const run = Run.start(new User());
    try {
      const page = await run.page();
      await page.evaluate(() => {
        const seen: Progress[] = [];
        Object.assign(window, { progress: seen });
        window.corvaniShell.listen('helix:state', (payload) => {
          const scan = (payload as { scan: { scanned: number; total: number } | null }).scan;
          seen.push({
            at: performance.now(),
            scanned: scan?.scanned ?? -1,
            total: scan?.total ?? -1,
          });
        });
      });
      // A search from its beginning, now that the page hears all of it.
      const asked = await page.evaluate(() => performance.now());
      await call(run, 'helix_rescan');
      const pass = await eventually(async () => {
        const seen = await page.evaluate(
          () => (window as unknown as { progress: Progress[] }).progress,
        );
        const begun = seen.findIndex((step) => step.at > asked && step.scanned === 0);
        const ended = seen.findIndex(
          (step, at) =>
            at > begun && step.total === seen[begun]?.total && step.scanned === step.total,
        );
        return begun >= 0 && ended >= 0 && { begun: seen[begun], ended: seen[ended] };
      }, 'the first pass to end');
      const ms = (pass.ended?.at ?? 0) - (pass.begun?.at ?? 0);
      return [
        {
          name: `sweeping a silent /24, first pass`,
          measured: seconds(ms),
          floor: `${seconds(dictated)} by its time-outs`,
          limit: seconds(limit),
          passes: pass.begun?.total === plan.nearby.length && ms <= limit,
          note:
            `${plan.nearby.length} addresses, ${plan.inFlight} at a time, ` +
            `${plan.connectMs} ms to connect`,
        },
      ];
    } finally {
      await run.stop();
    }
  } finally {
    await run$('ip', ['link', 'delete', link]);
  }
}
