import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import type { Page } from 'puppeteer-core';
import { afterEach, describe, expect, test } from 'vitest';
import {
  closeWindow,
  eventually,
  minimiseWindow,
  restoreWindow,
  screenshot,
  sleep,
  windowsNamed,
} from './desktop.ts';
import { invoke, snapshot } from './page.ts';
import { Run, User } from './program.ts';
import { SimulatedUnit } from './unit.ts';
import { chooseSection, clickOn, lookAt, openedOn, press, texts, type Opened } from './views.ts';

const run$ = promisify(execFile);

const runs: Run[] = [];
const units: SimulatedUnit[] = [];
afterEach(async () => {
  await Promise.all(runs.splice(0).map((run) => run.stop()));
  await Promise.all(units.splice(0).map((unit) => unit.stop()));
});

async function unitOf(family: 'helix' | 'b2' | 'b3'): Promise<SimulatedUnit> {
  const unit = await SimulatedUnit.start(family);
  units.push(unit);
  return unit;
}

/** Corvani on the unit, once the opening has made way for its views. */
async function opened(
  unit: SimulatedUnit,
  user = new User(),
  environment: Record<string, string> = {},
): Promise<Opened> {
  const shown = await openedOn(unit, user, environment);
  runs.push(shown.run);
  await eventually(
    () => shown.page.evaluate(() => !document.querySelector('.opening-screen')),
    'the opening to end',
  );
  return shown;
}

/** What the unit's status says now, as the page is told it. */
interface Said {
  playing: boolean;
  track: string | null;
  volume: number | null;
  zone: string | null;
  shuffle: boolean | null;
  position: number | null;
  length: number | null;
}
const said = async (run: Run) => (await snapshot(run)).status as unknown as Said;

async function until(run: Run, what: string, test: (status: Said) => boolean): Promise<void> {
  await eventually(async () => test(await said(run)), what).catch(async (error: unknown) => {
    throw new Error(`${String(error)}; the unit says ${JSON.stringify(await said(run))}`);
  });
}

const column = 'section[aria-label="Now playing"]';
const titleIs = (page: Page, title: string) =>
  eventually(async () => (await texts(page, `${column} h2`))[0] === title, `the title "${title}"`);

/** Clicks a slider at a share of its width, as a person would. */
async function clickSlider(page: Page, label: string, share: number): Promise<void> {
  const slider = await page.$(`input[aria-label="${label}"]`);
  const box = await slider?.boundingBox();
  if (!box) throw new Error(`No slider "${label}"`);
  // The thumb is 14 px wide: its centre runs from 7 px in to 7 px short of the end.
  await page.mouse.click(box.x + 7 + (box.width - 14) * share, box.y + box.height / 2);
}

const focusOn = (page: Page, selector: string) =>
  page.$eval(selector, (element) => (element as HTMLElement).focus());

/**
 * Whether the column's parts stand one under the other inside it, none over the next or past its
 * sides, and the title within its two lines.
 */
const laidOut = (page: Page) =>
  page.$eval(column, (box) => {
    const outer = box.getBoundingClientRect();
    const parts = [...box.children].map((child) => child.getBoundingClientRect());
    const problems: string[] = [];
    parts.forEach((part, n) => {
      if (part.left < outer.left - 0.5 || part.right > outer.right + 0.5)
        problems.push(`${n} sides`);
      const next = parts[n + 1];
      if (next && part.bottom > next.top + 0.5) problems.push(`${n} over ${n + 1}`);
    });
    const title = box.querySelector('h2');
    if (title && title.scrollWidth > title.clientWidth + 1) problems.push('title too wide');
    return problems;
  });

const disabled = (page: Page, labels: string[]) =>
  page.evaluate(
    (wanted) =>
      wanted.map(
        (label) =>
          document.querySelector<HTMLButtonElement>(`button[aria-label="${label}"]`)?.disabled,
      ),
    labels,
  );

async function sizeTo(page: Page, width: number, height: number): Promise<void> {
  const [window = ''] = await windowsNamed('Corvani');
  await run$('xdotool', ['windowsize', '--sync', window, String(width), String(height)]);
  await eventually(
    () => page.evaluate((wide) => innerWidth === wide, width),
    `the page at ${width} × ${height}`,
  );
  await sleep(300);
}

describe('now playing, on a Helix unit', () => {
  test('plays, skips, sets the volume and the zone by pointer and by keys, and plays from the card', async () => {
    const unit = await unitOf('helix');
    const { page, run, errors } = await opened(unit);
    await titleIs(page, 'Overture for Tin Whistle');
    expect(await texts(page, `${column} p`)).toEqual(['Wenna Calloway', 'Songs from the Slipway']);

    await press(page, 'Play');
    await until(run, 'play', (status) => status.playing);
    await page.waitForSelector('button[aria-label="Stop"]');
    await press(page, 'Next');
    await titleIs(page, 'Cartwheels');
    // The click left no focus behind, so Space plays and stops.
    await page.keyboard.press('Space');
    await until(run, 'stop', (status) => !status.playing);
    await page.keyboard.down('Control');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.up('Control');
    await titleIs(page, 'Night Ferry');
    await focusOn(page, 'button[aria-label="Back"]');
    await page.keyboard.press('Enter');
    await titleIs(page, 'Cartwheels');
    // The keyboard's place shows.
    await page.keyboard.press('Tab');
    expect(await page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe(
      'Play',
    );
    await sleep(300);
    await screenshot('now-helix-focus');

    await clickSlider(page, 'Volume', 0.8);
    await until(run, 'the volume by pointer', (status) => Math.abs((status.volume ?? 0) - 80) <= 2);
    const before = (await said(run)).volume ?? 0;
    await focusOn(page, 'input[aria-label="Volume"]');
    for (let n = 0; n < 3; n += 1) await page.keyboard.press('ArrowRight');
    await until(run, 'the volume by keys', (status) => status.volume === before + 3);
    expect(await texts(page, '.volume-row .figures')).toEqual([String(before + 3)]);

    const zonesOpen = async () => {
      await sleep(300);
      if (await page.$('[role="listbox"]:not(.pop-leave-active)')) return;
      await clickOn(page, 'button[aria-haspopup="listbox"]', 'Sitting Room');
      await page.waitForSelector('[role="listbox"][aria-label="Zone"]');
    };
    await lookAt(page, 'now-helix-zones', 'Playing', zonesOpen);
    await zonesOpen();
    await clickOn(page, '[role="option"]', 'Kitchen');
    await until(run, 'the zone by pointer', (status) => status.zone === 'Kitchen');
    await focusOn(page, 'button[aria-haspopup="listbox"]');
    await page.keyboard.press('Enter');
    await page.waitForSelector('[role="listbox"]');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await until(run, 'the zone by keys', (status) => status.zone === 'Study');
    expect(await texts(page, 'button[aria-haspopup="listbox"]')).toEqual(['Study']);
    expect(await page.$('[role="listbox"]')).toBeNull();

    await invoke(run, 'helix_press', { key: 'play' });
    await until(run, 'play', (status) => status.playing);
    await lookAt(page, 'now-helix-playing', 'Playing');
    expect(await laidOut(page)).toEqual([]);

    // The card's folder has its own cover.
    await chooseSection(page, 'SD Card');
    await clickOn(page, 'ul[aria-label="Files"] li .main', 'Music');
    await clickOn(page, 'ul[aria-label="Files"] li .main', 'Salt Roads');
    await clickOn(page, 'ul[aria-label="Files"] li .main', '01 Low Tide at Kell');
    await until(run, 'the card to play', (status) => status.track === 'Low Tide at Kell');
    await titleIs(page, 'Low Tide at Kell');
    await page.waitForSelector(`${column} img[alt="Cover art"]`, { visible: true });

    // A station whose logo cannot be had: the disc stands in for it, and turns. While it starts
    // only the eject works, and a stream has no tracks to skip.
    await chooseSection(page, 'Radio');
    await clickOn(page, 'div[role="tabpanel"] li .name', 'Radio Wren');
    await titleIs(page, 'Radio Wren');
    await page.waitForSelector(`${column} svg.disc.turning`, { visible: true });
    expect(
      await disabled(page, ['Eject', 'Back', 'Stop', 'Next', 'Remove from favourites']),
    ).toEqual([false, true, true, true, false]);
    await lookAt(page, 'now-helix-radio-no-cover', 'Radio');
    expect(await page.$(`${column} img`)).toBeNull();
    expect(errors).toEqual([]);
  }, 120_000);
});

// Markup in a name from the unit is only ever text.
const LONG_TITLE =
  '<b>Folded Boats</b> (Live at the Harbour Rooms, Second Night, Recorded from the Desk Without Cuts) <img src=x onerror=alert(1)>';

describe('now playing, on a B-series unit', () => {
  test('plays, seeks and turns random play over by pointer and by keys, and plays to a room', async () => {
    const unit = await unitOf('b3');
    const { page, run, errors } = await opened(unit);
    await titleIs(page, 'Folded Boats');
    const renamed = await invoke(run, 'vevidoz_rename', { id: 2_000_004, name: LONG_TITLE });
    expect(renamed).toEqual({ resolved: null });
    await page.keyboard.press('Space');
    await until(run, 'play', (status) => status.playing);
    expect(await texts(page, '.track-time > span')).toEqual(['0:00', '3:07']);

    await clickSlider(page, 'Position in the track', 0.5);
    await until(run, 'the seek by pointer', (status) => Math.abs((status.position ?? 0) - 93) <= 2);
    expect((await texts(page, '.track-time > span'))[0]).toMatch(/^1:3\d$/);
    await focusOn(page, 'input[aria-label="Position in the track"]');
    await page.keyboard.press('Home');
    await until(run, 'the seek by keys', (status) => status.position === 0);
    await eventually(async () => (await texts(page, '.track-time > span'))[0] === '0:00', '0:00');

    await press(page, 'Random play');
    await until(run, 'random play by pointer', (status) => status.shuffle === true);
    await page.waitForSelector('button[aria-label="Random play"][aria-checked="true"]');
    await focusOn(page, 'button[aria-label="Random play"]');
    await page.keyboard.press('Space');
    await until(run, 'random play by keys', (status) => status.shuffle === false);
    expect((await said(run)).playing).toBe(true);

    // Played from the library, under the long name it was given there.
    await chooseSection(page, 'Library');
    await clickOn(page, '[role="tab"]', 'Tracks');
    await clickOn(page, 'ul[aria-label="Tracks"] .main .name', LONG_TITLE);
    await titleIs(page, LONG_TITLE);
    expect(await page.$(`${column} h2 *`)).toBeNull();
    await lookAt(page, 'now-vevidoz-long-title', 'Playing');
    // However low the window, the cover stays square and at least 160 px, and the column fits
    // the window's height unless the cover is already that small, when it scrolls.
    const shapes: [number, number, boolean][] = [];
    for (const [width, height] of [
      [980, 740],
      [980, 560],
      [380, 560],
    ] as const) {
      await sizeTo(page, width, height);
      if (width < 768) await chooseSection(page, 'Playing');
      await sleep(600);
      expect(await laidOut(page)).toEqual([]);
      const shown = await page.$eval(column, (box) => {
        const cover = box.querySelector('.cover-art')?.getBoundingClientRect();
        return {
          side: cover?.width,
          height: cover?.height,
          scrolls: box.scrollHeight > box.clientHeight,
        };
      });
      expect(shown.height).toBe(shown.side);
      shapes.push([width, shown.side ?? 0, shown.scrolls]);
    }
    expect(shapes.every(([, side, scrolls]) => side >= 160 && (!scrolls || side === 160))).toBe(
      true,
    );
    expect(shapes[0]?.[2]).toBe(false);
    expect(shapes[2]).toEqual([380, 160, true]);
    await screenshot('now-vevidoz-low-window');
    await sizeTo(page, 980, 740);

    await clickOn(page, 'button[aria-haspopup="listbox"]', (await said(run)).zone ?? 'No zone');
    await clickOn(page, '[role="option"]', 'Kitchen');
    await until(run, 'the room', (status) => status.zone === 'Kitchen');
    // A room says what it plays, but not how far into it.
    await titleIs(page, 'Low Tide at Kell');
    expect(await page.$('.track-time')).toBeNull();
    await lookAt(page, 'now-vevidoz-room', 'Playing');
    expect(errors).toEqual([]);
  }, 120_000);
});

describe('the column of now playing', () => {
  test('keeps the preferences that it follows through a restart', async () => {
    const unit = await unitOf('helix');
    const user = new User();
    let { page, run } = await opened(unit, user);
    await chooseSection(page, 'Settings');
    for (const name of [
      'Bars under the cover',
      'Keep Corvani in the tray when its window closes',
    ]) {
      const toggle = await page.waitForSelector(`[role="switch"][aria-label="${name}"]`);
      await toggle?.evaluate((found) => found.scrollIntoView({ block: 'center' }));
      await toggle?.click();
      await page.waitForSelector(`[role="switch"][aria-label="${name}"][aria-checked="false"]`);
    }
    await clickOn(page, '[role="radiogroup"][aria-label="Appearance"] [role="radio"]', 'Light');
    await closeWindow('Corvani');
    expect(await run.exitCode()).toBe(0);

    ({ page, run } = await opened(unit, user));
    await invoke(run, 'helix_press', { key: 'play' });
    await until(run, 'play', (status) => status.playing);
    await page.waitForSelector('button[aria-label="Stop"]');
    await sleep(800);
    expect(await page.$('button[aria-label="Open the full-window visualiser"]')).toBeNull();
    expect(await page.evaluate(() => getComputedStyle(document.body).backgroundColor)).toBe(
      'rgb(243, 241, 236)',
    );
    await invoke(run, 'helix_press', { key: 'play' });
  });
});

describe('the motion of now playing', () => {
  test('rests while the window is hidden, and is where the music is when it comes back', async () => {
    const unit = await unitOf('b3');
    const { page, run } = await opened(unit);
    await page.keyboard.press('Space');
    await until(run, 'play', (status) => status.playing);
    const elapsed = async () => (await texts(page, '.track-time > span'))[0] ?? '';
    await eventually(async () => (await elapsed()) !== '0:00', 'the clock to run');

    const [corvani = ''] = await windowsNamed('Corvani');
    await minimiseWindow(corvani);
    await eventually(
      () => page.evaluate(() => document.visibilityState === 'hidden'),
      'the page hidden',
    );
    const hidden = await elapsed();
    await sleep(2500);
    expect(await elapsed()).toBe(hidden);
    expect(await page.evaluate(() => 'pageHidden' in document.documentElement.dataset)).toBe(true);

    await restoreWindow(corvani);
    // The unit stood still meanwhile, so the page's own clock has run on by the time it was away.
    await eventually(
      async () => Number((await elapsed()).split(':')[1]) >= Number(hidden.split(':')[1]) + 2,
      'the clock to catch up',
    );
  });

  test('keeps still when the desktop asks for less motion', async () => {
    const unit = await unitOf('helix');
    const user = new User();
    const { page, run } = await opened(unit, user, user.turnAnimationsOff());
    // A station whose logo cannot be had, so that the disc shows.
    await invoke(run, 'helix_radio_act', { act: 'playFavourite', index: 1 });
    await until(run, 'the station', (status) => status.playing);
    const disc = await page.waitForSelector(`${column} svg.disc.turning`, { visible: true });
    await sleep(1000);
    expect(await disc?.evaluate((found) => getComputedStyle(found).transform)).toBe('none');
    expect(await page.$('button[aria-label="Open the full-window visualiser"]')).toBeNull();
  });
});
