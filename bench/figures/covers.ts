import { sleep } from '../../tests/window/desktop.ts';
import { Run, User } from '../../tests/window/program.ts';
import { SimulatedUnit } from '../../tests/window/unit.ts';
import { chooseSection, clickOn } from '../../tests/window/views.ts';
import { median, proportionalMemory } from '../processes.ts';
import { type Figure, megabytes, milliseconds, seconds } from '../table.ts';
import { connected, pidOf, pressingMeanwhile, rememberUnit, settleMs } from '../window.ts';
import type { Floor } from './floor.ts';

// A unit on a home network answers in tens of milliseconds, where the simulator alone takes two.
const unitDelayMs = 40;
// Some 3,000 albums: the invented library has ten tracks to an album, on average.
const tracks = 30_000;
// A fast flick through the list: 150 screens in 6 s.
const screens = 150;
const scrollMs = 6_000;
const coversLimitMs = 1_500;
const keyLimitMs = 400;
const waitLimitMs = 120_000;
const keyEveryMs = 250;
const albumRows = 'ul[aria-label="Albums"] > li';

/** What the page saw of the scroll and of the covers after it, by its own clock. */
interface Flicked {
  rowsPassed: number;
  rowsInSight: number;
  /** From the scroll's stop to a cover in every row in sight; null when they did not all come. */
  coversMs: number | null;
  scrollMs: number;
}

/** A B-series unit at a home network's pace, its Albums list flicked through and then left still. */
export async function covers(floor: Floor): Promise<Figure[]> {
  const unit = await SimulatedUnit.start('b3', [
    '--greeting-port',
    '1956',
    '--tracks',
    String(tracks),
    '--delay-ms',
    String(unitDelayMs),
  ]);
  const user = new User();
  rememberUnit(user, unit);
  const run = Run.start(user);
  try {
    const page = await connected(run);
    await chooseSection(page, 'Library');
    await clickOn(page, '[role="tab"]', 'Albums');
    await page.waitForSelector(albumRows);
    // The unit's key is pressed now and then while the list moves and its covers come.
    const { result: flicked, keys } = await pressingMeanwhile(run, keyEveryMs, () =>
      page.evaluate(flickThrough, albumRows, screens, scrollMs, waitLimitMs),
    );
    await sleep(settleMs);
    const memory = proportionalMemory(pidOf(run));
    const memoryLimit = 1.6 * floor.memory;
    const slowestKey = Math.max(...keys);
    const seen =
      `${flicked.rowsPassed} albums flashed past in ${seconds(flicked.scrollMs)}, ` +
      `${flicked.rowsInSight} rows in sight after`;
    return [
      {
        name: `covers in sight after a fast scroll, unit answering in ${unitDelayMs} ms`,
        measured: flicked.coversMs === null ? 'did not all come' : seconds(flicked.coversMs),
        floor: '',
        limit: seconds(coversLimitMs),
        passes: flicked.coversMs !== null && flicked.coversMs <= coversLimitMs,
        note: seen,
      },
      {
        name: 'a key pressed meanwhile',
        measured: `${milliseconds(slowestKey)} at most`,
        floor: `${milliseconds(median(keys))} median`,
        limit: milliseconds(keyLimitMs),
        passes: slowestKey <= keyLimitMs,
        note: `${keys.length} presses`,
      },
      {
        name: 'memory after that scroll',
        measured: megabytes(memory),
        floor: megabytes(floor.memory),
        limit: megabytes(memoryLimit),
        passes: memory <= memoryLimit,
      },
    ];
  } finally {
    await run.stop();
    await unit.stop();
  }
}

/**
 * Runs in the page: moves the list on by a screen at a steady pace, as a person flicking the
 * wheel does, then holds it still and waits until every row in sight shows its cover.
 */
function flickThrough(
  rows: string,
  screens: number,
  scrollMs: number,
  limitMs: number,
): Promise<Flicked> {
  const scroller = document.querySelector('.vevidoz-library .scroller');
  if (!scroller) return Promise.reject(new Error('The library has no list.'));
  const names = new Set<string>();
  const inSight = () => {
    const view = scroller.getBoundingClientRect();
    return [...document.querySelectorAll(rows)].filter((row) => {
      const place = row.getBoundingClientRect();
      return place.bottom > view.top && place.top < view.bottom;
    });
  };
  return new Promise((done) => {
    const started = performance.now();
    const top = scroller.scrollTop;
    let stoppedAt = 0;
    const frame = () => {
      const now = performance.now();
      for (const name of document.querySelectorAll(`${rows} .name`)) {
        names.add(name.textContent ?? '');
      }
      if (stoppedAt === 0) {
        const screen = Math.min(screens, Math.floor(((now - started) / scrollMs) * screens));
        scroller.scrollTop = top + screen * scroller.clientHeight;
        if (screen === screens) stoppedAt = now;
        requestAnimationFrame(frame);
        return;
      }
      const shown = inSight();
      const covered = shown.every((row) => row.querySelector('.album-cover img'));
      if (covered || now - stoppedAt > limitMs) {
        done({
          rowsPassed: names.size,
          rowsInSight: shown.length,
          coversMs: covered ? now - stoppedAt : null,
          scrollMs: stoppedAt - started,
        });
        return;
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
}
