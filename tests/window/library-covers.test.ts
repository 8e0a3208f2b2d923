import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'puppeteer-core';
import { describe, expect, test } from 'vitest';
import { eventually, sleep } from './desktop.ts';
import { chooseSection, clickOn, openingOnUnits } from './views.ts';

const open = openingOnUnits();

// Each cover is one request of its own, and the unit takes one request at a time. A unit slower
// than most keeps the covers that can be sent while the list flashes past few beside its rows.
const UNIT_DELAY_MS = 100;
// Some 2,000 albums, so that the list has rows enough to flash past.
const TRACKS = 20_000;
const SCREENS = 60;
const albumRows = 'ul[aria-label="Albums"] > li';

/** The albums whose covers the unit was asked for, in order, as the unit noted the requests. */
function coversAsked(record: string): string[] {
  return readFileSync(record, 'utf8')
    .split('\n')
    .filter((target) => target.includes('getAlbumArt'));
}

/**
 * Runs in the page: moves the list on by a screen every frame, as a fast flick of the wheel does,
 * and tells how many different albums had a row drawn on the way.
 */
function flashPast(rows: string, screens: number): Promise<number> {
  return new Promise((done) => {
    const seen = new Set<string>();
    let left = screens;
    const frame = () => {
      for (const name of document.querySelectorAll(`${rows} .name`)) {
        seen.add(name.textContent ?? '');
      }
      const scroller = document.querySelector('.vevidoz-library .scroller');
      if (left === 0 || !scroller) {
        done(seen.size);
        return;
      }
      left -= 1;
      scroller.scrollTop += scroller.clientHeight;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
}

/** How many album rows stand in the list's visible part, and how many of them show a cover. */
function rowsInSight(page: Page): Promise<{ rows: number; covered: number }> {
  return page.evaluate((rows) => {
    const scroller = document.querySelector('.vevidoz-library .scroller');
    if (!scroller) return { rows: 0, covered: 0 };
    const view = scroller.getBoundingClientRect();
    const shown = [...document.querySelectorAll(rows)].filter((row) => {
      const place = row.getBoundingClientRect();
      return place.bottom > view.top && place.top < view.bottom;
    });
    return {
      rows: shown.length,
      covered: shown.filter((row) => row.querySelector('.album-cover img')).length,
    };
  }, albumRows);
}

describe('covers of a long list at a unit’s pace', () => {
  test('come for the rows in sight, and the rows that flashed past never reach the unit', async () => {
    const record = join(mkdtempSync(join(tmpdir(), 'corvani-record-')), 'requests');
    const { page } = await open('b3', [
      '--tracks',
      String(TRACKS),
      '--delay-ms',
      String(UNIT_DELAY_MS),
      '--record',
      record,
    ]);
    await chooseSection(page, 'Library');
    await clickOn(page, '[role="tab"]', 'Albums');
    await page.waitForSelector(albumRows);

    const passed = await page.evaluate(flashPast, albumRows, SCREENS);
    await eventually(async () => {
      const { rows, covered } = await rowsInSight(page);
      return rows > 0 && covered === rows;
    }, 'a cover in every row in sight');

    // Every row that flashed past asked for its cover; of those, only the few that were next when
    // the gate had room were sent, and nothing more comes now that the list stands still.
    const asked = coversAsked(record);
    expect(passed).toBeGreaterThan(400);
    expect(asked.length).toBeLessThan(passed / 4);
    await sleep(1_000);
    expect(coversAsked(record)).toHaveLength(asked.length);
  });
});
