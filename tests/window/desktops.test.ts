import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, test } from 'vitest';
import {
  closeWindow,
  desktop,
  displayServersOf,
  eventually,
  pickFromTray,
  screenshot,
  startTray,
  windowManagerHeld,
  windowsNamed,
} from './desktop.ts';
import { invoke } from './page.ts';
import { Run, stoppedAfterEach, User } from './program.ts';
import { SimulatedUnit } from './unit.ts';
import { chooseSection, lookAt, openedOn, pastTheOpening } from './views.ts';

// What holds on every desktop, with a tray or without, on X11 or on Wayland.

const keep = stoppedAfterEach();

const keepInTrayRow =
  '[role="switch"][aria-label="Keep Corvani in the tray when its window closes"]';

async function settingsOn(user = new User()) {
  const unit = keep(await SimulatedUnit.start('helix'));
  const opened = await openedOn(unit, user);
  keep(opened.run);
  await chooseSection(opened.page, 'Settings');
  await eventually(() => opened.page.$('.settings-panel'), 'Settings');
  return opened;
}

const offersKeepInTray = async (run: Run) =>
  (await run.page()).evaluate((row) => !!document.querySelector(row), keepInTrayRow);

describe(`the window on the desktop "${desktop}"`, () => {
  test('opens and connects, and offers keep-in-tray only with a tray', async () => {
    const { run, page } = await settingsOn();
    expect(await page.title()).toBe('Corvani');
    // The desktop is what it says: on weston the program has only the compositor, through Qt's
    // wayland plugin, and no X11 window; elsewhere it is a client of the X server alone.
    expect(await displayServersOf(run.process.pid ?? 0)).toEqual(
      desktop === 'weston' ? ['wayland'] : ['x11'],
    );
    expect(await windowsNamed('Corvani')).toHaveLength(desktop === 'weston' ? 0 : 1);
    // The engine draws only a page that shows.
    expect(await page.evaluate(() => document.visibilityState)).toBe('visible');
    expect(await offersKeepInTray(run)).toBe(desktop === 'tray');
    expect(await invoke(run, 'shell:is_tray_shown')).toEqual({ resolved: desktop === 'tray' });
    await screenshot(`desktop-${desktop}`);
    // How Settings reads where keep-in-tray is offered and where it is not; weston's window keeps
    // the compositor's size.
    if (desktop !== 'weston') {
      await lookAt(page, `settings-computer-${desktop}`, 'Settings', async () => {
        await eventually(
          () =>
            page.evaluate(() => {
              const heading = [...document.querySelectorAll('.settings-panel h2')].find(
                (found) => found.textContent?.trim() === 'This computer',
              );
              heading?.scrollIntoView({ block: 'start', behavior: 'instant' });
              return !!heading;
            }),
          'This computer',
        );
      });
    }
  });

  test.runIf(desktop === 'tray')(
    'tells a page that asks early of the tray made later',
    async () => {
      // With the window manager held, the window cannot come on the screen, and the program makes
      // its tray only once it has: the page starts, and asks, before that.
      const unit = keep(await SimulatedUnit.start('helix'));
      const run = await windowManagerHeld(async () => {
        const run = keep(Run.start(new User(), { HELIX_ADDRESS: unit.address }));
        await run.page();
        expect(await windowsNamed('Corvani')).toHaveLength(0);
        expect(await invoke(run, 'shell:is_tray_shown')).toEqual({ resolved: true });
        return run;
      });
      const page = await run.page();
      await eventually(() => page.$('section[aria-label="Library"]'), 'the library pane');
      await pastTheOpening(page);
      await chooseSection(page, 'Settings');
      await eventually(() => page.$('.settings-panel'), 'Settings');
      expect(await offersKeepInTray(run)).toBe(true);
    },
  );

  test.skipIf(desktop === 'tray')(
    'quits on closing, as nothing could bring a hidden window back, and notes no notice',
    async () => {
      const user = new User();
      const { run } = await settingsOn(user);
      await closeWindow('Corvani');
      await screenshot(`desktop-${desktop}-closed`);
      expect(await run.exitCode()).toBe(0);
      expect(existsSync(join(user.configuration, 'tray-notice-given'))).toBe(false);
    },
  );

  test.runIf(desktop === 'no-tray')('takes to a tray that comes later', async () => {
    // No notice by the tray, which would stand over its icon.
    const user = new User();
    mkdirSync(user.configuration, { recursive: true });
    writeFileSync(join(user.configuration, 'tray-notice-given'), '');
    const { run } = await settingsOn(user);
    const tray = keep(startTray());
    await eventually(() => offersKeepInTray(run), 'keep-in-tray to be offered');
    expect(await invoke(run, 'app_keep_in_tray', { keep: true })).toEqual({ resolved: null });
    await closeWindow('Corvani');
    await eventually(
      async () => (await windowsNamed('Corvani')).length === 0,
      'the window to hide',
    );
    expect(run.process.exitCode).toBeNull();
    await pickFromTray('corvani', ['Up', 'Up', 'Return']); // Show Corvani
    await eventually(async () => (await windowsNamed('Corvani')).length === 1, 'the window again');

    // A tray that goes gives back the window hidden in it, and closing quits again.
    await closeWindow('Corvani');
    await eventually(
      async () => (await windowsNamed('Corvani')).length === 0,
      'the window to hide again',
    );
    await tray.stop();
    await eventually(async () => (await windowsNamed('Corvani')).length === 1, 'the window back');
    await eventually(async () => !(await offersKeepInTray(run)), 'keep-in-tray to be withdrawn');
    await closeWindow('Corvani');
    expect(await run.exitCode()).toBe(0);
  });
});
