import { createWriteStream, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { Run, User } from '../../tests/window/program.ts';
import { SimulatedUnit } from '../../tests/window/unit.ts';
import { median } from '../processes.ts';
import { type Figure, milliseconds, seconds } from '../table.ts';
import { connected, rememberUnit } from '../window.ts';
import { connectedStarts } from './start.ts';

const calls = 20;
const mebibytes = 1024 * 1024;

/**
 * A listening history of that many plays, one a few minutes after the other, as years make it,
 * and then as many zero bytes as a power cut can leave at its end.
 */
async function writeHistory(user: User, lines: number, zeros: number): Promise<void> {
  mkdirSync(user.configuration, { recursive: true });
  const file = createWriteStream(join(user.configuration, 'listening-log.jsonl'));
  const first = Date.UTC(2020, 0, 1);
  for (let line = 0; line < lines; line += 1) {
    const play = {
      at: first + line * 240_000,
      track: `Track ${line % 977} of the Harbour Rooms`,
      artist: `Wenna Calloway &amp; the ${line % 31} Gulls`,
      album: `Salt Roads ${line % 89}`,
      source: 'sdcard',
    };
    if (!file.write(`${JSON.stringify(play)}\n`)) {
      await new Promise<void>((done) => file.once('drain', () => done()));
    }
  }
  const block = Buffer.alloc(mebibytes);
  for (let written = 0; written < zeros; written += block.length) {
    if (!file.write(block.subarray(0, Math.min(block.length, zeros - written)))) {
      await new Promise<void>((done) => file.once('drain', () => done()));
    }
  }
  await new Promise<void>((done) => file.end(() => done()));
}

/** `helix_history` as the history view asks for it, and the start, with this much history. */
async function withHistory(unit: SimulatedUnit, lines: number, zeros = 0) {
  const user = new User();
  rememberUnit(user, unit);
  await writeHistory(user, lines, zeros);
  await connectedStarts(user, 1); // The engine's profile is made once.
  const start = median(await connectedStarts(user, 3));
  const run = Run.start(user);
  try {
    const page = await connected(run);
    const times = await page.evaluate(async (count) => {
      const taken: number[] = [];
      for (let round = 0; round < count; round += 1) {
        const asked = performance.now();
        await window.corvaniShell.invoke('helix_history', {});
        taken.push(performance.now() - asked);
      }
      return taken;
    }, calls);
    return { start, history: median(times) };
  } finally {
    await run.stop();
  }
}

export async function history(): Promise<Figure[]> {
  const unit = await SimulatedUnit.start('helix');
  try {
    const small = await withHistory(unit, 1_000);
    const large = await withHistory(unit, 1_000_000);
    // Read once over, a damaged end costs four times as much when it is four times as long, and
    // twice as much again at twice that.
    const slightlyDamaged = await withHistory(unit, 1_000, 8 * mebibytes);
    const damaged = await withHistory(unit, 1_000, 32 * mebibytes);
    const twiceDamaged = await withHistory(unit, 1_000, 64 * mebibytes);
    // Each figure against the same one with less history, at most `factor` times that.
    const against = (
      name: string,
      shown: (value: number) => string,
      measured: number,
      floor: number,
      floorIs: string,
      factor: number,
    ): Figure => ({
      name,
      measured: shown(measured),
      floor: `${shown(floor)} ${floorIs}`,
      limit: shown(factor * floor),
      passes: measured <= factor * floor,
    });
    return [
      against(
        'helix_history with 1,000,000 lines',
        milliseconds,
        large.history,
        small.history,
        'with 1,000',
        1.5,
      ),
      against(
        'start-up with 1,000,000 lines',
        seconds,
        large.start,
        small.start,
        'with 1,000',
        1.5,
      ),
      against(
        'helix_history after 32 MiB of zeros',
        milliseconds,
        damaged.history,
        slightlyDamaged.history,
        'with 8 MiB',
        5,
      ),
      against(
        'start-up after 32 MiB of zeros',
        seconds,
        damaged.start,
        slightlyDamaged.start,
        'with 8 MiB',
        5,
      ),
      against(
        'helix_history after 64 MiB of zeros',
        milliseconds,
        twiceDamaged.history,
        damaged.history,
        'with 32 MiB',
        2.5,
      ),
      against(
        'start-up after 64 MiB of zeros',
        seconds,
        twiceDamaged.start,
        damaged.start,
        'with 32 MiB',
        2.5,
      ),
    ];
  } finally {
    await unit.stop();
  }
}
