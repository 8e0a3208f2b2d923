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
