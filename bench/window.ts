import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import puppeteer, { type Browser, type Page } from 'puppeteer-core';
import { eventually, sleep } from '../tests/window/desktop.ts';
import { invoke, snapshot } from '../tests/window/page.ts';
import { pageAddress, Run, type User } from '../tests/window/program.ts';
import type { SimulatedUnit } from '../tests/window/unit.ts';
import { pastTheOpening } from '../tests/window/views.ts';

export const floorProgram = join(process.cwd(), 'build', 'release', 'bench', 'corvani-bench-floor');

/** What the frame shows once a unit is connected: what it plays. */
export const connectedView = 'main.main-view .now-playing';

/** How long a window is left alone before its memory is read: the engine trims itself at first. */
export const settleMs = 5_000;

export const pidOf = (run: Run) => run.process.pid ?? 0;

/** Has the user's Corvani remember the unit, as it does once it has been connected to it. */
export function rememberUnit(user: User, unit: SimulatedUnit): void {
  mkdirSync(user.configuration, { recursive: true });
  writeFileSync(
    join(user.configuration, 'device.json'),
    JSON.stringify({ device: { host: '127.0.0.1', port: unit.port } }),
  );
}

/**
 * The page of a run, reached as soon as its engine opens the debugging port, so that what the page
 * notes of its own start can still be read.
 */
export async function earlyPage(
  run: Run,
  isPage: (address: string) => boolean,
  limitMs = 30_000,
): Promise<{ browser: Browser; page: Page }> {
  const end = Date.now() + limitMs;
  let browser: Browser | undefined;
  while (!browser) {
    browser = await puppeteer
      .connect({ browserURL: `http://127.0.0.1:${run.port}`, defaultViewport: null })
      .catch(() => undefined);
    if (Date.now() > end) throw new Error('The debugging port did not open.');
    if (!browser) await sleep(10);
  }
  for (;;) {
    const page = (await browser.pages()).find((candidate) => isPage(candidate.url()));
    if (page) return { browser, page };
    if (Date.now() > end) throw new Error('The page did not open.');
    await sleep(10);
  }
}

/** The floor's start: from its launch to its empty page loaded. */
export async function floorStart(run: Run, launched: number): Promise<number> {
  const { browser, page } = await earlyPage(run, (address) => address.startsWith('data:'));
  const loaded = await page.waitForFunction(() => performance.timing.loadEventEnd, {
    polling: 20,
  });
  const at = Number(await loaded.jsonValue());
  await browser.disconnect();
  return at - launched;
}

/**
 * From the program's launch to the connected view in its document, as the page's own clock sees
 * the view come; `null` when the page was reached only after the view had come.
 *
 * One evaluation both looks and starts watching. The page is busy with its own start, and a
 * second evaluation would run only once the page let it: when the view had come meanwhile, that
 * one would take its own late clock for the view's.
 */
export async function startToConnected(run: Run, launched: number): Promise<number | null> {
  const { browser, page } = await earlyPage(run, (address) => address === pageAddress);
  try {
    const seen = await page.evaluate(
      (view, limitMs) =>
        new Promise<number | null>((resolve, reject) => {
          if (document.querySelector(view)) {
            resolve(null);
            return;
          }
          const observer = new MutationObserver(() => {
            if (!document.querySelector(view)) return;
            const at = Date.now();
            observer.disconnect();
            clearTimeout(limit);
            resolve(at);
          });
          observer.observe(document, { childList: true, subtree: true });
          const limit = setTimeout(() => {
            observer.disconnect();
            reject(new Error('The connected view did not come.'));
          }, limitMs);
        }),
      connectedView,
      30_000,
    );
    return seen === null ? null : seen - launched;
  } finally {
    await browser.disconnect();
  }
}

/** The page once the unit is connected and the opening has made way, as a person sees it. */
export async function connected(run: Run): Promise<Page> {
  const page = await run.page();
  await eventually(() => page.$(connectedView), 'the connected view');
  await pastTheOpening(page);
  return page;
}

/** Calls a command as the page does, and fails the figure when the call fails. */
export async function call(run: Run, name: string, args?: unknown): Promise<unknown> {
  const settled = await invoke(run, name, args);
  if (!('resolved' in settled)) throw new Error(`${name} failed: ${JSON.stringify(settled)}`);
  return settled.resolved;
}

/**
 * Presses the unit's play key every `everyMs` while `meanwhile` runs, as a listener does while
 * browsing, and gives what `meanwhile` gave and how long each press took to be answered.
 */
export async function pressingMeanwhile<T>(
  run: Run,
  everyMs: number,
  meanwhile: () => Promise<T>,
): Promise<{ result: T; keys: number[] }> {
  const keys: number[] = [];
  let pressing = true;
  const presses = (async () => {
    while (pressing) {
      const asked = performance.now();
      await call(run, 'helix_press', { key: 'play' });
      keys.push(performance.now() - asked);
      await sleep(everyMs);
    }
  })();
  try {
    return { result: await meanwhile(), keys };
  } finally {
    pressing = false;
    await presses;
  }
}

/** Plays a folder of a Helix unit's card, and waits for the unit to say so. */
export async function playCard(run: Run): Promise<void> {
  await call(run, 'helix_play_file', { path: '/sdcard/Music/Salt Roads' });
  await eventually(async () => (await snapshot(run)).status?.playing === true, 'the unit to play');
}
