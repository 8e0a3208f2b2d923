import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import type { Page } from 'puppeteer-core';
import { afterEach, describe, expect, test } from 'vitest';
import {
  closeWindow,
  eventually,
  programAgain,
  screenshot,
  sleep,
  windowsNamed,
} from './desktop.ts';
import { withoutSessionBus } from './bus.ts';
import { commentFor, Feed, installer } from './feed.ts';
import { invoke, snapshot } from './page.ts';
import { Run, User } from './program.ts';
import { SimulatedUnit } from './unit.ts';
import {
  chooseSection,
  clickOn,
  lookAt,
  noticeIs,
  openedOn,
  pastTheOpening,
  texts,
  textsAre,
} from './views.ts';

const run$ = promisify(execFile);

const cleanUps: (() => Promise<unknown>)[] = [];
afterEach(async () => {
  for (const cleanUp of cleanUps.splice(0).reverse()) await cleanUp();
});

async function unitOf(family: 'helix' | 'b3', options: string[] = [], clockRuns = false) {
  const unit = await SimulatedUnit.start(family, options, { clockRuns });
  cleanUps.push(() => unit.stop());
  return unit;
}

/** Corvani on the unit, with Settings open. */
async function settingsOn(unit: SimulatedUnit, user = new User(), environment = {}) {
  const opened = await openedOn(unit, user, environment);
  cleanUps.push(() => opened.run.stop());
  await chooseSection(opened.page, 'Settings');
  await eventually(() => opened.page.$('.settings-panel'), 'Settings');
  return opened;
}

const FAKE_MICROPHONE = { QTWEBENGINE_CHROMIUM_FLAGS: '--use-fake-device-for-media-stream' };

const stageShown = (page: Page) =>
  page.evaluate(() => !!document.querySelector('[role="dialog"][aria-label="Visualiser"]'));

const captionOf = (page: Page) =>
  page.evaluate(() => document.querySelector('.visualiser-stage .caption')?.textContent ?? null);

const switchOf = (page: Page, name: string) =>
  eventually(
    async () => (await page.$(`[role="switch"][aria-label="${name}"]`)) ?? undefined,
    name,
  );

const isOn = async (page: Page, name: string) =>
  (await switchOf(page, name)).evaluate((found) => found.getAttribute('aria-checked') === 'true');

async function flip(page: Page, name: string, wanted: boolean): Promise<void> {
  const toggle = await switchOf(page, name);
  await toggle.evaluate((found) => found.scrollIntoView({ block: 'center' }));
  await toggle.click();
  await eventually(async () => (await isOn(page, name)) === wanted, `${name} to be ${wanted}`);
}

/** The choices of the radio group of that name that are marked. */
const chosenIn = (page: Page, group: string) =>
  texts(page, `[role="radiogroup"][aria-label="${group}"] [aria-checked="true"]`);

async function choose(page: Page, group: string, choice: string): Promise<void> {
  await clickOn(page, `[role="radiogroup"][aria-label="${group}"] [role="radio"]`, choice);
  await eventually(
    async () => JSON.stringify(await chosenIn(page, group)) === JSON.stringify([choice]),
    `${choice} in ${group}`,
  );
}

/**
 * Waits until the page has drawn what was just changed, and a little more for the window to show
 * it: on a busy machine a theme change took longer than a fixed pause, and a picture named for the
 * dark theme showed the light one.
 */
async function painted(page: Page): Promise<void> {
  await page.evaluate(
    () => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))),
  );
  await sleep(250);
}

/** Pictures of every part of Settings, at both sizes and in both themes. */
async function lookThrough(page: Page, name: string): Promise<void> {
  const [window = ''] = await windowsNamed('Corvani');
  for (const [width, height] of [
    [980, 740],
    [380, 560],
  ] as const) {
    await run$('xdotool', ['windowsize', '--sync', window, String(width), String(height)]);
    await eventually(() => page.evaluate((wide) => innerWidth === wide, width), `${width} px`);
    if (width < 768) await chooseSection(page, 'Settings');
    const parts = await eventually(
      () =>
        page.evaluate(() => {
          const list = document.querySelector('.settings-panel')?.parentElement;
          return list ? Math.ceil(list.scrollHeight / (list.clientHeight * 0.9)) : undefined;
        }),
      'the list of Settings',
    );
    for (const theme of ['light', 'dark']) {
      await page.evaluate((chosen) => (document.documentElement.dataset.theme = chosen), theme);
      for (let part = 0; part < parts; part += 1) {
        await page.evaluate((at) => {
          const list = document.querySelector('.settings-panel')?.parentElement;
          list?.scrollTo({ top: at * list.clientHeight * 0.9, behavior: 'instant' });
        }, part);
        await painted(page);
        await screenshot(`${name}-${width}-${theme}-${part + 1}`);
      }
    }
  }
  await run$('xdotool', ['windowsize', '--sync', window, '980', '740']);
  await eventually(() => page.evaluate(() => innerWidth === 980), 'the page at 980 px');
  await page.evaluate(() => delete document.documentElement.dataset.theme);
}

/**
 * Pictures of one part of Settings at both sizes and in both themes. `show` brings the part into
 * sight, again at each size, since a narrow window draws Settings anew.
 */
const lookAtPart = (page: Page, name: string, show: () => Promise<void>) =>
  lookAt(page, name, 'Settings', async () => {
    await eventually(() => page.$('.settings-panel'), 'Settings');
    await show();
  });

const playing = (run: Run, wanted: boolean) =>
  eventually(async () => (await snapshot(run)).status?.playing === wanted, `playing ${wanted}`);

describe('Settings', () => {
  test('keeps each preference, which takes effect at once and again after a restart', async () => {
    const unit = await unitOf('helix');
    const user = new User();
    const first = await settingsOn(unit, user);
    let { page, run } = first;

    await flip(page, 'Bars under the cover', false);
    await flip(page, 'Follow the sound in the room', true);
    await choose(page, 'Full-window style', 'Tunnel');
    await flip(page, 'Change style automatically', true);
    await choose(page, 'Change every', '15 s');
    await flip(page, 'Fade in when idle', false);
    await choose(page, 'Appearance', 'Light');
    await flip(page, 'Media keys control the Helix', true);
    await flip(page, 'Keep Corvani in the tray when its window closes', false);

    // Each does what it says: the page turns light, the play key reaches the unit, and closing
    // the window quits.
    const lightPage = () =>
      page.evaluate(() => getComputedStyle(document.body).backgroundColor === 'rgb(243, 241, 236)');
    await eventually(lightPage, 'the light theme');
    await run$('xdotool', ['key', 'XF86AudioPlay']);
    await playing(run, true);
    await closeWindow('Corvani');
    expect(await run.exitCode()).toBe(0);

    const second = await settingsOn(unit, user, FAKE_MICROPHONE);
    ({ page, run } = second);
    expect(await isOn(page, 'Bars under the cover')).toBe(false);
    expect(await isOn(page, 'Follow the sound in the room')).toBe(true);
    expect(await chosenIn(page, 'Full-window style')).toEqual(['Tunnel']);
    expect(await isOn(page, 'Change style automatically')).toBe(true);
    expect(await chosenIn(page, 'Change every')).toEqual(['15 s']);
    expect(await isOn(page, 'Fade in when idle')).toBe(false);
    expect(await chosenIn(page, 'Appearance')).toEqual(['Light']);
    expect(await isOn(page, 'Media keys control the Helix')).toBe(true);
    expect(await isOn(page, 'Keep Corvani in the tray when its window closes')).toBe(false);
    await eventually(lightPage, 'the light theme again');

    // While the music plays the bars stay away, and so does the visualiser after the wait
    // without input (made 3 s here, where a user has a minute).
    expect((await snapshot(run)).status?.playing).toBe(true);
    await page.evaluate(() => {
      const prefs = JSON.parse(localStorage.getItem('helix-prefs') ?? '{}') as object;
      const stored = JSON.stringify({ ...prefs, idleVisualiserSeconds: 3 });
      localStorage.setItem('helix-prefs', stored);
      const change = { key: 'helix-prefs', newValue: stored, storageArea: localStorage };
      dispatchEvent(new StorageEvent('storage', change));
    });
    const [corvani = ''] = await windowsNamed('Corvani');
    await run$('xdotool', ['mousemove', '--window', corvani, '300', '20']);
    await sleep(6000);
    expect(await stageShown(page)).toBe(false);
    expect(await page.$('.music-visualiser')).toBeNull();

    // The visualiser opens on the style chosen, and moves on to the next by itself.
    await page.keyboard.press('v');
    await eventually(
      async () => (await captionOf(page))?.startsWith('Tunnel'),
      'the visualiser in the style chosen',
    );
    await sleep(16_000);
    // The caption, which shows the style's name, comes back when the pointer moves.
    await run$('xdotool', ['mousemove_relative', '--', '5', '0']);
    await eventually(
      async () => (await captionOf(page))?.startsWith('Scope'),
      'the next style, after 15 s',
    );
    await page.keyboard.press('Escape');
    await eventually(async () => !(await stageShown(page)), 'the visualiser closed');
    // The microphone could be had, so its switch stays on.
    expect(await isOn(page, 'Follow the sound in the room')).toBe(true);
    await flip(page, 'Bars under the cover', true);
    await eventually(() => page.$('.music-visualiser'), 'the bars under the cover');
    await run$('xdotool', ['key', 'XF86AudioPlay']);
    await playing(run, false);
    await closeWindow('Corvani');
    expect(await run.exitCode()).toBe(0);
    expect([...first.errors, ...second.errors]).toEqual([]);
  }, 120_000);

  test("sends a Helix unit's settings and snippet length to the unit", async () => {
    const unit = await unitOf('helix');
    const { run, page, errors } = await settingsOn(unit);
    const slider = await eventually(
      async () => (await page.$('input[type="range"][aria-label="Treble"]')) ?? undefined,
      'the treble slider',
    );
    await slider.evaluate((found) => found.scrollIntoView({ block: 'center' }));
    await slider.focus();
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    const trebleOnUnit = async () => {
      const settings = await invoke(run, 'helix_settings');
      if (!('resolved' in settings)) return undefined;
      return (settings.resolved as { key: string; value: number }[]).find(
        ({ key }) => key === 'treble',
      )?.value;
    };
    await eventually(async () => (await trebleOnUnit()) === 3, 'the treble on the unit');

    await choose(page, 'Snippet duration', '8 s');
    await eventually(
      async () =>
        ((await snapshot(run)).status as { snippetSeconds?: number } | null)?.snippetSeconds === 8,
      'the snippet length on the unit',
    );
    await lookThrough(page, 'settings-helix');
    expect(errors).toEqual([]);
  });

  test("rescans a B-series unit's disk, following it until it is done", async () => {
    const unit = await unitOf('b3', [], true);
    const { page, errors } = await settingsOn(unit);
    const line = '.rescan [role="status"]';
    await textsAre(page, line, ['For music copied onto its disk over the network.']);
    await clickOn(page, 'button', 'Rescan the disk');
    await textsAre(page, line, ['Scanning disk…']);
    expect(await page.$eval('.rescan button', (button) => button.disabled)).toBe(true);
    await textsAre(page, line, ['For music copied onto its disk over the network.']);
    expect(await page.$eval('.rescan button', (button) => button.disabled)).toBe(false);
    await lookThrough(page, 'settings-b-series');
    expect(errors).toEqual([]);
  });

  test('lists the packages that the program is built with, each with its licence', async () => {
    const { page, errors } = await settingsOn(await unitOf('helix'));
    const toggle = '.settings-panel button[aria-expanded]';
    const shown = await eventually(async () => (await texts(page, toggle))[0], 'the packages');
    expect(shown).toMatch(/^Show \d+ packages and their licences$/);
    await clickOn(page, toggle, shown);
    const groups = await texts(page, '.groups h3');
    expect(groups).toEqual([
      expect.stringMatching(/^C\+\+ libraries: \d+$/),
      expect.stringMatching(/^JavaScript packages: \d+$/),
    ]);
    const names = await texts(page, '.groups summary .name');
    expect(names).toEqual(
      expect.arrayContaining([
        'boost1.81',
        'curl',
        'libsodium',
        'qt6-base',
        'qt6-webengine',
        'vue',
      ]),
    );
    expect(names).toContain('@fontsource-variable/figtree');
    // The longest text of all opens as readily as the others, in a box of its own height.
    for (const name of ['curl', 'boost1.81']) {
      await clickOn(page, '.groups summary .name', name);
    }
    const boxes = await eventually(async () => {
      const found = await page.$$eval('.groups pre', (texts) =>
        texts.map((text) => ({
          height: text.clientHeight,
          start: text.textContent?.slice(0, 400),
          pieces: [...text.querySelectorAll('.piece')].map((piece) => piece.textContent),
        })),
      );
      return found.length === 2 && found;
    }, 'the two licence texts');
    expect(boxes.every(({ height }) => height <= 288)).toBe(true);
    // Shown in pieces, a text is whole, line for line, and copies as it stands in the file.
    const listed = JSON.parse(
      readFileSync(join(process.cwd(), 'build', 'page', 'assets', 'open-source.json'), 'utf8'),
    ) as { packages: { name: string; text: number }[]; texts: string[] };
    const textOf = (name: string) =>
      listed.texts[listed.packages.find((entry) => entry.name === name)?.text ?? -1] ?? '';
    expect(boxes.map(({ pieces }) => pieces.join('\n'))).toEqual(['boost1.81', 'curl'].map(textOf));
    await page.$$eval('.groups pre', (texts) => {
      const whole = document.createRange();
      whole.selectNodeContents(texts[1] as Node);
      getSelection()?.removeAllRanges();
      getSelection()?.addRange(whole);
    });
    await page.keyboard.down('Control');
    await page.keyboard.press('c');
    await page.keyboard.up('Control');
    const { stdout: copied } = await run$('xclip', ['-selection', 'clipboard', '-o']);
    expect(copied.trimEnd()).toBe(textOf('curl').trimEnd());
    expect(boxes.map(({ start }) => /Upstream-Name: (\w+)/.exec(start ?? '')?.[1])).toEqual([
      'Boost',
      'curl',
    ]);
    await lookAtPart(page, 'settings-licences', async () => {
      if (!(await page.$('.groups'))) {
        await clickOn(page, toggle, shown);
        await clickOn(page, '.groups summary .name', 'curl');
      }
      await page.$eval('.groups', (groups) => groups.scrollIntoView({ block: 'start' }));
      // However narrow the window, a package's name and version show whole, on one line; a long
      // licence name gives way instead.
      const cramped = await page.$$eval('.groups summary', (summaries) =>
        summaries.flatMap((summary) => {
          const [name, version] = ['.name', '.version'].map((part) =>
            summary.querySelector<HTMLElement>(part),
          );
          // Measured to the fraction of a pixel: that much too little already shows an ellipsis.
          const whole = (part: HTMLElement | null | undefined) => {
            if (!part) return false;
            const words = document.createRange();
            words.selectNodeContents(part);
            const [room, needed] = [part, words].map((box) => box.getBoundingClientRect().width);
            return (needed ?? 0) <= (room ?? 0) + 0.01;
          };
          return whole(name) && whole(version) && (version?.offsetHeight ?? 99) < 24
            ? []
            : [summary.textContent?.trim()];
        }),
      );
      expect(cramped).toEqual([]);
    });
    expect(errors).toEqual([]);
  });

  test('leaves the media keys off when they cannot be claimed', async () => {
    const { page } = await settingsOn(await unitOf('helix'), new User(), withoutSessionBus());
    await (await switchOf(page, 'Media keys control the Helix')).click();
    await noticeIs(page, 'The media keys could not be claimed. Another app may be holding them.');
    expect(await isOn(page, 'Media keys control the Helix')).toBe(false);
    expect(
      await page.evaluate(() => JSON.parse(localStorage.getItem('helix-prefs') ?? '{}').mediaKeys),
    ).toBe(false);
  });

  test('brings its address form into sight from the device menu, and connects to the address typed', async () => {
    const [first, second] = [await unitOf('helix'), await unitOf('helix')];
    const { run, page, errors } = await openedOn(first);
    cleanUps.push(() => run.stop());
    await page.click('button[title="Switch device"]');
    await clickOn(page, '[role="menuitem"]', 'Connect by address…');
    // The form stands within the sight of Settings, with the cursor in its field.
    await eventually(
      () =>
        page.evaluate(() => {
          const form = document.getElementById('connect-by-address');
          const list = document.querySelector('.settings-panel')?.parentElement;
          if (!form || !list || !form.contains(document.activeElement)) return false;
          const [place, sight] = [form.getBoundingClientRect(), list.getBoundingClientRect()];
          return place.top >= sight.top && place.bottom <= sight.bottom;
        }),
      'the address form in sight, with the cursor in it',
    );
    await sleep(500);
    await screenshot('settings-connect-by-address');
    await page.keyboard.type(second.address);
    await page.keyboard.press('Enter');
    await eventually(
      async () => (await snapshot(run)).device?.port === second.port,
      'the unit at the address typed',
    );
    await eventually(
      () =>
        page.$eval(
          '#connect-by-address input',
          (field) => (field as HTMLInputElement).value === '',
        ),
      'the field emptied',
    );
    expect(errors).toEqual([]);
  });

  test('copies the device details to the clipboard without a network name or address', async () => {
    const unit = await unitOf('b3', ['--talkative']);
    const { run, page, errors } = await settingsOn(unit);
    // Only what the unit itself says is taken out: its own words are seen to hold them.
    const status = JSON.stringify((await snapshot(run)).status);
    expect(status).toMatch(/Larkspur.*192\.168\.1\.50.*00:1A:2B:3C:4D:5E/);
    const unitLog = await invoke(run, 'vevidoz_unit_log');
    expect(JSON.stringify(unitLog)).toContain('Oak Lane Guest');

    const copyWidth = () =>
      page.$$eval(
        'button',
        (buttons) =>
          buttons
            .find((button) => ['Copy device details', 'Copied'].includes(button.innerText.trim()))
            ?.getBoundingClientRect().width,
      );
    const before = await copyWidth();
    await clickOn(page, 'button', 'Copy device details');
    await eventually(async () => (await texts(page, 'button')).includes('Copied'), 'Copied');
    // It keeps its width, so that it stays under the pointer.
    expect(await copyWidth()).toBe(before);
    await screenshot('settings-copied');
    const { stdout: report } = await run$('xclip', ['-selection', 'clipboard', '-o']);
    expect(report.length).toBeLessThanOrEqual(3900);
    expect(report).toMatch(/^Corvani 1\.0\.0-beta\.5\nDevice: Vevidoz B-series\n/);
    expect(report).toContain('"radioLink": "http://<id>.radio-directory.example/play?station=9');
    expect(report).toContain('Recent log (addresses removed):');
    expect(report).toContain("The unit's own log (addresses removed):");
    expect(report).toContain('wifi: joined <network> as <address> (<mac>)');
    // A line cut short keeps no part of the address where it was cut.
    expect(report).toMatch(/upnp: announce\.+ <a…\n/);
    for (const leak of [
      /\b\d{1,3}(\.\d{1,3}){3}\b/,
      /\b[0-9a-f]{2}([:-][0-9a-f]{2}){5}\b/i,
      /001a2b3c4d5e/i,
      /Larkspur|Oak Lane/,
      /vz4k2q9/,
      /"(ssid|ssids|ip|mac)"/,
    ]) {
      expect(report).not.toMatch(leak);
    }
    await sleep(2100);
    expect(await texts(page, 'button')).toContain('Copy device details');
    expect(errors).toEqual([]);
  });
});

/** The program built with a feed and a key, as a build that publishes updates is. */
const updating = join(process.cwd(), 'build', 'release', 'tests', 'window', 'corvani-updating');

/** A feed, and the updating build on a Helix unit, with Settings open. */
async function updatingRun(prepare: (user: User) => void = () => undefined) {
  const feed = await Feed.start();
  cleanUps.push(() => feed.stop());
  const unit = await unitOf('helix');
  const user = new User();
  prepare(user);
  const downloads = mkdtempSync(join(tmpdir(), 'corvani-downloads-'));
  const installerRan = join(user.tools, 'installer-ran');
  const publish = async (version: string, notes?: string, key?: string) =>
    feed.publish(version, installer, await feed.sign(installer, commentFor(version), key), notes);
  const start = async () => {
    const run = Run.start(
      user,
      { HELIX_ADDRESS: unit.address, TMPDIR: downloads, CORVANI_TEST_INSTALLER_RAN: installerRan },
      updating,
    );
    cleanUps.push(() => run.stop());
    const page = await run.page();
    await eventually(async () => (await snapshot(run)).phase === 'connected', 'the connection');
    await eventually(() => page.$('section[aria-label="Library"]'), 'the library pane');
    await pastTheOpening(page);
    await chooseSection(page, 'Settings');
    await eventually(() => page.$('.settings-panel'), 'Settings');
    return { run, page };
  };
  return { feed, user, installerRan, publish, start };
}

/** Pictures of the banner and of the Updates group. */
const lookAtUpdates = (page: Page, name: string) =>
  lookAtPart(page, name, async () => {
    await eventually(() => page.$('.update-state'), 'the Updates group');
    await page.$eval('.update-state', (line) =>
      line.closest('section')?.scrollIntoView({ block: 'start' }),
    );
  });

const banner = (page: Page) => texts(page, '.update-banner');
const updatesLine = (page: Page) => texts(page, '.update-state [role="status"]');

describe('updates in the window', () => {
  test('offers a release in the banner and Settings, puts it off, and installs the next', async () => {
    const { feed, publish, start, installerRan } = await updatingRun();
    const notes = [
      '## Better',
      '- **Faster** start, see [the site](https://elsewhere.example/x)',
      '- <img src="x" onerror="document.title=\'run\'"> stays text',
    ].join('\n');
    // Signed with a key that the program does not trust, so that its installation fails.
    await publish('1.1.0', notes, await feed.otherKey());
    const { run, page } = await start();

    await eventually(
      async () => (await banner(page)).some((text) => text.includes('Corvani 1.1.0 is available.')),
      'the banner',
    );
    await eventually(
      async () => (await texts(page, '.offer-notes li')).length === 2,
      'the release notes',
    );
    expect(await texts(page, '.offer-notes li')).toEqual([
      'Faster start, see the site',
      '<img src="x" onerror="document.title=\'run\'"> stays text',
    ]);
    expect(await page.$$('.offer-notes a, .offer-notes img')).toEqual([]);
    expect(await page.title()).toBe('Corvani');
    await lookAtUpdates(page, 'update-offered');

    await clickOn(page, '.update-banner button', 'Install and restart');
    await eventually(
      async () => (await texts(page, '.update-banner .problem'))[0]?.startsWith('Could not check'),
      'the failure in the banner',
    );
    expect((await texts(page, '.failed'))[0]).toMatch(/^Could not check for updates: /);
    expect(run.process.exitCode).toBeNull();
    expect(existsSync(installerRan)).toBe(false);
    await lookAtUpdates(page, 'update-failed');

    await clickOn(page, '.update-banner button', 'Later');
    await eventually(async () => (await banner(page)).length === 0, 'the banner put off');
    expect(await updatesLine(page)).toEqual(['Corvani 1.1.0 is available.']);

    // A new release, found at the next start, comes back to the banner and installs.
    await publish('1.2.0', 'Plays more music.');
    await page.reload();
    await pastTheOpening(page);
    await eventually(
      async () => (await banner(page)).some((text) => text.includes('Corvani 1.2.0 is available.')),
      'the banner for the next release',
    );
    await clickOn(page, '.update-banner button', 'Install and restart');
    expect(await run.exitCode()).toBe(0);
    await eventually(async () => existsSync(installerRan), 'the installer');
    expect(readFileSync(installerRan, 'utf8')).toBe('--passive');
    process.kill((await programAgain()).pid, 'SIGKILL');
  });

  test('after an installation that did not take, offers it again with a download link', async () => {
    const { publish, start, user } = await updatingRun((user) => {
      mkdirSync(user.configuration, { recursive: true });
      writeFileSync(join(user.configuration, 'update-attempt'), '1.0.0-beta.5 1.1.0');
    });
    await publish('1.1.0');
    const { page } = await start();
    await eventually(
      async () =>
        (await banner(page)).some((text) => text.includes("It didn't install last time.")),
      'the note in the banner',
    );
    expect(await texts(page, '.update-banner button')).toEqual(['Try again', 'Later']);
    const settingsNote = await texts(page, '.settings-panel p.muted');
    expect(settingsNote).toContain(
      "It didn't install last time. Try again, or download it from the website.",
    );
    await lookAtUpdates(page, 'update-stalled');
    await clickOn(page, '.update-banner a', 'Download');
    await clickOn(page, '.settings-panel a', 'download it from the website');
    await eventually(async () => user.openedAddresses().length === 2, 'the browser');
    expect(user.openedAddresses()).toEqual([
      'https://corvani.example/download',
      'https://corvani.example/download',
    ]);
    expect(existsSync(join(user.configuration, 'update-attempt'))).toBe(false);
  });
});
