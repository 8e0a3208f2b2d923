import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'puppeteer-core';
import { describe, expect, test } from 'vitest';
import { eventually, sleep } from './desktop.ts';
import { stoppedAfterEach } from './program.ts';
import { SimulatedUnit } from './unit.ts';
import { chooseSection, clickOn, openedOn } from './views.ts';

const keep = stoppedAfterEach();

// Each cover is one request of its own, and the unit takes one request at a time: at a home
// network's pace, few of the covers asked for while the list flashes past can be sent.
const UNIT_DELAY_MS = 40;
// Some 2,000 albums, so that the list has rows enough to flash past.
const TRACKS = 20_000;
// The flick goes on until this many albums have had a row drawn, or for this many frames at most:
// the list grows a page at a time as it goes, and holds at its end while the next page comes.
const ALBUMS_PASSED = 500;
const FRAMES_AT_MOST = 1_200;
// The page asks for a row's cover this far before the row comes into sight.
const AHEAD_PX = 100;
// How many covers the page lets go to the unit at once: a load that had gone when its row left
// sight is answered all the same, and may reach the unit after the list stopped.
const COVER_LOADS_AT_ONCE = 2;
const albumRows = 'ul[aria-label="Albums"] > li';

/** The albums whose covers the unit was asked for, by the unit's id, as the unit noted them. */
function coversAsked(record: string): string[] {
  return readFileSync(record, 'utf8')
    .split('\n')
    .flatMap((target) => /[?&]getAlbumArt&id=(\d+)/.exec(target)?.[1] ?? []);
}

/** The unit's albums in the order that it lists them, which is the list's order: id and title. */
async function albumsOf(
  unit: SimulatedUnit,
  record: string,
): Promise<{ id: string; album: string }[]> {
  const listing = readFileSync(record, 'utf8')
    .split('\n')
    .find((target) => /[?&]albums=Y/.test(target));
  if (!listing) throw new Error('The list was never read from the unit.');
  const all = listing.replace(/offset=\d+/, 'offset=0').replace(/count=\d+/, 'count=100000');
  const answer = await fetch(`http://${unit.address}${all}`);
  return ((await answer.json()) as { results: { id: string; album: string }[] }).results;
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

interface Row {
  index: number;
  name: string;
  covered: boolean;
}

/** The album rows that stand in the list's visible part, or within `ahead` pixels of it. */
function rowsInSight(page: Page, ahead = 0): Promise<Row[]> {
  return page.evaluate(
    (rows, margin) => {
      const scroller = document.querySelector('.vevidoz-library .scroller');
      if (!scroller) return [];
      const view = scroller.getBoundingClientRect();
      return [...document.querySelectorAll(rows)]
        .filter((row) => {
          const place = row.getBoundingClientRect();
          return place.bottom > view.top - margin && place.top < view.bottom + margin;
        })
        .map((row) => ({
          index: Number(row.getAttribute('data-index')),
          name: row.querySelector('.name')?.textContent?.trim() ?? '',
          covered: row.querySelector('.album-cover img') !== null,
        }));
    },
    albumRows,
    ahead,
  );
}

describe('covers of a long list at a unit’s pace', () => {
  test('come for the rows in sight, and once the list stops none is sent for a row that flashed past', async () => {
    const record = join(mkdtempSync(join(tmpdir(), 'corvani-record-')), 'requests');
    const unit = keep(
      await SimulatedUnit.start('b3', [
        '--tracks',
        String(TRACKS),
        '--delay-ms',
        String(UNIT_DELAY_MS),
        '--record',
        record,
      ]),
    );
    const { page, run } = await openedOn(unit);
    keep(run);
    await chooseSection(page, 'Library');
    await clickOn(page, '[role="tab"]', 'Albums');
    await page.waitForSelector(albumRows);

    const passed = await page.evaluate(flashPast, albumRows, ALBUMS_PASSED, FRAMES_AT_MOST);
    const askedBeforeTheStop = coversAsked(record).length;
    await eventually(async () => {
      const shown = await rowsInSight(page);
      return shown.length > 0 && shown.every((row) => row.covered);
    }, 'a cover in every row in sight');

    const asked = coversAsked(record);
    await sleep(1_000);
    const askedLater = coversAsked(record);
    const albums = await albumsOf(unit, record);
    const near = await rowsInSight(page, AHEAD_PX);
    // The list shows the unit's albums in the unit's order, so that a row's place names its album.
    expect(near.map((row) => albums[row.index]?.album)).toEqual(near.map((row) => row.name));
    const inSight = new Set(near.map((row) => albums[row.index]?.id));
    expect(passed).toBeGreaterThanOrEqual(ALBUMS_PASSED);
    // Once the list stands still the unit is asked only for the rows in sight, but for the loads
    // that were already on their way, and nothing more once those came. Of the rows that flashed
    // past, those whose load went while they were in sight reached the unit during the flick; how
    // many did is set by the unit's pace alone, one request at a time, and tells nothing of the page.
    const flashedPast = askedLater.slice(askedBeforeTheStop).filter((album) => !inSight.has(album));
    expect(flashedPast.length).toBeLessThanOrEqual(COVER_LOADS_AT_ONCE);
    expect(askedLater).toHaveLength(asked.length);
  });
});
