import type { ElementHandle, Page } from 'puppeteer-core';
import { describe, expect, test } from 'vitest';
import { eventually, screenshot, sleep } from './desktop.ts';
import { invoke, snapshot } from './page.ts';
import type { Run } from './program.ts';
import {
  chooseSection,
  clickOn,
  greeted,
  lookAt,
  noticeIs,
  openingOnUnits,
  press,
  texts,
  textsAre,
  type Opened,
} from './views.ts';

const open = openingOnUnits();

/** Corvani on a simulated B-series unit, with its sections shown. */
const opened = (family: 'b2' | 'b3', options: string[] = []): Promise<Opened> =>
  // The greeting names the model, and only a B3 keeps a queue.
  open(family, ['--greeting-port', '1956', ...options]);

/** The element of `selector` whose label, or else text, is `text`, once there is one. */
function find(page: Page, selector: string, text: string): Promise<ElementHandle> {
  return eventually(async () => {
    for (const candidate of await page.$$(selector)) {
      const said = await candidate.evaluate(
        (found) => found.getAttribute('aria-label') ?? found.textContent?.trim(),
      );
      if (said === text) return candidate;
    }
    return undefined;
  }, `"${text}"`);
}

/** The simulated unit's tracks, in the order in which it lists them. */
const everyTrack = [
  'Low Tide at Kell',
  'Ropewalk',
  'The Lantern Keeper',
  'Folded Boats',
  'Gulls & Greys',
  'Harbour Lights',
  'Stillwater',
  'Bramley',
  'Ladder Song',
  'Moorland Radio',
  'Peat Fire',
];

const rowNames = (page: Page, list: string) => texts(page, `ul[aria-label="${list}"] .name`);

/** Waits until the list of that label shows these rows. */
async function rowsAre(page: Page, list: string, names: string[]): Promise<void> {
  await eventually(
    async () => JSON.stringify(await rowNames(page, list)) === JSON.stringify(names),
    `${list}: ${names.join(', ')}`,
  ).catch(async (error: unknown) => {
    throw new Error(`${String(error)}; it shows ${(await rowNames(page, list)).join(', ')}`);
  });
}

const openRow = (page: Page, list: string, name: string) =>
  clickOn(page, `ul[aria-label="${list}"] .main .name`, name);

/** Picks an entry of the open item menu by its name. */
const inMenu = (page: Page, name: string) =>
  clickOn(page, '[role="menu"]:not(.pop-leave-active) button .truncate', name);

/** Waits for the notice, and puts it away. */
async function noticeSays(page: Page, text: string): Promise<void> {
  await noticeIs(page, text);
  await page.click('.notice-toast');
}

async function status(run: Run): Promise<{ track: string | null; playing: boolean }> {
  const { status } = await snapshot(run);
  return status ?? { track: null, playing: false };
}

/** The unit's own answer to a command, asked behind the page's back. */
async function unitSays(run: Run, name: string, args?: unknown): Promise<unknown> {
  const settled = await invoke(run, name, args);
  if (!('resolved' in settled)) throw new Error(`${name} failed: ${JSON.stringify(settled)}`);
  return settled.resolved;
}

/** The way back out of an opened artist, album or playlist; what plays has a "Back" of its own. */
const goBack = (page: Page) => page.click('nav.path-bar button[aria-label="Back"]');

async function typeInto(page: Page, label: string, text: string): Promise<void> {
  const field = await find(page, 'input', label);
  await field.click({ count: 3 });
  await page.keyboard.press('Backspace');
  await field.type(text);
}

describe("a B-series unit's library", () => {
  test('searches, opens an artist and an album, plays, and shows the cover larger', async () => {
    const { page, run, errors } = await opened('b3');
    await chooseSection(page, 'Library');
    await rowsAre(page, 'Artists', [
      'Halden Marsh',
      'Mira Olsk & the Tovelings',
      'The Quiet Orchard',
    ]);
    await lookAt(page, 'library-artists', 'Library');

    await clickOn(page, '[role="tab"]', 'Tracks');
    await typeInto(page, 'Search tracks', 'har');
    await rowsAre(page, 'Tracks', ['Harbour Lights']);
    expect(await texts(page, 'ul[aria-label="Tracks"] .small')).toEqual([
      'Mira Olsk & the Tovelings · Paper Harbour',
    ]);
    await typeInto(page, 'Search tracks', 'zzz');
    await eventually(
      async () => (await texts(page, '.list-note')).includes('Nothing matches “zzz”.'),
      'the empty search',
    );
    await lookAt(page, 'library-nothing', 'Library');
    await typeInto(page, 'Search tracks', '');
    await rowsAre(page, 'Tracks', everyTrack);
    await clickOn(page, '[role="tab"]', 'Artists');

    await openRow(page, 'Artists', 'Halden Marsh');
    await rowsAre(page, 'Halden Marsh', ['Salt Roads', 'Inland']);
    expect(await page.$('[aria-label="Browse by"]')).toBeNull();
    await openRow(page, 'Halden Marsh', 'Salt Roads');
    await rowsAre(page, 'Salt Roads', ['Low Tide at Kell', 'Ropewalk', 'The Lantern Keeper']);
    await openRow(page, 'Salt Roads', 'Ropewalk');
    await eventually(async () => (await status(run)).track === 'Ropewalk', 'Ropewalk to play');
    await eventually(
      async () => (await texts(page, '[aria-current="true"] .name')).includes('Ropewalk'),
      'the playing row',
    );
    await lookAt(page, 'library-album', 'Library');

    const cover = await find(page, 'button', 'Show the cover of Salt Roads larger');
    await eventually(
      () => cover.evaluate((button) => !(button as HTMLButtonElement).disabled),
      'the cover',
    );
    await cover.click();
    await find(page, '[role="dialog"]', 'The cover of Salt Roads');
    await sleep(300);
    await screenshot('library-cover-980');
    await page.keyboard.press('Escape');
    await eventually(async () => (await page.$('[role="dialog"]')) === null, 'the cover to close');

    await goBack(page);
    await rowsAre(page, 'Halden Marsh', ['Salt Roads', 'Inland']);
    await goBack(page);
    await rowsAre(page, 'Artists', [
      'Halden Marsh',
      'Mira Olsk & the Tovelings',
      'The Quiet Orchard',
    ]);
    expect(errors).toEqual([]);
  });

  test('queues, renames, moves an album and deletes only what it finds again', async () => {
    const { page, run, errors } = await opened('b3');
    await chooseSection(page, 'Library');
    await clickOn(page, '[role="tab"]', 'Tracks');
    await rowsAre(page, 'Tracks', everyTrack);
    await openRow(page, 'Tracks', 'The Lantern Keeper');
    await eventually(async () => (await status(run)).track === 'The Lantern Keeper', 'the play');
    await press(page, 'More for Bramley');
    await sleep(200);
    await screenshot('library-menu-980');
    await inMenu(page, 'Add to queue');
    await noticeSays(page, '“Bramley” added to the queue.');
    await unitSays(run, 'helix_press', { key: 'next' });
    await eventually(async () => (await status(run)).track === 'Bramley', 'the queued track');

    await press(page, 'Rename Peat Fire');
    const field = await find(page, 'input', 'New name for Peat Fire');
    await field.type('Turf Fire');
    await page.keyboard.press('Enter');
    await eventually(
      async () => (await rowNames(page, 'Tracks')).includes('Turf Fire'),
      'the new name',
    );

    await clickOn(page, '[role="tab"]', 'Albums');
    await rowsAre(page, 'Albums', ['Salt Roads', 'Paper Harbour', 'Windfall', 'Inland']);
    await press(page, 'Rename Inland');
    await find(page, 'input', 'New name for Inland');
    await typeInto(page, 'Artist', 'The Quiet Orchard');
    await lookAt(page, 'library-rename', 'Library');
    await clickOn(page, '.rename-item button', 'Save');
    await eventually(
      async () =>
        (await texts(page, 'ul[aria-label="Albums"] .small')).at(-1) === 'The Quiet Orchard',
      'the album under its new artist',
    );

    // The unit renames the track behind the view's back: the row that still says otherwise
    // deletes nothing, and the list comes back as the unit has it.
    await clickOn(page, '[role="tab"]', 'Tracks');
    await eventually(
      async () => (await rowNames(page, 'Tracks')).includes('Ladder Song'),
      'tracks',
    );
    const [ladder] = (await unitSays(run, 'vevidoz_search', {
      kind: 'tracks',
      text: 'Ladder Song',
      offset: 0,
      count: 5,
    })) as { id: number }[];
    await unitSays(run, 'vevidoz_rename', { id: ladder?.id, name: 'Ladder Song (Live)' });
    await press(page, 'More for Ladder Song');
    await inMenu(page, 'Delete from the Vevidoz…');
    await find(
      page,
      '[role="group"]',
      "Delete the track “Ladder Song” from the Vevidoz? Its files are removed from the disk, and this can't be undone.",
    );
    await lookAt(page, 'library-confirm', 'Library');
    await clickOn(page, '.confirm-row button', 'Delete');
    await noticeSays(
      page,
      'The library has changed, and "Ladder Song" isn\'t where it was. Look again and try once more.',
    );
    await eventually(
      async () => (await rowNames(page, 'Tracks')).includes('Ladder Song (Live)'),
      'the list as it is now',
    );

    await press(page, 'More for Ladder Song (Live)');
    await inMenu(page, 'Delete from the Vevidoz…');
    await clickOn(page, '.confirm-row button', 'Delete');
    await noticeSays(page, '“Ladder Song (Live)” is deleted.');
    await eventually(
      async () => !(await rowNames(page, 'Tracks')).includes('Ladder Song (Live)'),
      'the row to go',
    );
    expect(
      await unitSays(run, 'vevidoz_search', {
        kind: 'tracks',
        text: 'Ladder',
        offset: 0,
        count: 5,
      }),
    ).toEqual([]);
    expect(errors).toEqual([]);
  });

  test('is used from the keyboard', async () => {
    const { page, errors } = await opened('b3');
    await chooseSection(page, 'Library');
    await rowsAre(page, 'Artists', [
      'Halden Marsh',
      'Mira Olsk & the Tovelings',
      'The Quiet Orchard',
    ]);
    const focused = () =>
      page.evaluate(() => {
        const element = document.activeElement;
        return element?.getAttribute('aria-label') ?? element?.textContent?.trim() ?? '';
      });
    await page.keyboard.down('Control');
    await page.keyboard.press('f');
    await page.keyboard.up('Control');
    await eventually(async () => (await focused()) === 'Search artists', 'the search box');
    // Past the kinds, to the first artist, which opens with Enter and hands the focus on.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    expect(await focused()).toBe('Halden Marsh');
    await page.keyboard.press('Enter');
    await rowsAre(page, 'Halden Marsh', ['Salt Roads', 'Inland']);
    await eventually(async () => (await focused()).startsWith('Salt Roads'), 'the first album');
    for (const label of ['Play Salt Roads', 'Rename Salt Roads', 'More for Salt Roads']) {
      await page.keyboard.press('Tab');
      expect(await focused()).toBe(label);
    }
    await page.keyboard.press('Enter');
    await eventually(async () => (await focused()) === 'Play now', 'the menu');
    // The queue is offered once the unit's greeting, which takes half a second, names a B3.
    await eventually(
      async () => (await texts(page, '[role="menu"] button')).includes('Add to queue'),
      'the queue in the menu',
    );
    await page.keyboard.press('ArrowDown');
    await eventually(async () => (await focused()) === 'Add to queue', 'the next entry');
    await sleep(400);
    await screenshot('library-keyboard-980');
    await page.keyboard.press('Escape');
    await eventually(async () => (await focused()) === 'More for Salt Roads', 'the way back');
    expect(await page.$('[role="menu"]:not(.pop-leave-active)')).toBeNull();
    expect(errors).toEqual([]);
  });

  test('says that a list could not be read in place of an empty one, and reads it again', async () => {
    const { page, errors } = await opened('b3', [
      '--fail-once',
      '?search&',
      '--fail-once',
      'listartist',
    ]);
    await chooseSection(page, 'Library');
    await textsAre(page, '.empty-state h2', ['Couldn’t read the library']);
    expect(await texts(page, '.list-note')).toEqual([]);
    await lookAt(page, 'library-failed', 'Library');
    await clickOn(page, '.empty-state button', 'Try again');
    await rowsAre(page, 'Artists', [
      'Halden Marsh',
      'Mira Olsk & the Tovelings',
      'The Quiet Orchard',
    ]);
    await openRow(page, 'Artists', 'Halden Marsh');
    await textsAre(page, '.empty-state h2', ['Couldn’t read this artist’s albums']);
    await clickOn(page, '.empty-state button', 'Try again');
    await rowsAre(page, 'Halden Marsh', ['Salt Roads', 'Inland']);
    expect(errors).toEqual([]);
  });

  test('offers no queue on a B2', async () => {
    const { page, run, errors } = await opened('b2');
    await chooseSection(page, 'Library');
    await clickOn(page, '[role="tab"]', 'Tracks');
    await press(page, 'More for Ropewalk');
    await eventually(
      async () => (await texts(page, '[role="menu"] button')).includes('Add to playlist'),
      'the menu',
    );
    await greeted(run);
    expect(await texts(page, '[role="menu"] button .truncate')).toEqual([
      'Play now',
      'Add to playlist',
      'Delete from the Vevidoz…',
    ]);
    expect(errors).toEqual([]);
  });
});

describe("a B-series unit's playlists", () => {
  test('makes a playlist, fills it, plays from it, takes out an entry, renames and deletes it', async () => {
    const { page, run, errors } = await opened('b3');
    await chooseSection(page, 'Playlists');
    await rowsAre(page, 'Playlists', ['Road Trip', 'Sunday Morning']);
    await lookAt(page, 'playlists', 'Playlists');
    await clickOn(page, 'button', 'New playlist');
    await (await find(page, 'input', "New playlist's name")).type('Late Night');
    await clickOn(page, 'button', 'Make');
    await rowsAre(page, 'Playlists', ['Late Night', 'Road Trip', 'Sunday Morning']);
    await openRow(page, 'Playlists', 'Late Night');
    await eventually(
      async () => (await texts(page, '.list-note')).includes('This playlist is empty.'),
      'the empty playlist',
    );
    await goBack(page);

    // Ropewalk twice, with another track between.
    await chooseSection(page, 'Library');
    await clickOn(page, '[role="tab"]', 'Tracks');
    for (const name of ['Ropewalk', 'Bramley', 'Ropewalk']) {
      await press(page, `More for ${name}`);
      await inMenu(page, 'Add to playlist');
      await inMenu(page, 'Late Night');
      await noticeSays(page, `“${name}” added to Late Night.`);
    }

    await chooseSection(page, 'Playlists');
    await openRow(page, 'Playlists', 'Late Night');
    await rowsAre(page, 'Late Night', ['Ropewalk', 'Bramley', 'Ropewalk']);
    await lookAt(page, 'playlist-opened', 'Playlists');
    await openRow(page, 'Late Night', 'Bramley');
    await eventually(async () => (await status(run)).track === 'Bramley', 'Bramley to play');
    const takeOuts = await page.$$('button[aria-label="Take Ropewalk out of Late Night"]');
    const second = takeOuts[1];
    if (!second) throw new Error('There is no second Ropewalk.');
    await second.evaluate((button) => button.closest('li')?.scrollIntoView());
    await (
      (await second.evaluateHandle((button) => button.closest('li') as Element)) as ElementHandle
    ).hover();
    await second.click();
    await rowsAre(page, 'Late Night', ['Ropewalk', 'Bramley']);

    // The unit's playlist moves on behind the view's back: the entry that is no longer where the
    // view shows it is left alone, and the view shows the playlist as it now is.
    const [late] = (
      (await unitSays(run, 'vevidoz_playlists')) as { id: number; name: string }[]
    ).filter(({ name }) => name === 'Late Night');
    await unitSays(run, 'vevidoz_remove_from_playlist', {
      playlist: late?.id,
      place: 0,
      track: (
        (await unitSays(run, 'vevidoz_playlist_tracks', { playlist: late?.id })) as { id: number }[]
      )[0]?.id,
    });
    await press(page, 'Take Bramley out of Late Night');
    await noticeSays(
      page,
      'The playlist has changed since it was opened. Open it again and try once more.',
    );
    await rowsAre(page, 'Late Night', ['Bramley']);

    await goBack(page);
    await rowsAre(page, 'Playlists', ['Late Night', 'Road Trip', 'Sunday Morning']);
    await press(page, 'Rename Late Night');
    await typeInto(page, 'New name for Late Night', 'Late Night Drive');
    await page.keyboard.press('Enter');
    await rowsAre(page, 'Playlists', ['Late Night Drive', 'Road Trip', 'Sunday Morning']);

    // Renamed behind the view's back, a playlist is not deleted under the name it had.
    await unitSays(run, 'vevidoz_rename', { id: late?.id, name: 'Small Hours' });
    await press(page, 'Delete Late Night Drive');
    await find(
      page,
      '[role="group"]',
      'Delete the playlist “Late Night Drive”? Its tracks stay in the library.',
    );
    await clickOn(page, '.confirm-row button', 'Delete');
    await noticeSays(page, 'The playlists have changed. Look again and try once more.');
    await rowsAre(page, 'Playlists', ['Road Trip', 'Small Hours', 'Sunday Morning']);
    await press(page, 'Delete Small Hours');
    await clickOn(page, '.confirm-row button', 'Delete');
    await rowsAre(page, 'Playlists', ['Road Trip', 'Sunday Morning']);
    for (const name of ['Road Trip', 'Sunday Morning']) {
      await press(page, `Delete ${name}`);
      await clickOn(page, '.confirm-row button', 'Delete');
    }
    await eventually(
      async () => (await texts(page, '.list-note')).includes('No playlists.'),
      'no playlists',
    );
    await lookAt(page, 'playlists-none', 'Playlists');
    expect(errors).toEqual([]);
  });

  test('says that a list could not be read in place of an empty one, and reads it again', async () => {
    const { page, errors } = await opened('b3', [
      '--fail-once',
      'listplaylists&',
      '--fail-once',
      'listplaylist&',
    ]);
    await chooseSection(page, 'Playlists');
    await textsAre(page, '.empty-state h2', ['Couldn’t read the playlists']);
    expect(await texts(page, '.list-note')).toEqual([]);
    await clickOn(page, '.empty-state button', 'Try again');
    await rowsAre(page, 'Playlists', ['Road Trip', 'Sunday Morning']);
    await openRow(page, 'Playlists', 'Sunday Morning');
    await textsAre(page, '.empty-state h2', ['Couldn’t read this playlist']);
    expect(await texts(page, '.list-note')).toEqual([]);
    await clickOn(page, '.empty-state button', 'Try again');
    await eventually(async () => (await rowNames(page, 'Sunday Morning')).length === 3, 'entries');
    expect(await texts(page, '.empty-state h2')).toEqual([]);
    expect(errors).toEqual([]);
  });

  test('says in the item menu that the playlists could not be read, and reads them again', async () => {
    const { page, errors } = await opened('b3', ['--fail-once', 'listplaylists&']);
    await chooseSection(page, 'Library');
    await clickOn(page, '[role="tab"]', 'Tracks');
    await press(page, 'More for Ropewalk');
    await inMenu(page, 'Add to playlist');
    await textsAre(page, '[role="menu"] .note', ['Couldn’t read the playlists']);
    await screenshot('item-menu-failed');
    await inMenu(page, 'Try again');
    await textsAre(page, '[role="menu"] button .truncate', [
      'Add to playlist',
      'Road Trip',
      'Sunday Morning',
      'New playlist…',
    ]);
    expect(await texts(page, '[role="menu"] .note')).toEqual([]);
    expect(errors).toEqual([]);
  });

  test('plays the track alone where a B2 cannot start a playlist from it', async () => {
    const { page, run, errors } = await opened('b2');
    await chooseSection(page, 'Playlists');
    // A B2 does not say how many entries a playlist holds.
    await rowsAre(page, 'Playlists', ['Road Trip', 'Sunday Morning']);
    expect(await texts(page, 'ul[aria-label="Playlists"] .small')).toEqual([]);
    await openRow(page, 'Playlists', 'Sunday Morning');
    await eventually(async () => (await rowNames(page, 'Sunday Morning')).length === 3, 'entries');
    const [, second = ''] = await rowNames(page, 'Sunday Morning');
    await openRow(page, 'Sunday Morning', second);
    await eventually(async () => (await status(run)).track === second, 'the entry to play');
    expect(errors).toEqual([]);
  });
});

describe('a library of tens of thousands of tracks', () => {
  test('keeps an open rename form and menu while the list scrolls far from them', async () => {
    const { page, errors } = await opened('b3', ['--tracks', '2000']);
    await chooseSection(page, 'Library');
    await clickOn(page, '[role="tab"]', 'Tracks');
    await eventually(async () => (await rowNames(page, 'Tracks')).length > 10, 'the first page');
    const [first = '', second = ''] = await rowNames(page, 'Tracks');
    const scrollTo = (place: 'top' | 'end') =>
      page.evaluate((where) => {
        const scroller = document.querySelector('.vevidoz-library .scroller');
        if (scroller) scroller.scrollTop = where === 'top' ? 0 : scroller.scrollHeight;
      }, place);
    const typed = () =>
      page.$eval('.rename-item input', (input) => (input as HTMLInputElement).value);

    await press(page, `Rename ${first}`);
    // The old name is selected, and typing replaces it.
    await (await find(page, 'input', `New name for ${first}`)).type('Half Typed');
    // Far enough down for the next pages to be read, and the first row to leave the page.
    for (let step = 0; step < 10; step += 1) {
      await scrollTo('end');
      await sleep(150);
    }
    await eventually(async () => (await rowNames(page, 'Tracks')).length > 10, 'rows far down');
    expect(await rowNames(page, 'Tracks')).not.toContain(second);
    expect(await typed()).toBe('Half Typed');
    await scrollTo('top');
    await eventually(async () => (await rowNames(page, 'Tracks')).includes(second), 'the top');
    expect(await typed()).toBe('Half Typed');
    await clickOn(page, '.rename-item button', 'Cancel');

    await press(page, `More for ${second}`);
    await eventually(() => page.$('[role="menu"]'), 'the menu');
    await scrollTo('end');
    await sleep(300);
    expect(await texts(page, '[role="menu"] button .truncate')).toContain('Add to playlist');
    await page.keyboard.press('Escape');
    expect(errors).toEqual([]);
  });

  // How fast it scrolls and how soon the unit answers meanwhile are for the benchmarks to measure.
  test(
    'scrolls to its end drawing only the rows in sight, and the unit answers its keys meanwhile',
    { timeout: 180_000 },
    async () => {
      const total = 50_000;
      const { page, run, errors } = await opened('b3', ['--tracks', String(total)]);
      await chooseSection(page, 'Library');
      await clickOn(page, '[role="tab"]', 'Tracks');
      await eventually(async () => (await rowNames(page, 'Tracks')).length > 10, 'the first page');
      const drawn: number[] = [];
      let pressed = 0;
      for (let step = 0; ; step += 1) {
        const list = await page.evaluate(() => {
          const scroller = document.querySelector('.vevidoz-library .scroller');
          if (!scroller) return null;
          scroller.scrollTop = scroller.scrollHeight;
          return {
            height: scroller.scrollHeight,
            rows: document.querySelectorAll('ul[aria-label="Tracks"] > li').length,
            reading: document.querySelector('.vevidoz-library .list-note') !== null,
          };
        });
        if (!list) throw new Error('The library is gone.');
        drawn.push(list.rows);
        if (list.height >= total * 48 && !list.reading) break;
        if (step % 25 === 0) {
          await unitSays(run, 'helix_press', { key: 'play' });
          pressed += 1;
        }
        await sleep(30);
      }
      expect((await rowNames(page, 'Tracks')).length).toBeGreaterThan(0);
      expect(Math.max(...drawn)).toBeLessThan(60);
      // Each press plays or stops: after an odd number of them, the unit plays.
      if (pressed % 2 === 0) await unitSays(run, 'helix_press', { key: 'play' });
      await eventually(async () => (await status(run)).playing, 'the presses to take effect');
      await screenshot('library-end-980');
      expect(errors).toEqual([]);
    },
  );
});
