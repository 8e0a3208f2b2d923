import { existsSync, mkdtempSync, readdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, describe, expect, test } from 'vitest';
import { backgroundOf, eventually, programAgain } from './desktop.ts';
import { commentFor, Feed, installer } from './feed.ts';
import { begin, invoke } from './page.ts';
import { descendantsOf, heldChannels, isRunning } from './processes.ts';
import { Run, User } from './program.ts';
import { clickOn, pastTheOpening, textsAre } from './views.ts';

/** The program built with a feed and a key, as a build that publishes updates is. */
const updating = join(process.cwd(), 'build', 'release', 'tests', 'window', 'corvani-updating');

const cleanUps: (() => Promise<unknown>)[] = [];
afterEach(async () => {
  for (const cleanUp of cleanUps.splice(0).reverse()) await cleanUp();
});

/** A feed, and a run of the updating build with folders in which to see what it leaves. */
async function updatingRun() {
  const feed = await Feed.start();
  cleanUps.push(() => feed.stop());
  const user = new User();
  const downloads = mkdtempSync(join(tmpdir(), 'corvani-downloads-'));
  const installerRan = join(user.tools, 'installer-ran');
  const run = Run.start(
    user,
    { TMPDIR: downloads, CORVANI_TEST_INSTALLER_RAN: installerRan },
    updating,
  );
  cleanUps.push(() => run.stop());
  // The program keeps some of its own among the temporary files from its start on.
  await run.page();
  const kept = readdirSync(downloads);
  const leftNothing = () => {
    expect(existsSync(installerRan)).toBe(false);
    expect(readdirSync(downloads)).toEqual(kept);
    expect(existsSync(join(user.configuration, 'update-attempt'))).toBe(false);
    expect(run.process.exitCode).toBeNull();
  };
  return { feed, run, installerRan, leftNothing };
}

describe('updating', () => {
  test('installs a newer release signed with minisign, and hands over to a copy that starts afresh', async () => {
    const { feed, run, installerRan } = await updatingRun();
    // What the page keeps reaches the copy that follows.
    await (
      await run.page()
    ).evaluate(() => {
      localStorage.setItem('helix-prefs', JSON.stringify({ appearance: 'dark' }));
    });
    feed.publish('1.1.0', installer, await feed.sign(installer, commentFor('1.1.0')));
    expect(await invoke(run, 'app_updates_enabled')).toEqual({ resolved: true });
    expect(await invoke(run, 'app_check_update')).toEqual({
      resolved: { version: '1.1.0', notes: 'Plays more music.' },
    });

    // The web engine's processes, and the sockets and pipes by which they and the program talk.
    const engine = descendantsOf(run.process.pid ?? 0);
    const channels = heldChannels(run.process.pid ?? 0);
    expect(engine.length).toBeGreaterThan(0);
    await begin(run, 'app_install_update');
    expect(await run.exitCode()).toBe(0);
    await eventually(async () => existsSync(installerRan), 'the installer');
    expect(readFileSync(installerRan, 'utf8')).toBe('--passive');

    const { window, pid: again } = await programAgain();
    expect(again).not.toBe(run.process.pid);
    // Whatever of the two copies a failing test leaves, it ends.
    cleanUps.push(async () => {
      for (const left of [...engine, ...descendantsOf(again)].filter(isRunning)) {
        process.kill(left.pid, 'SIGKILL');
      }
      if (existsSync(`/proc/${again}`)) process.kill(again, 'SIGKILL');
    });
    expect(heldChannels(again).filter((channel) => channels.includes(channel))).toEqual([]);
    await eventually(
      async () => engine.every((process) => !isRunning(process)),
      "the first copy's engine to end",
    );
    await eventually(
      async () => (await backgroundOf(window, 'updated')) === '#0D0E11',
      'the page in the dark theme that it kept',
    );
    process.kill(again, 'SIGKILL');
    await eventually(async () => !existsSync(`/proc/${again}`), 'the second copy to end');
  });

  test('after a failed install, the banner installs the release that the feed offers again', async () => {
    const { feed, run, installerRan } = await updatingRun();
    feed.publish(
      '1.1.0',
      `${installer}echo changed\n`,
      await feed.sign(installer, commentFor('1.1.0')),
    );
    // The page checks as it starts.
    const page = await run.page();
    await page.reload();
    await pastTheOpening(page);
    await clickOn(page, '.update-banner button', 'Install and restart');
    await textsAre(page, '.update-banner .problem', [
      'Could not check for updates: the download does not match its signature',
    ]);

    feed.publish('1.1.0', installer, await feed.sign(installer, commentFor('1.1.0')));
    await clickOn(page, '.update-banner button', 'Install and restart');
    expect(await run.exitCode()).toBe(0);
    await eventually(async () => existsSync(installerRan), 'the installer');
    const { pid: again } = await programAgain();
    process.kill(again, 'SIGKILL');
    await eventually(async () => !existsSync(`/proc/${again}`), 'the second copy to end');
  });

  test('runs nothing and leaves nothing for a release that fails its checks', async () => {
    const { feed, run, leftNothing } = await updatingRun();
    const signed = await feed.sign(installer, commentFor('1.1.0'));
    for (const [what, file, signature] of [
      ['a changed file', `${installer}echo changed\n`, signed],
      [
        'another key',
        installer,
        await feed.sign(installer, commentFor('1.1.0'), await feed.otherKey()),
      ],
      [
        'a signature for another version',
        installer,
        await feed.sign(installer, commentFor('1.0.9')),
      ],
    ] as const) {
      feed.publish('1.1.0', file, signature);
      expect(await invoke(run, 'app_check_update'), what).toMatchObject({
        resolved: { version: '1.1.0' },
      });
      const installed = await invoke(run, 'app_install_update');
      expect(installed, what).toEqual({
        rejected: expect.stringMatching(/^Could not check for updates: /),
      });
      leftNothing();
    }

    feed.publish('1.0.0-beta.4', installer, await feed.sign(installer, commentFor('1.0.0-beta.4')));
    expect(await invoke(run, 'app_check_update')).toEqual({ resolved: null });
    expect(await invoke(run, 'app_install_update')).toEqual({
      rejected: 'There is no update waiting to be installed. Check again.',
    });
    leftNothing();
  });
});
