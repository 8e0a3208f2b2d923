import { closeWindow, eventually, sleep, windowsNamed } from '../../tests/window/desktop.ts';
import { Run, User } from '../../tests/window/program.ts';
import { SimulatedUnit } from '../../tests/window/unit.ts';
import { processorShare } from '../processes.ts';
import type { Figure } from '../table.ts';
import { connected, pidOf, playCard, rememberUnit } from '../window.ts';

const windowMs = 30_000;
const limit = 1; // Per cent of one core.

/** Hidden in the tray while the unit plays: what the program costs a computer that is not using it. */
export async function tray(): Promise<Figure[]> {
  const unit = await SimulatedUnit.start('helix', [], { clockRuns: true });
  const user = new User();
  rememberUnit(user, unit);
  const run = Run.start(user);
  try {
    await connected(run);
    await playCard(run);
    await closeWindow('Corvani');
    await eventually(
      async () => (await windowsNamed('Corvani')).length === 0,
      'the window to hide',
    );
    // The notice by the tray that says where the window went has gone by then.
    await sleep(10_000);
    const share = await processorShare(pidOf(run), windowMs);
    return [
      {
        name: 'processor, hidden in the tray while the unit plays',
        measured: `${share.toFixed(2)} %`,
        floor: '',
        limit: `${limit} % of one core`,
        passes: share <= limit,
        note: `over ${windowMs / 1000} s, all of the program's processes`,
      },
    ];
  } finally {
    await run.stop();
    await unit.stop();
  }
}
