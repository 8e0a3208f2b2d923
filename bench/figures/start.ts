import { sleep } from '../../tests/window/desktop.ts';
import { Run, User } from '../../tests/window/program.ts';
import { SimulatedUnit } from '../../tests/window/unit.ts';
import { median, proportionalMemory } from '../processes.ts';
import { type Figure, megabytes, seconds } from '../table.ts';
import { connected, pidOf, playCard, rememberUnit, settleMs, startToConnected } from '../window.ts';
import type { Floor } from './floor.ts';

/** Starts of the program on a user's computer that remembers the unit, from launch to connected. */
export async function connectedStarts(user: User, runs: number): Promise<number[]> {
  const starts: number[] = [];
  for (let round = 0; round < runs; round += 1) {
    const launched = Date.now();
    const run = Run.start(user);
    try {
      const ms = await startToConnected(run, launched);
      if (ms === null) throw new Error('The connected view came before the page could be reached.');
      starts.push(ms);
    } finally {
      await run.stop();
    }
  }
  return starts;
}

export async function start(floor: Floor): Promise<Figure[]> {
  const unit = await SimulatedUnit.start('helix');
  try {
    const user = new User();
    rememberUnit(user, unit);
    // The first start makes the engine's profile, which a returning user already has.
    await connectedStarts(user, 1);
    const measured = median(await connectedStarts(user, 3));
    const limit = 1.3 * floor.startMs;
    return [
      {
        name: 'start to the connected view',
        measured: seconds(measured),
        floor: seconds(floor.startMs),
        limit: seconds(limit),
        passes: measured <= limit,
      },
    ];
  } finally {
    await unit.stop();
  }
}

export async function memory(floor: Floor): Promise<Figure[]> {
  const unit = await SimulatedUnit.start('helix', [], { clockRuns: true });
  const user = new User();
  rememberUnit(user, unit);
  const run = Run.start(user);
  try {
    await connected(run);
    await playCard(run);
    await sleep(settleMs);
    const measured = proportionalMemory(pidOf(run));
    const limit = 1.25 * floor.memory;
    return [
      {
        name: 'memory, connected and playing',
        measured: megabytes(measured),
        floor: megabytes(floor.memory),
        limit: megabytes(limit),
        passes: measured <= limit,
      },
    ];
  } finally {
    await run.stop();
    await unit.stop();
  }
}
