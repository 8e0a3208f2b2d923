import type { Page } from 'puppeteer-core';
import { describe, expect, test } from 'vitest';
import { eventually, screenshot, sleep } from './desktop.ts';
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

const openedOnUnit = openingOnUnits();

const playing = async (run: Run) =>
  ((await snapshot(run)).status as { track: string | null; playing: boolean } | null) ?? null;

async function nowPlays(run: Run, track: string): Promise<void> {
  await eventually(async () => {
    const status = await playing(run);
    return status?.playing === true && status.track === track;
  }, `${track} to play`);
}

async function clearTheHistory(page: Page): Promise<void> {
  await clickOn(page, 'button', 'Clear history');
  await textsAre(page, '.empty-state h2', ['Nothing played yet']);
}

describe('the listening history', () => {
  test('of a Helix unit plays a track of its disc again, and is cleared', async () => {
    const { run, page, errors } = await openedOnUnit('helix');
    await clickOn(page, 'ol[aria-label="Tracks"] .name', 'Cartwheels');
    await nowPlays(run, 'Cartwheels');
    await clickOn(page, 'ol[aria-label="Tracks"] .name', 'Night Ferry');
    await nowPlays(run, 'Night Ferry');

    await chooseSection(page, 'History');
    await textsAre(page, 'section.day h3', ['Today']);
    await textsAre(page, 'section.day li .name', ['Night Ferry', 'Cartwheels']);
    await lookAt(page, 'history-helix', 'History');
    await press(page, 'Play Cartwheels again');
    await nowPlays(run, 'Cartwheels');
    await textsAre(page, 'section.day li .name', ['Cartwheels', 'Night Ferry', 'Cartwheels']);

    await clearTheHistory(page);
    expect(await texts(page, '.empty-state p')).toEqual([
      'Tracks are noted here as the Helix plays them, while this app is running.',
    ]);
    await lookAt(page, 'history-empty', 'History');
    expect(errors).toEqual([]);
  });

  test('of a B-series unit finds a track in the library to play it again, and says when it is not there', async () => {
    const { run, page, errors } = await openedOnUnit('b3');
    await page.keyboard.press('Space');
    await nowPlays(run, 'Folded Boats');
    await chooseSection(page, 'CD');
    await clickOn(page, 'ol[aria-label="Tracks"] .name', 'Cartwheels');
    await nowPlays(run, 'Cartwheels');

    await chooseSection(page, 'History');
    await textsAre(page, 'section.day li .name', ['Cartwheels', 'Folded Boats']);
    await press(page, 'Play Cartwheels again');
    await noticeIs(page, "Corvani couldn't find “Cartwheels” in the library.");
    await press(page, 'Play Folded Boats again');
    await nowPlays(run, 'Folded Boats');
    await textsAre(page, 'section.day li .name', ['Folded Boats', 'Cartwheels', 'Folded Boats']);
    await lookAt(page, 'history-b-series', 'History');

    // Its menu finds the track in the library, and plays it from there too.
    await chooseSection(page, 'CD');
    await clickOn(page, 'ol[aria-label="Tracks"] .name', 'Night Ferry');
    await nowPlays(run, 'Night Ferry');
    await chooseSection(page, 'History');
    // The play just noted comes into the list as it shows, and its rows are drawn again.
    await textsAre(page, 'section.day li .name', [
      'Night Ferry',
      'Folded Boats',
      'Cartwheels',
      'Folded Boats',
    ]);
    await press(page, 'More for Folded Boats');
    await eventually(() => page.$('[role="menu"]'), 'the menu');
    await sleep(400);
    await screenshot('history-b-series-menu');
    await clickOn(page, '[role="menu"] [role="menuitem"]', 'Play now');
    await nowPlays(run, 'Folded Boats');

    await clearTheHistory(page);
    expect(await texts(page, '.empty-state p')).toEqual([
      'Tracks are noted here as the Vevidoz plays them, while this app is running.',
    ]);
    expect(errors).toEqual([]);
  });
});
