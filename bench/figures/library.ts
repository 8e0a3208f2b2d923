import { sleep } from '../../tests/window/desktop.ts';
import { Run, User } from '../../tests/window/program.ts';
import { SimulatedUnit } from '../../tests/window/unit.ts';
import { chooseSection, clickOn, texts } from '../../tests/window/views.ts';
import { median, proportionalMemory } from '../processes.ts';
import { type Figure, megabytes, milliseconds } from '../table.ts';
import { connected, pidOf, pressingMeanwhile, rememberUnit, settleMs } from '../window.ts';
import type { Floor } from './floor.ts';

const tracks = 50_000;
const scrollLimitMs = 240_000;

/** What the page saw while the list was scrolled to its end. */
interface Scrolled {
  reachedEnd: boolean;
  mostRows: number;
  longestTaskMs: number;
  frames: number;
  ms: number;
}

/** A B-series unit's library of 50,000 tracks, scrolled from its top to its end. */
export async function library(floor: Floor): Promise<Figure[]> {
  // The greeting names the model.
  const unit = await SimulatedUnit.start('b3', [
    '--greeting-port',
    '1956',
    '--tracks',
    String(tracks),
  ]);
  const user = new User();
  rememberUnit(user, unit);
  const run = Run.start(user);
  try {
    const page = await connected(run);
    await chooseSection(page, 'Library');
    await clickOn(page, '[role="tab"]', 'Tracks');
    await page.waitForSelector('ul[aria-label="Tracks"] > li');
    // The unit's keys are pressed now and then on the way, as a listener does while browsing.
    const { result: scrolled, keys } = await pressingMeanwhile(run, 500, () =>
      page.evaluate(scrollToEnd, scrollLimitMs),
    );
    const last = await texts(page, 'ul[aria-label="Tracks"] > li .name');
    await sleep(settleMs);
    const memory = proportionalMemory(pidOf(run));
    const memoryLimit = 1.6 * floor.memory;
    const scrollNote =
      `${scrolled.frames} frames in ${(scrolled.ms / 1000).toFixed(1)} s, ` +
      `to "${last.at(-1) ?? ''}"; the unit's key answered in ${milliseconds(median(keys))} ` +
      `(median), ${milliseconds(Math.max(...keys))} at most, while it scrolled`;
    return [
      {
        name: `memory after scrolling ${tracks.toLocaleString('en-GB')} tracks`,
        measured: megabytes(memory),
        floor: megabytes(floor.memory),
        limit: megabytes(memoryLimit),
        passes: memory <= memoryLimit,
      },
      {
        name: 'scrolling those tracks',
        // The page reports only tasks of more than 50 ms.
        measured: `${scrolled.mostRows} rows, ${
          scrolled.longestTaskMs > 0
            ? `longest task ${milliseconds(scrolled.longestTaskMs)}`
            : 'no task over 50 ms'
        }`,
        floor: '',
        limit: 'under 200 rows, no task over 50 ms',
        passes: scrolled.reachedEnd && scrolled.mostRows < 200 && scrolled.longestTaskMs <= 50,
        note: scrolled.reachedEnd ? scrollNote : `the end was not reached: ${scrollNote}`,
      },
    ];
  } finally {
    await run.stop();
    await unit.stop();
  }
}

/**
 * Runs in the page: holds the library's scroll bar at the bottom, as a person who drags it there
 * does, every frame, until its end stays in sight with nothing more to read.
 */
function scrollToEnd(limitMs: number): Promise<Scrolled> {
  const stillFrames = 60;
  let longestTaskMs = 0;
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) longestTaskMs = Math.max(longestTaskMs, entry.duration);
  });
  observer.observe({ entryTypes: ['longtask'] });
  const started = performance.now();
  return new Promise((done) => {
    let mostRows = 0;
    let frames = 0;
    let still = 0;
    let lastHeight = 0;
    const frame = () => {
      frames += 1;
      const scroller = document.querySelector('.vevidoz-library .scroller');
      mostRows = Math.max(
        mostRows,
        document.querySelectorAll('ul[aria-label="Tracks"] > li').length,
      );
      const atEnd =
        scroller !== null &&
        scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 1 &&
        document.querySelector('.vevidoz-library .list-note') === null;
      still = atEnd && scroller.scrollHeight === lastHeight ? still + 1 : 0;
      lastHeight = scroller?.scrollHeight ?? 0;
      const ms = performance.now() - started;
      if (still >= stillFrames || ms > limitMs || scroller === null) {
        observer.disconnect();
        done({ reachedEnd: still >= stillFrames, mostRows, longestTaskMs, frames, ms });
        return;
      }
      scroller.scrollTop = scroller.scrollHeight;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
}
