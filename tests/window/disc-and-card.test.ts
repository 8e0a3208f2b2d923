import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'puppeteer-core';
import { describe, expect, test } from 'vitest';
import { activeWindow, dialogShown, eventually, screenshot, typeAndEnter } from './desktop.ts';
import { invoke, snapshot } from './page.ts';
import {
  chooseSection,
  clickOn,
  lookAt,
  openingOnUnits,
  texts,
  textsAre,
  withText,
  type Opened,
} from './views.ts';

const open = openingOnUnits();

/** Corvani on a simulated Helix unit, started with these options of the simulator. */
const opened = (options: string[] = []): Promise<Opened> => open('helix', options);

/** The names of the rows that the card's list draws. */
const cardRows = (page: Page) => texts(page, 'ul[aria-label="Files"] .name');

const openRow = (page: Page, name: string) =>
  clickOn(page, 'ul[aria-label="Files"] li .main', name);

async function rowsAre(page: Page, names: string[]): Promise<void> {
  await eventually(
    async () => JSON.stringify(await cardRows(page)) === JSON.stringify(names),
    `the rows ${names.join(', ')}`,
  );
}

/** Picks a place in the real dialog, which has taken the keyboard. */
async function pickInDialog(place: string, shot?: string): Promise<void> {
  const dialog = await dialogShown();
  if (shot) await screenshot(shot);
  await typeAndEnter(place);
  await eventually(async () => (await activeWindow()) !== dialog, 'the dialog to close');
}

const noticeText = (page: Page) =>
  page.$eval('.notice-toast', (toast) => toast.textContent?.trim());

describe("a Helix unit's disc", () => {
  test('is listed by track and plays the track clicked', async () => {
    const { run, page, errors } = await opened();
    const titles = await eventually(async () => {
      const listed = await texts(page, 'ol[aria-label="Tracks"] .name');
      return listed.length > 2 && listed;
    }, 'the tracks of the disc');
    // Each track shows its place on the disc, but the one that plays shows it playing.
    const leads = await page.$$eval('ol[aria-label="Tracks"] li', (rows) =>
      rows.map((row) => row.querySelector('.rest')?.textContent?.trim() ?? 'playing'),
    );
    expect(leads).toEqual(
      titles.map((title, n) =>
        leads[n] === 'playing' ? 'playing' : String(n + 1).padStart(2, '0'),
      ),
    );
    expect(leads.slice(1, 3)).toEqual(['02', '03']);
    const chosen = titles[2] ?? '';
    await clickOn(page, 'ol[aria-label="Tracks"] .name', chosen);
    await eventually(async () => {
      const status = (await snapshot(run)).status as { source: string; track: string } | null;
      return status?.source === 'CD' && status.track === chosen;
    }, 'the track to play');
    await eventually(
      async () => (await texts(page, '[aria-current="true"] .name')).includes(chosen),
      'the track marked as playing',
    );
    await lookAt(page, 'disc', 'CD');

    // Ctrl+F reaches the filter, which keeps what holds it and says when nothing does.
    await page.keyboard.down('Control');
    await page.keyboard.press('f');
    await page.keyboard.up('Control');
    await eventually(
      () => page.evaluate(() => document.activeElement?.matches('input[type="search"]')),
      'the filter to take the keyboard',
    );
    await page.keyboard.type('zzz');
    await eventually(
      async () => (await texts(page, '.list-note')).includes('No track matches “zzz”.'),
      'the note',
    );
    await page.keyboard.press('Escape');
    await eventually(
      async () => (await texts(page, 'ol[aria-label="Tracks"] .name')).length === titles.length,
      'every track again',
    );

    expect(await invoke(run, 'helix_press', { key: 'eject' })).toEqual({ resolved: null });
    await eventually(async () => (await texts(page, 'h2')).includes('No disc'), 'the empty drive');
    await lookAt(page, 'disc-none', 'CD');
    expect(errors).toEqual([]);
  });
});

/** The folder that `--card-folder` puts on the card. */
const largeFolder = 'Every Session Recorded at the Old Harbour Rooms, Kept Whole and Untrimmed';

describe("a Helix unit's SD card", () => {
  test('is browsed folder by folder, played from, and a folder of it saved where the user chose', async () => {
    const { run, page, user, errors } = await opened();
    await chooseSection(page, 'SD Card');
    await rowsAre(page, ['Music', 'Podcasts', 'notes']);
    expect(
      await page.$$eval('ul[aria-label="Files"] li .main', (rows) =>
        rows.map((row) => (row as HTMLButtonElement).disabled),
      ),
    ).toEqual([false, false, true]);

    await openRow(page, 'Music');
    await rowsAre(page, ['Café Séance', 'Salt Roads']);
    // Only the folder that keeps a cover shows one.
    await eventually(
      async () =>
        JSON.stringify(
          await page.$$eval('ul[aria-label="Files"] li', (rows) =>
            rows.map((row) => row.querySelector('img') !== null),
          ),
        ) === '[false,true]',
      'the cover of Salt Roads',
    );
    await lookAt(page, 'card-music', 'SD Card');

    await openRow(page, 'Salt Roads');
    await rowsAre(page, ['01 Low Tide at Kell', '02 Ropewalk']);
    expect(await texts(page, 'nav[aria-label="Folder"] .crumb')).toEqual([
      'SD Card',
      'Music',
      'Salt Roads',
    ]);
    await openRow(page, '02 Ropewalk');
    await eventually(
      async () => (await texts(page, '[aria-current="true"] .name')).includes('02 Ropewalk'),
      'the file marked as playing',
    );
    expect((await snapshot(run)).status?.track).toBe('Ropewalk');

    await clickOn(page, 'nav[aria-label="Folder"] button', 'Save');
    await pickInDialog(user.home, 'card-save-dialog');
    // Every file of the folder but its cover, shown or not.
    await eventually(
      async () => (await noticeText(page)) === 'Saved Salt Roads (3 files).',
      'the notice of the save',
    );
    const saved = join(user.home, 'Salt Roads');
    expect(readdirSync(saved).sort()).toEqual([
      '.index',
      '01 Low Tide at Kell.flac',
      '02 Ropewalk.flac',
    ]);
    expect(statSync(join(saved, '02 Ropewalk.flac')).size).toBe(48 * 1024);

    await clickOn(page, 'nav[aria-label="Folder"] .crumb', 'SD Card');
    await openRow(page, 'Podcasts');
    await eventually(
      async () => (await texts(page, '.list-note')).includes('This folder is empty.'),
      'the empty folder',
    );
    await lookAt(page, 'card-empty-folder', 'SD Card');
    expect(errors).toEqual([]);
  });

  test('is browsed from the keyboard, each folder handing the focus to its first row', async () => {
    const { page, errors } = await opened();
    await chooseSection(page, 'SD Card');
    await rowsAre(page, ['Music', 'Podcasts', 'notes']);
    const focused = () =>
      page.evaluate(() => {
        const element = document.activeElement;
        return element?.getAttribute('aria-label') ?? element?.textContent?.trim() ?? '';
      });
    const openFromKeyboard = async (name: string) => {
      await (await withText(page, 'ul[aria-label="Files"] li .main', name)).focus();
      await page.keyboard.press('Enter');
    };

    await openFromKeyboard('Music');
    await rowsAre(page, ['Café Séance', 'Salt Roads']);
    await eventually(async () => (await focused()) === 'Café Séance', 'the first row');
    // An empty folder has no row to take it, and hands it to the way back up.
    await clickOn(page, 'nav[aria-label="Folder"] .crumb', 'SD Card');
    await rowsAre(page, ['Music', 'Podcasts', 'notes']);
    await openFromKeyboard('Podcasts');
    await eventually(
      async () => (await texts(page, '.list-note')).includes('This folder is empty.'),
      'the empty folder',
    );
    await eventually(async () => (await focused()) === 'Up one folder', 'the way back up');
    expect(errors).toEqual([]);
  });

  test('shows how far a save has come, with every other save held back meanwhile', async () => {
    const { page, user, errors } = await opened(['--card-folder', '2000']);
    await chooseSection(page, 'SD Card');
    await rowsAre(page, [largeFolder, 'Music', 'Podcasts', 'notes']);
    await page.click(`button[aria-label="Save ${largeFolder} to your computer"]`);
    await pickInDialog(user.home);
    const progress = await eventually(async () => {
      const [name, count] = await texts(page, '.saving-progress p > span');
      return /^Saving \d{4} /.test(name ?? '') && /^\d+ of 2000$/.test(count ?? '') && count;
    }, 'the progress of the save');
    expect(Number(progress.split(' ')[0])).toBeGreaterThan(1);
    const saves = await page.$$eval('button[aria-label^="Save"], button[title^="Save"]', (found) =>
      found.map((button) => (button as HTMLButtonElement).disabled),
    );
    expect(saves).toHaveLength(4);
    expect(saves.every(Boolean)).toBe(true);
    await lookAt(page, 'card-saving', 'SD Card');
    expect(errors).toEqual([]);
  });

  test('opens a folder of thousands of files without a stall', async () => {
    const { page, errors } = await opened(['--card-folder', '5000']);
    await chooseSection(page, 'SD Card');
    await rowsAre(page, [largeFolder, 'Music', 'Podcasts', 'notes']);
    await openRow(page, largeFolder);
    await eventually(async () => (await cardRows(page))[0]?.startsWith('0001 '), 'the first rows');
    // The folder opens without a stall because only the rows near the view are in the document;
    // how long it takes is for the benchmarks to measure.
    expect((await cardRows(page)).length).toBeLessThan(60);
    await lookAt(page, 'card-thousands', 'SD Card');

    await page.$eval('ul[aria-label="Files"]', (list) => {
      const scroller = list.parentElement;
      if (scroller) scroller.scrollTop = scroller.scrollHeight;
    });
    await eventually(
      async () => (await cardRows(page)).at(-1)?.startsWith('5000 '),
      'the last row',
    );
    await lookAt(page, 'card-thousands-end', 'SD Card');
    expect(errors).toEqual([]);
  });

  test('says so when the slot is empty', async () => {
    const { page, errors } = await opened(['--no-card']);
    await chooseSection(page, 'SD Card');
    await eventually(async () => (await texts(page, 'h2')).includes('No SD card'), 'the note');
    await lookAt(page, 'card-none', 'SD Card');
    expect(errors).toEqual([]);
  });
});

describe("a Helix unit's lists that could not be read", () => {
  test('say so in place of an empty list, and are read again when asked', async () => {
    const { page, errors } = await opened(['--fail-once', 'getTracks', '--fail-once', 'getFiles']);
    await textsAre(page, '.empty-state h2', ['Couldn’t read the tracks of this disc']);
    await lookAt(page, 'disc-failed', 'CD');
    await clickOn(page, '.empty-state button', 'Try again');
    await eventually(
      async () => (await texts(page, 'ol[aria-label="Tracks"] .name')).length > 2,
      'the tracks of the disc',
    );

    await chooseSection(page, 'SD Card');
    await textsAre(page, '.empty-state h2', ['Couldn’t read the SD card']);
    expect(await texts(page, '.list-note')).toEqual([]);
    await lookAt(page, 'card-failed', 'SD Card');
    await clickOn(page, '.empty-state button', 'Try again');
    await rowsAre(page, ['Music', 'Podcasts', 'notes']);
    expect(errors).toEqual([]);
  });
});
