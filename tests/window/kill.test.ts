import { existsSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, test } from 'vitest';
import { dialogShown, eventually, sleep, typeAndEnter } from './desktop.ts';
import { begin, settled, snapshot } from './page.ts';
import { Run, stoppedAfterEach, User } from './program.ts';
import { SimulatedUnit } from './unit.ts';

// The program killed outright, as a crash or a power cut would end it, at a moment that nobody
// chose: while it remembers a unit, notes what plays and saves a file over an older one. Each round
// is one run; CORVANI_KILL_ROUNDS sets how many (4 by default).
const rounds = Number(process.env.CORVANI_KILL_ROUNDS ?? 4);
const cardFile = '/sdcard/Whole Night.wav';
const cardFileBytes = 64 * 1024 * 1024;
// A unit on the loopback sends the whole file in a fraction of a second, too soon for a kill to be
// sure to find it under way. The units of every other round send this much of it and then hold the
// rest, as a unit whose little server has stalled mid-file does.
const heldAfterBytes = 512 * 1024;
const killAfterMs = { any: 3000, whileSaving: 100 };

const keep = stoppedAfterEach();

const read = (file: string) => (existsSync(file) ? readFileSync(file, 'utf8') : undefined);

/** The parts that downloads into this folder left there, by name. */
const partsIn = (folder: string) => readdirSync(folder).filter((name) => name.endsWith('.part'));

/** Connects to one unit and then the other, plays track after track and saves the file, until killed. */
async function keepBusy(run: Run, addresses: string[], destination: string): Promise<void> {
  const page = await run.page();
  await page.evaluate(
    (addresses, cardFile, destination) => {
      const shell = window.corvaniShell;
      const ignore = () => undefined;
      void (async () => {
        for (let i = 1; ; i += 1) {
          await shell.invoke('helix_connect', { address: addresses[i % 2] }).catch(ignore);
          await new Promise((done) => setTimeout(done, 100));
        }
      })();
      void (async () => {
        for (let i = 0; ; i += 1) {
          await shell.invoke('helix_play_track', { index: i % 3 }).catch(ignore);
          await new Promise((done) => setTimeout(done, 250));
        }
      })();
      void (async () => {
        for (;;) {
          await shell.invoke('helix_download', { path: cardFile, dest: destination }).catch(ignore);
          await new Promise((done) => setTimeout(done, 50));
        }
      })();
    },
    addresses,
    cardFile,
    destination,
  );
}

describe('killing the program', () => {
  test(
    'at any moment keeps the remembered unit, every earlier history entry and a file being saved over',
    { timeout: rounds * 30_000 },
    async () => {
      const pair = async (options: string[] = []) => {
        const addresses: string[] = [];
        for (let i = 0; i < 2; i += 1) {
          const unit = await SimulatedUnit.start('helix', ['--large-card-file', '64', ...options]);
          addresses.push(keep(unit).address);
        }
        return addresses;
      };
      const sending = await pair();
      const holding = await pair(['--hold-card-files', String(heldAfterBytes)]);
      const user = new User();
      const remembered = join(user.configuration, 'device.json');
      const log = join(user.configuration, 'listening-log.jsonl');
      const destination = join(user.home, 'Whole Night.wav');
      writeFileSync(destination, 'what was there');
      let killedWhileSaving = 0;

      for (let round = 0; round < rounds; round += 1) {
        const logBefore = read(log) ?? '';
        const rememberedBefore = read(remembered);
        const savedBefore = readFileSync(destination);
        const partsBefore = partsIn(user.home);
        const held = round % 2 === 1;
        const addresses = held ? holding : sending;

        const run = keep(
          Run.start(user, { HELIX_ADDRESS: addresses[Math.floor(round / 2) % 2] ?? '' }),
        );
        await eventually(async () => (await snapshot(run)).phase === 'connected', 'the connection');
        // The file is saved over, into the folder that the user chose.
        await begin(run, 'helix_choose_folder');
        await dialogShown();
        await typeAndEnter(user.home);
        expect(await settled(run, 'helix_choose_folder')).toEqual({ resolved: user.home });
        await keepBusy(run, addresses, destination);
        // A part that grows is a download under way. Every other round comes to its moment while
        // one is, on the units that hold the rest of the file; the others at any moment at all.
        const newParts = () => partsIn(user.home).filter((name) => !partsBefore.includes(name));
        if (held) {
          await eventually(
            async () => newParts().some((name) => statSync(join(user.home, name)).size > 0),
            'a download under way',
          );
          // And once this run has noted a play, so that the history has something to lose.
          await eventually(async () => (read(log) ?? '').length > logBefore.length, 'a play');
          await sleep(Math.random() * killAfterMs.whileSaving);
        } else {
          await sleep(Math.random() * killAfterMs.any);
        }
        run.process.kill('SIGKILL');
        await run.exited;

        // Nothing is left to tidy a part away after a kill, so one left behind shows that the
        // kill came in the middle of a download.
        const partsLeft = newParts();
        expect(partsLeft.length).toBeLessThanOrEqual(1);
        if (held) expect(partsLeft).toHaveLength(1);
        if (partsLeft.length > 0) killedWhileSaving += 1;

        // The remembered unit is one of those met, whole, and is never lost once it was there.
        const rememberedAfter = read(remembered);
        if (rememberedBefore !== undefined) expect(rememberedAfter).toBeDefined();
        if (rememberedAfter !== undefined) {
          const { device } = JSON.parse(rememberedAfter) as {
            device: { host: string; port: number };
          };
          expect([...sending, ...holding]).toContain(`${device.host}:${device.port}`);
        }

        // The log only grew, and by whole entries.
        const logAfter = read(log) ?? '';
        expect(logAfter.startsWith(logBefore)).toBe(true);
        for (const line of logAfter.split('\n').filter(Boolean)) {
          expect(JSON.parse(line)).toMatchObject({
            at: expect.any(Number),
            track: expect.any(String),
          });
        }
        expect(logAfter === '' || logAfter.endsWith('\n')).toBe(true);

        // The file is what it was, or the whole of the new one.
        const savedAfter = readFileSync(destination);
        if (!savedAfter.equals(savedBefore)) expect(savedAfter.length).toBe(cardFileBytes);
      }
      const entries = (read(log) ?? '').split('\n').filter(Boolean).length;
      const replaced = readFileSync(destination).length === cardFileBytes;
      console.log(
        `${rounds} kills, ${killedWhileSaving} in the middle of a download; ${entries} entries ` +
          `in the history; the file ${replaced ? 'was' : 'was not'} replaced; ` +
          `${partsIn(user.home).length} parts left`,
      );
      // The other two were being written too, and were there to lose.
      expect(read(remembered)).toBeDefined();
      expect(entries).toBeGreaterThan(0);
    },
  );
});
