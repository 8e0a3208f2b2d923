import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { eventually } from './desktop.ts';
import { snapshot } from './page.ts';
import type { Run } from './program.ts';
import {
  chooseSection,
  clickOn,
  lookAt,
  noticeIs,
  openingOnUnits,
  press,
  texts,
  textsAre,
} from './views.ts';
import { picturePng, StandInWeb } from './web.ts';

// The stations' logos come from the web, as a unit's directory gives them.
let web: StandInWeb;
beforeAll(async () => {
  web = await StandInWeb.start(['radio.example'], (_, url) =>
    url.pathname.endsWith('.png')
      ? { headers: { 'Content-Type': 'image/png' }, body: picturePng(url.pathname) }
      : undefined,
  );
});
afterAll(() => web.stop());

const open = openingOnUnits();

async function radioOf(family: 'helix' | 'b3') {
  const opened = await open(family);
  await chooseSection(opened.page, 'Radio');
  return opened;
}

const rowNames = 'div[role="tabpanel"] li .name';
const station = async (run: Run) =>
  ((await snapshot(run)).status as { station: string | null } | null)?.station ?? null;

describe('the radio of a Helix unit', () => {
  test('opens on its favourites, browses and searches the directory, and adds and removes a favourite', async () => {
    const { run, page, errors } = await radioOf('helix');
    await textsAre(page, rowNames, ['Radio Wren', 'Harbour FM', 'Kestrel Jazz & Blues']);
    // The unit names its first favourite alone, without a logo.
    await eventually(
      async () =>
        JSON.stringify(
          await page.$$eval('div[role="tabpanel"] li', (rows) =>
            rows.map((row) => row.querySelector('img') !== null),
          ),
        ) === '[false,true,true]',
      'the logos',
    );
    await lookAt(page, 'radio-favourites', 'Radio');

    await clickOn(page, '[role="tab"]', 'Browse');
    await textsAre(page, rowNames, ['Genres', 'Places', 'Radio Wren']);
    // A favourite already is offered no second time.
    expect(await page.$('button[aria-label="Add Radio Wren to favourites"]')).toBeNull();
    expect(
      await page.$eval(
        'button[aria-label="Up a level"]',
        (up) => (up as HTMLButtonElement).disabled,
      ),
    ).toBe(true);
    await clickOn(page, rowNames, 'Genres');
    await clickOn(page, rowNames, 'Jazz');
    await textsAre(page, rowNames, ['Kestrel Jazz & Blues', 'Blue Lantern']);
    await textsAre(page, 'nav[aria-label="Where you are"] .crumb', ['Top', 'Genres', 'Jazz']);
    // From the keyboard: up a level, and into the folder that the focus lands on.
    const focused = () => page.evaluate(() => document.activeElement?.textContent?.trim());
    await page.focus('button[aria-label="Up a level"]');
    await page.keyboard.press('Enter');
    await textsAre(page, rowNames, ['Jazz', 'Folk']);
    await eventually(async () => (await focused()) === 'Jazz', 'the focus on the first row');
    await page.keyboard.press('Enter');
    await textsAre(page, rowNames, ['Kestrel Jazz & Blues', 'Blue Lantern']);
    await eventually(
      async () => (await focused())?.startsWith('Kestrel Jazz & Blues'),
      'the focus on the first station',
    );
    await clickOn(page, rowNames, 'Blue Lantern');
    await noticeIs(page, 'Starting Blue Lantern. A station takes about 25 seconds to begin.');
    await eventually(
      async () =>
        (await texts(page, '[role="status"]')).includes(
          'Starting… a station takes about 25 seconds',
        ),
      'the row to say that it starts',
    );
    await eventually(async () => (await station(run)) === 'Blue Lantern', 'the station to play');
    await lookAt(page, 'radio-browse', 'Radio');

    await press(page, 'Add Blue Lantern to favourites');
    await eventually(
      async () => (await texts(page, '[role="tab"][aria-selected="true"]')).includes('Favourites'),
      'the favourites',
    );
    await textsAre(page, rowNames, [
      'Radio Wren',
      'Harbour FM',
      'Kestrel Jazz & Blues',
      'Blue Lantern',
    ]);

    await press(page, 'Remove Harbour FM from favourites');
    await press(page, 'Confirm removing Harbour FM');
    await textsAre(page, rowNames, ['Radio Wren', 'Kestrel Jazz & Blues', 'Blue Lantern']);
    const left = ['Radio Wren', 'Kestrel Jazz & Blues', 'Blue Lantern'];
    while (left.length > 0) {
      const name = left.shift() ?? '';
      await press(page, `Remove ${name} from favourites`);
      await press(page, `Confirm removing ${name}`);
      if (left.length > 0) await textsAre(page, rowNames, left);
    }
    await textsAre(page, '.empty-state h2', ['No favourites yet']);
    await lookAt(page, 'radio-no-favourites', 'Radio');

    await clickOn(page, '[role="tab"]', 'Search');
    await textsAre(page, '.list-note', ['Search thousands of stations by name, place or style.']);
    await page.type('input[aria-label="Search for a station"]', 'folk');
    await page.keyboard.press('Enter');
    await textsAre(page, rowNames, ['Hedgerow Folk']);
    await clickOn(page, rowNames, 'Hedgerow Folk');
    await eventually(async () => (await station(run)) === 'Hedgerow Folk', 'the station found');
    await lookAt(page, 'radio-search', 'Radio');
    await page.click('input[aria-label="Search for a station"]', { count: 3 });
    await page.type('input[aria-label="Search for a station"]', 'zzz');
    await page.keyboard.press('Enter');
    await textsAre(page, '.list-note', ['No stations found.']);
    expect(errors).toEqual([]);
  });
});

describe("a Helix unit's station directory that could not be read", () => {
  test('says so in place of an empty list, and is read again when asked', async () => {
    const { page, errors } = await open('helix', ['--fail-once', 'vTunerTop']);
    await chooseSection(page, 'Radio');
    await clickOn(page, '[role="tab"]', 'Browse');
    await textsAre(page, '.empty-state h2', ['Couldn’t read the station directory']);
    expect(await texts(page, '.list-note')).toEqual([]);
    await lookAt(page, 'radio-failed', 'Radio');
    await clickOn(page, '.empty-state button', 'Try again');
    await textsAre(page, rowNames, ['Genres', 'Places', 'Radio Wren']);
    expect(errors).toEqual([]);
  });
});

describe('the radio of a B-series unit', () => {
  test('opens on its presets, plays one, and saves a station of the directory into one', async () => {
    const { run, page, errors } = await radioOf('b3');
    await textsAre(page, rowNames, ['Radio Wren', 'Harbour FM', 'Empty', 'Blue Lantern']);
    await clickOn(page, rowNames, 'Harbour FM');
    await eventually(async () => (await station(run)) === 'Harbour FM', 'the preset to play');
    await lookAt(page, 'radio-presets', 'Radio');

    await clickOn(page, '[role="tab"]', 'Browse');
    await clickOn(page, rowNames, 'Genres');
    await clickOn(page, rowNames, 'Folk');
    await textsAre(page, 'nav[aria-label="Where you are"] .crumb', ['Top', 'Genres', 'Folk']);
    await press(page, 'Save Hedgerow Folk to a preset');
    await textsAre(page, '.preset-picker .preset .truncate, .preset-picker .preset .muted', [
      'Radio Wren',
      'Harbour FM',
      'Empty',
      'Blue Lantern',
    ]);
    await lookAt(page, 'radio-picker', 'Radio');
    await clickOn(page, '.preset-picker .preset', '3Empty');
    await noticeIs(page, 'Hedgerow Folk saved to preset 3.');
    await textsAre(page, rowNames, ['Radio Wren', 'Harbour FM', 'Hedgerow Folk', 'Blue Lantern']);
    await clickOn(page, rowNames, 'Hedgerow Folk');
    await eventually(
      async () => (await station(run)) === 'Hedgerow Folk',
      'the new preset to play',
    );

    await clickOn(page, '[role="tab"]', 'Browse');
    await press(page, 'Back to the top');
    await textsAre(page, 'nav[aria-label="Where you are"] .crumb', ['Top']);

    await clickOn(page, '[role="tab"]', 'Search');
    await page.type('input[aria-label="Search for a station"]', 'harbour');
    await page.keyboard.press('Enter');
    await textsAre(page, rowNames, ['Harbour FM']);
    await clickOn(page, rowNames, 'Harbour FM');
    await eventually(async () => (await station(run)) === 'Harbour FM', 'the station found');
    expect(errors).toEqual([]);
  });
});

describe("a B-series unit's presets that could not be read", () => {
  test('say so in place of no presets, and are read again when asked', async () => {
    const { page, errors } = await open('b3', ['--fail-once', 'getPresets']);
    await chooseSection(page, 'Radio');
    // The panel goes on to the directory, as it does for a unit without presets.
    await textsAre(page, '[role="tablist"][aria-label="Radio"] [aria-selected="true"]', ['Browse']);
    await clickOn(page, '[role="tab"]', 'Presets');
    await textsAre(page, '.empty-state h2', ['Couldn’t read the presets']);
    await clickOn(page, '.empty-state button', 'Try again');
    await textsAre(page, rowNames, ['Radio Wren', 'Harbour FM', 'Empty', 'Blue Lantern']);
    expect(errors).toEqual([]);
  });

  test('say so under the playlists too, and are read again when asked', async () => {
    const { page, errors } = await open('b3', ['--fail-once', 'getPresets']);
    await chooseSection(page, 'Playlists');
    await textsAre(page, '.empty-state h2', ['Couldn’t read the presets']);
    expect(await texts(page, 'h2.heading')).toEqual(['Radio presets']);
    await clickOn(page, '.empty-state button', 'Try again');
    await textsAre(page, 'ul[aria-label="Radio presets"] .name', [
      'Radio Wren',
      'Harbour FM',
      'Blue Lantern',
    ]);
    expect(await texts(page, '.empty-state h2')).toEqual([]);
    expect(errors).toEqual([]);
  });
});
