import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'puppeteer-core';
import { describe, expect, test } from 'vitest';
import { eventually, sleep } from './desktop.ts';
import { chooseSection, clickOn, openingOnUnits } from './views.ts';

const open = openingOnUnits();

// Each cover is one request of its own, and the unit takes one request at a time: at a home
// network's pace, few of the covers asked for while the list flashes past can be sent.
const UNIT_DELAY_MS = 40;
// Some 2,000 albums, so that the list has rows enough to flash past.
const TRACKS = 20_000;
// The flick goes on until this many albums have had a row drawn, or for this many frames at most:
// the list grows a page at a time as it goes, and holds at its end while the next page comes.
const ALBUMS_PASSED = 500;
const FRAMES_AT_MOST = 1_200;
const albumRows = 'ul[aria-label="Albums"] > li';

/** The albums whose covers the unit was asked for, in order, as the unit noted the requests. */
function coversAsked(record: string): string[] {
  return readFileSync(record, 'utf8')
    .split('\n')
    .filter((target) => target.includes('getAlbumArt'));
}

/**
 * Runs in the page: moves the list on by a screen every frame, as a fast flick of the wheel does,
 * until `wanted` albums have had a row drawn on the way, and tells how many did.
 */
function flashPast(rows: string, wanted: number, frames: number): Promise<number> {
  return new Promise((done) => {
    const seen = new Set<string>();
    let left = frames;
    const frame = () => {
      for (const name of document.querySelectorAll(`${rows} .name`)) {
        seen.add(name.textContent ?? '');
      }
      const scroller = document.querySelector('.vevidoz-library .scroller');
      if (seen.size >= wanted || left === 0 || !scroller) {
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

    const passed = await page.evaluate(flashPast, albumRows, ALBUMS_PASSED, FRAMES_AT_MOST);
    await eventually(async () => {
      const { rows, covered } = await rowsInSight(page);
      return rows > 0 && covered === rows;
    }, 'a cover in every row in sight');

    // Every row that flashed past asked for its cover; of those, only the ones that were in sight
    // when the gate had room were sent (most of them while the list waited at its end for its
    // next page), and nothing more comes now that the list stands still.
    const asked = coversAsked(record);
    expect(passed).toBeGreaterThanOrEqual(ALBUMS_PASSED);
    expect(asked.length).toBeLessThan(passed / 2);
    await sleep(1_000);
    expect(coversAsked(record)).toHaveLength(asked.length);
  });
});
