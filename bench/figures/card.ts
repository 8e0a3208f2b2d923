import { execFile } from 'node:child_process';
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import {
  activeWindow,
  dialogShown,
  eventually,
  sleep,
  typeAndEnter,
} from '../../tests/window/desktop.ts';
import { begin, settled } from '../../tests/window/page.ts';
import { Run, User } from '../../tests/window/program.ts';
import { SimulatedUnit } from '../../tests/window/unit.ts';
import { anonymousMemory, median } from '../processes.ts';
import type { Figure } from '../table.ts';
import { connected, pidOf, rememberUnit, settleMs } from '../window.ts';

const run$ = promisify(execFile);
const mebibytes = 1024;
const bytes = mebibytes * 1024 * 1024;
const cardPath = '/sdcard/Whole Night.wav';
const rounds = 3;
const speedShare = 0.8;
const moreMemoryLimit = 16 * 1024 * 1024;

const inMebibytes = (count: number) => `${(count / 1024 / 1024).toFixed(1)} MiB`;
const mbPerSecond = (ms: number) => `${(bytes / 1e6 / (ms / 1000)).toFixed(0)} MB/s`;

/** Saving a card file of 1 GiB, against curl saving the same file from the same unit. */
export async function card(): Promise<Figure[]> {
  const unit = await SimulatedUnit.start('helix', ['--large-card-file', String(mebibytes)]);
  const user = new User();
  rememberUnit(user, unit);
  const folder = mkdtempSync(join(tmpdir(), 'corvani-saved-'));
  const dest = join(folder, 'Whole Night.wav');
  const run = Run.start(user);
  try {
    const page = await connected(run);
    // The page may write only where the user chose, in the save dialog.
    await begin(run, 'helix_choose_file', { name: cardPath });
    const dialog = await dialogShown();
    await typeAndEnter(dest);
    await eventually(async () => (await activeWindow()) !== dialog, 'the dialog to close');
    const chosen = await settled(run, 'helix_choose_file');
    if (!('resolved' in chosen) || chosen.resolved !== dest) {
      throw new Error(`The save dialog gave ${JSON.stringify(chosen)}`);
    }
    const address = `http://127.0.0.1:${unit.port}${encodeURI(cardPath)}`;
    const byCurl: number[] = [];
    const byCorvani: number[] = [];
    let moreMemory = 0;
    for (let round = 0; round < rounds; round += 1) {
      const curled = performance.now();
      await run$('curl', ['--silent', '--fail', '--output', join(folder, 'curl.wav'), address]);
      byCurl.push(performance.now() - curled);
      rmSync(join(folder, 'curl.wav'));

      await sleep(settleMs / 5);
      const before = anonymousMemory(pidOf(run));
      let most = before;
      let saving = true;
      const watching = (async () => {
        while (saving) {
          most = Math.max(most, anonymousMemory(pidOf(run)));
          await sleep(50);
        }
      })();
      const ms = await page
        .evaluate(
          async (path, to) => {
            const asked = performance.now();
            await window.corvaniShell.invoke('helix_download', { path, dest: to });
            return performance.now() - asked;
          },
          cardPath,
          dest,
        )
        .finally(() => {
          saving = false;
        });
      await watching;
      if (statSync(dest).size !== bytes) throw new Error('The saved file is not whole.');
      byCorvani.push(ms);
      moreMemory = Math.max(moreMemory, most - before);
      rmSync(dest);
    }
    const share = median(byCurl) / median(byCorvani);
    return [
      {
        name: 'saving a 1 GiB card file: speed',
        measured: mbPerSecond(median(byCorvani)),
        floor: `${mbPerSecond(median(byCurl))} by curl`,
        limit: `${speedShare} × curl's`,
        passes: share >= speedShare,
        note: `${(share * 100).toFixed(0)} % of curl's speed, median of ${rounds}`,
      },
      {
        name: 'saving a 1 GiB card file: memory',
        measured: `${inMebibytes(moreMemory)} more`,
        floor: '',
        limit: `${inMebibytes(moreMemoryLimit)} more`,
        passes: moreMemory <= moreMemoryLimit,
      },
    ];
  } finally {
    await run.stop();
    await unit.stop();
    rmSync(folder, { recursive: true, force: true });
  }
}
