import { sleep } from '../../tests/window/desktop.ts';
import { Run, User } from '../../tests/window/program.ts';
import { median, proportionalMemory } from '../processes.ts';
import { floorProgram, floorStart, pidOf, settleMs } from '../window.ts';

/** A bare web view with an empty page: what any window of this engine costs. */
export interface Floor {
  startMs: number;
  memory: number;
}

export async function measureFloor(runs = 3): Promise<Floor> {
  const user = new User();
  const starts: number[] = [];
  const memories: number[] = [];
  for (let round = 0; round < runs; round += 1) {
    const launched = Date.now();
    const run = Run.start(user, {}, floorProgram);
    try {
      starts.push(await floorStart(run, launched));
      await sleep(settleMs);
      memories.push(proportionalMemory(pidOf(run)));
    } finally {
      await run.stop();
    }
  }
  return { startMs: median(starts), memory: median(memories) };
}

/**
 * A floor window that runs beside a figure's program, so that the two are read at the same moment.
 * Proportional memory splits each shared page among all the processes that map it, and on a shared
 * machine other windows of the same engine come and go: a floor read a minute before the program
 * may have shared its libraries with twice as many processes, or with none.
 */
export async function floorBeside(): Promise<{ memory: () => number; stop: () => Promise<void> }> {
  const launched = Date.now();
  const run = Run.start(new User(), {}, floorProgram);
  try {
    await floorStart(run, launched);
  } catch (failure) {
    await run.stop();
    throw failure;
  }
  return { memory: () => proportionalMemory(pidOf(run)), stop: () => run.stop() };
}
