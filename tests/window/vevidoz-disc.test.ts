import type { Page } from 'puppeteer-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { eventually } from './desktop.ts';
import { invoke } from './page.ts';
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
import { picturePng, StandInWeb, type WebReply } from './web.ts';

// The disc in the simulated unit's drive, as MusicBrainz knows it.
const discId = 'kT3vYw.QpLz9mB2xRdE5sNq4hc-';
const releases = {
  releases: [
    {
      id: 'mb-slipway',
      title: 'Songs from the Slipway',
      date: '2019-03-08',
      'artist-credit': [{ name: 'Wenna Calloway', joinphrase: '' }],
      'cover-art-archive': { front: true },
      media: [
        {
          position: 1,
          discs: [{ id: discId }],
          tracks: [
            { title: 'Overture for Tin Whistle' },
            { title: 'Cartwheels' },
            { title: 'Night Ferry' },
          ],
        },
      ],
    },
    {
      id: 'mb-sessions',
      title: 'Slipway Sessions',
      date: '2021-11-02',
      'artist-credit': [
        { name: 'Wenna Calloway', joinphrase: ' & ' },
        { name: 'The Kell Quartet', joinphrase: '' },
      ],
      'cover-art-archive': { front: true },
      media: [
        {
          position: 1,
          discs: [{ id: discId }],
          tracks: ['Overture (Live)', 'Cartwheels (Live)', 'Night Ferry (Live)', 'Encore'].map(
            (title) => ({ recording: { title } }),
          ),
        },
      ],
    },
  ],
};

const picture = (path: string): WebReply => ({
  headers: { 'Content-Type': 'image/png' },
  body: picturePng(path),
});

let web: StandInWeb;
beforeAll(async () => {
  web = await StandInWeb.start(
    ['musicbrainz.org', 'coverartarchive.org', 'images.example', 'covers.example'],
    (_, url) => {
      if (url.hostname === 'musicbrainz.org' && url.pathname === `/ws/2/discid/${discId}`) {
        return { headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(releases) };
      }
      const front = /^\/release\/([\w-]+)\/front-500$/.exec(url.pathname);
      if (url.hostname === 'coverartarchive.org' && front) {
        return { status: 307, headers: { Location: `https://images.example/${front[1]}.png` } };
      }
      return url.pathname.endsWith('.png') || url.pathname.endsWith('.jpg')
        ? picture(url.href)
        : undefined;
    },
  );
});
afterAll(() => web.stop());

const open = openingOnUnits();

/** Corvani beside a B-series unit whose clock runs, so that a rip or an import moves on. */
const openedOnBSeries = (options: string[] = []) => open('b3', options, { clockRuns: true });

const releaseNames = (page: Page) => texts(page, 'fieldset .release .name');

async function albumsNamed(run: Run, name: string): Promise<{ id: number; name: string }[]> {
  const found = await invoke(run, 'vevidoz_search', {
    kind: 'albums',
    text: name,
    offset: 0,
    count: 50,
  });
  return 'resolved' in found ? (found.resolved as { id: number; name: string }[]) : [];
}

describe("a B-series unit's disc", () => {
  test('is looked up on the unit and on MusicBrainz, named, ripped, and its album given the cover chosen', async () => {
    const { run, page, errors } = await openedOnBSeries();
    await chooseSection(page, 'CD');
    await eventually(
      async () =>
        JSON.stringify(await releaseNames(page)) ===
        JSON.stringify(['Songs from the Slipway', 'Slipway Songs', 'Slipway Sessions']),
      'the releases of both lookups',
    );
    expect(await texts(page, 'fieldset .release .small')).toEqual([
      'Wenna Calloway · 3 tracks',
      'W. Calloway · 3 tracks',
      'Wenna Calloway & The Kell Quartet · 2021 · 3 tracks · MusicBrainz',
    ]);
    await lookAt(page, 'vevidoz-cd', 'CD');

    // Out, and in again: the disc is read afresh.
    expect(await invoke(run, 'helix_press', { key: 'eject' })).toEqual({ resolved: null });
    await textsAre(page, '.empty-state h2', ['No disc']);
    await lookAt(page, 'vevidoz-cd-none', 'CD');
    expect(await invoke(run, 'helix_press', { key: 'eject' })).toEqual({ resolved: null });
    await eventually(async () => (await releaseNames(page)).length === 3, 'the disc read again');

    await clickOn(
      page,
      'fieldset .release',
      'Slipway SessionsWenna Calloway & The Kell Quartet · 2021 · 3 tracks · MusicBrainz',
    );
    await textsAre(page, '.cd-header h2, .cd-header .names p', [
      'Slipway Sessions',
      'Wenna Calloway & The Kell Quartet',
    ]);
    await eventually(() => page.$('.cd-header img'), 'the cover of the release');
    await textsAre(page, 'ol[aria-label="Tracks"] .name', [
      'Overture (Live)',
      'Cartwheels (Live)',
      'Night Ferry (Live)',
    ]);

    await clickOn(page, '.cd-header button', 'Edit');
    const lastTitle = await eventually(
      async () => (await page.$('input[aria-label="Track 3"]')) ?? undefined,
      'the fields',
    );
    await lastTitle.click({ count: 3 });
    await lastTitle.type('Night Ferry (Encore)');
    await lookAt(page, 'vevidoz-cd-editing', 'CD');
    await clickOn(page, '.cd-header button', 'Rip');
    await noticeIs(
      page,
      "Ripping Slipway Sessions onto the Vevidoz. It appears in the library when it's done.",
    );
    await eventually(
      async () =>
        (await texts(page, 'p[role="status"]')).some((line) =>
          /^Ripping track \d of 3$/.test(line),
        ),
      'the rip under way',
    );
    expect(
      await page.$$eval('.cd-header button', (buttons) =>
        buttons.map((button) => [
          button.textContent?.trim(),
          (button as HTMLButtonElement).disabled,
        ]),
      ),
    ).toEqual([
      ['Play CD', true],
      ['Edit', true],
      ['Rip', true],
    ]);
    await lookAt(page, 'vevidoz-cd-ripping', 'CD');

    await noticeIs(page, 'Slipway Sessions is in the library, with its cover.');
    const [album] = await albumsNamed(run, 'Slipway Sessions');
    expect(album?.name).toBe('Slipway Sessions');
    const tracks = await invoke(run, 'vevidoz_album_tracks', { album: album?.id });
    expect(
      'resolved' in tracks && (tracks.resolved as { name: string }[]).map((track) => track.name),
    ).toEqual(['Overture (Live)', 'Cartwheels (Live)', 'Night Ferry (Encore)']);
    expect(web.requests).toContain('GET https://images.example/mb-sessions.png');

    // The album arrives in the library with a cover.
    await chooseSection(page, 'Library');
    await clickOn(page, '[role="tab"]', 'Albums');
    await page.type('input[aria-label="Search albums"]', 'Slipway');
    await textsAre(page, 'ul[aria-label="Albums"] .name', ['Slipway Sessions']);
    await eventually(() => page.$('ul[aria-label="Albums"] li img'), 'the cover in its row');
    await clickOn(page, 'ul[aria-label="Albums"] .name', 'Slipway Sessions');
    await textsAre(page, 'ul[aria-label="Slipway Sessions"] .name', [
      'Overture (Live)',
      'Cartwheels (Live)',
      'Night Ferry (Encore)',
    ]);
    await eventually(
      () => page.$('button[aria-label="Show the cover of Slipway Sessions larger"]:enabled'),
      'the cover of the album',
    );
    await lookAt(page, 'vevidoz-ripped-album', 'Library');
    expect(errors).toEqual([]);
  });

  test('that the unit will rip only by its own lookup is ripped so, and the user told that the names went unused', async () => {
    const { run, page, errors } = await openedOnBSeries(['--refuse-named-rips']);
    await chooseSection(page, 'CD');
    await clickOn(page, 'fieldset .release .name', 'Slipway Songs');
    await textsAre(page, '.cd-header h2, .cd-header .names p', ['Slipway Songs', 'W. Calloway']);
    await clickOn(page, '.cd-header button', 'Edit');
    const artist = await eventually(
      async () => (await page.$('input[aria-label="Artist"]')) ?? undefined,
      'the artist field',
    );
    await artist.click({ count: 3 });
    await artist.type('Wenna Calloway');
    await clickOn(page, '.cd-header button', 'Rip');
    await noticeIs(
      page,
      "This Vevidoz named the rip from its own lookup, so your changes weren't used. You can rename Slipway Songs in the Library once it's there.",
    );
    await lookAt(page, 'vevidoz-cd-own-lookup', 'CD');
    await eventually(async () => (await albumsNamed(run, 'Slipway Songs')).length > 0, 'the album');
    expect(errors).toEqual([]);
  });
});

describe("a B-series unit's USB drives", () => {
  const place = (page: Page) => texts(page, 'nav[aria-label="Folder"] .crumb');
  const up = (page: Page) =>
    page.$eval(
      'button[aria-label="Up one folder"]',
      (button) => (button as HTMLButtonElement).disabled,
    );

  test('open on the only drive, and a folder of it is imported', async () => {
    const { run, page, errors } = await openedOnBSeries();
    await chooseSection(page, 'USB');
    await textsAre(page, 'ul li .name', ['Wenna Calloway', 'readme.txt']);
    expect([await place(page), await up(page)]).toEqual([['USB A'], true]);
    expect(
      await page.$$eval('ul li .main', (rows) =>
        rows.map((row) => (row as HTMLButtonElement).disabled),
      ),
    ).toEqual([false, true]);
    // A file is not opened, but it is there to import: it is drawn in full, not greyed.
    expect(
      await page.$$eval('ul li .main .text', (texts) =>
        texts.map((text) => getComputedStyle(text).opacity),
      ),
    ).toEqual(['1', '1']);
    await clickOn(page, 'ul li .name', 'Wenna Calloway');
    await textsAre(page, 'ul li .name', ['Harbour Songs']);
    expect([await place(page), await up(page)]).toEqual([['USB A / Wenna Calloway'], false]);
    await lookAt(page, 'vevidoz-usb', 'USB');

    await press(page, 'Import Harbour Songs');
    await noticeIs(
      page,
      "Importing Harbour Songs onto the Vevidoz. Its library updates when it's done.",
    );
    await eventually(
      async () =>
        (await texts(page, '.busy')).some((line) =>
          line.startsWith('The Vevidoz is busy: Importing'),
        ),
      'the busy line',
    );
    await lookAt(page, 'vevidoz-usb-importing', 'USB');
    await eventually(
      async () => (await albumsNamed(run, 'Harbour Songs')).length > 0,
      'the album imported',
    );
    await eventually(async () => (await texts(page, '.busy')).length === 0, 'the busy line to go');
    expect(errors).toEqual([]);
  });

  test('list two drives by their ports', async () => {
    // The unit answers the greeting, which names its model, and so its second port.
    const { run, page, errors } = await openedOnBSeries([
      '--second-drive',
      '--greeting-port',
      '1956',
    ]);
    await chooseSection(page, 'USB');
    await textsAre(page, 'ul li .name', ['USB A', 'USB B']);
    expect([await place(page), await up(page)]).toEqual([['USB drives'], true]);
    // The filter goes by the names shown, not by the ports' paths.
    await page.type('input[aria-label="Filter this folder"]', 'usb b');
    await textsAre(page, 'ul li .name', ['USB B']);
    await page.click('input[aria-label="Filter this folder"]', { count: 3 });
    await page.keyboard.press('Backspace');
    await textsAre(page, 'ul li .name', ['USB A', 'USB B']);
    await lookAt(page, 'vevidoz-usb-drives', 'USB');
    await clickOn(page, 'ul li .name', 'USB B');
    await textsAre(page, 'ul li .name', ['Field Recordings', 'Harbour Bell.mp3']);
    expect(await place(page)).toEqual(['USB B']);
    // From the keyboard, up to the drives, where the focus goes to the first of them.
    await page.focus('button[aria-label="Up one folder"]');
    await page.keyboard.press('Enter');
    await textsAre(page, 'ul li .name', ['USB A', 'USB B']);
    await eventually(
      () => page.evaluate(() => document.activeElement?.textContent?.trim() === 'USB A'),
      'the focus on the first drive',
    );

    await clickOn(page, 'ul li .name', 'USB B');
    await press(page, 'Import Field Recordings');
    await noticeIs(
      page,
      "Importing Field Recordings onto the Vevidoz. Its library updates when it's done.",
    );
    await eventually(
      async () => (await albumsNamed(run, 'Field Recordings')).length > 0,
      'the album imported from the second drive',
    );
    expect(errors).toEqual([]);
  });

  test('that could not be read are read again when asked', async () => {
    // Both ports are read at once, and both fail.
    const { page, errors } = await openedOnBSeries(['--failing-usb-reads', '2']);
    await chooseSection(page, 'USB');
    await textsAre(page, '.empty-state h2', ['Couldn’t read the USB drives']);
    await lookAt(page, 'vevidoz-usb-failed', 'USB');
    await clickOn(page, '.empty-state button', 'Try again');
    await textsAre(page, 'ul li .name', ['Wenna Calloway', 'readme.txt']);
    expect(await place(page)).toEqual(['USB A']);
    expect(errors).toEqual([]);
  });

  test('say where to plug a drive in while there is none', async () => {
    const { page, errors } = await openedOnBSeries(['--no-drive', '--greeting-port', '1956']);
    await chooseSection(page, 'USB');
    await textsAre(page, '.empty-state h2', ['No USB drive']);
    // The second port is named once the unit's greeting has said which model it is.
    await textsAre(page, '.empty-state p', [
      'Plug a FAT32 drive into USB A or USB B to import its music.',
    ]);
    expect([await place(page), await up(page)]).toEqual([['USB drives'], true]);
    await lookAt(page, 'vevidoz-usb-none', 'USB');
    expect(errors).toEqual([]);
  });
});
