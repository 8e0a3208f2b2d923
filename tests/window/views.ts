import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import type { ElementHandle, Page } from 'puppeteer-core';
import { eventually, screenshot, sleep, windowsNamed } from './desktop.ts';
import { invoke, snapshot } from './page.ts';
import { Run, stoppedAfterEach, User } from './program.ts';
import { SimulatedUnit } from './unit.ts';

const run$ = promisify(execFile);

export interface Opened {
  run: Run;
  page: Page;
  user: User;
  /** What the page wrote to its console as an error, or threw, since it was opened. */
  errors: string[];
}

// The opening takes about 8 s of its own time, and a key no longer hurries it once it lands. Its
// waits and frames come late on a machine short of processor time: with ten times more work than
// processors it ended 21 s after the page loaded. The limit is for an opening that never ends.
const OPENING_LIMIT_MS = 60_000;

/** The opening covers the page for its first seconds; a key skips it, as it would for a person. */
export async function pastTheOpening(page: Page): Promise<void> {
  if (await page.$('.opening-screen')) await page.keyboard.press('Shift');
  await eventually(
    () => page.evaluate(() => !document.querySelector('.opening-screen')),
    'the opening to end',
    OPENING_LIMIT_MS,
  ).catch(async (failure: unknown) => {
    // What it was waiting for, so that an opening that never ends says why.
    const left = await page.evaluate(() => ({
      opening: document.querySelector('.opening-screen')?.className,
      animations: document
        .getAnimations()
        .map((animation) => `${animation.playState} ${String(animation.currentTime)}`),
    }));
    throw new Error(`${String(failure)}: ${JSON.stringify(left)}`);
  });
}

/** Corvani on the unit, with its sections shown and the page watched for errors. */
export async function openedOn(
  unit: SimulatedUnit,
  user = new User(),
  environment: Record<string, string | undefined> = {},
): Promise<Opened> {
  const run = Run.start(user, { HELIX_ADDRESS: unit.address, ...environment });
  const page = await run.page();
  await eventually(async () => (await snapshot(run)).phase === 'connected', 'the connection');
  await eventually(() => page.$('section[aria-label="Library"]'), 'the library pane');
  await pastTheOpening(page);
  const errors: string[] = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  return { run, page, user, errors };
}

/**
 * Waits until the unit has answered the greeting, which names its model; until then an item menu
 * offers no queue, and adds it when the answer comes.
 */
export async function greeted(run: Run): Promise<void> {
  await eventually(async () => {
    const log = await invoke(run, 'app_log_tail');
    return 'resolved' in log && JSON.stringify(log.resolved).includes('The unit answered Hello');
  }, 'the greeting');
}

/**
 * For every test of the file: `open` starts a simulated unit of the family, with the simulator's
 * options, and Corvani on it; both end when the test does.
 */
export function openingOnUnits() {
  const keep = stoppedAfterEach();
  return async (
    family: 'helix' | 'b2' | 'b3',
    options: string[] = [],
    { clockRuns = false, user = new User() } = {},
  ): Promise<Opened> => {
    const unit = keep(await SimulatedUnit.start(family, options, { clockRuns }));
    const opened = await openedOn(unit, user);
    keep(opened.run);
    return opened;
  };
}

export const texts = (page: Page, selector: string) =>
  page.$$eval(selector, (found) => found.map((element) => element.textContent?.trim() ?? ''));

/** Waits until the elements of `selector` hold exactly these texts. */
export async function textsAre(page: Page, selector: string, wanted: string[]): Promise<void> {
  await eventually(
    async () => JSON.stringify(await texts(page, selector)) === JSON.stringify(wanted),
    `${selector} to read ${wanted.join(', ')}`,
  );
}

/** The element of `selector` whose text is `text`, once there is one. */
export function withText(page: Page, selector: string, text: string): Promise<ElementHandle> {
  return eventually(async () => {
    for (const candidate of await page.$$(selector)) {
      if ((await candidate.evaluate((found) => found.textContent?.trim())) === text) {
        return candidate;
      }
    }
    return undefined;
  }, `"${text}" in ${selector}`);
}

/** Clicks the element of `selector` whose text is `text`, as a person would. */
export async function clickOn(page: Page, selector: string, text: string): Promise<void> {
  await (await withText(page, selector, text)).click();
}

/** Clicks the button of that accessible name, once there is one that is enabled. */
export async function press(page: Page, label: string): Promise<void> {
  const button = await eventually(
    async () => (await page.$(`button[aria-label="${label}"]:enabled`)) ?? undefined,
    `the button "${label}"`,
  );
  // A button that shows only under the pointer is brought there first.
  await button.evaluate((element) =>
    element.closest('.list-row')?.scrollIntoView({ block: 'center' }),
  );
  await button.hover();
  await button.click();
}

export async function chooseSection(page: Page, name: string): Promise<void> {
  const narrow = await page.evaluate(() => innerWidth < 768);
  await clickOn(page, narrow ? 'nav[aria-label="Sections"] button' : '[role="tab"]', name);
}

export const noticeIs = (page: Page, text: string) =>
  eventually(
    async () => (await texts(page, '.notice-toast')).some((shown) => shown.includes(text)),
    `the notice "${text}"`,
  );

/**
 * Pictures of the window at both sizes and in both themes, for a person to look at. `prepare`
 * brings back at each size what choosing the section closed, such as an open menu. A
 * narrow window shows the unit's `section`, when there is one.
 */
export async function lookAt(
  page: Page,
  name: string,
  section?: string,
  prepare: () => Promise<void> = async () => undefined,
): Promise<void> {
  const [window = ''] = await windowsNamed('Corvani');
  for (const [width, height] of [
    [980, 740],
    [380, 560],
  ] as const) {
    await run$('xdotool', ['windowsize', '--sync', window, String(width), String(height)]);
    await eventually(
      () => page.evaluate((wide) => innerWidth === wide, width),
      `the page at ${width} px`,
    );
    // A narrow window shows the pane only for a section chosen in its section bar.
    if (width < 768 && section) await chooseSection(page, section);
    await prepare();
    for (const theme of ['light', 'dark']) {
      await page.evaluate((chosen) => (document.documentElement.dataset.theme = chosen), theme);
      await sleep(400);
      await screenshot(`${name}-${width}-${theme}`);
    }
  }
  await run$('xdotool', ['windowsize', '--sync', window, '980', '740']);
  await eventually(() => page.evaluate(() => innerWidth === 980), 'the page at 980 px');
  await page.evaluate(() => delete document.documentElement.dataset.theme);
}
