import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import type { Page } from 'puppeteer-core';
import { describe, expect, test } from 'vitest';
import {
  eventually,
  minimiseWindow,
  restoreWindow,
  screenshot,
  sleep,
  windowsNamed,
} from './desktop.ts';
import { invoke, snapshot } from './page.ts';
import { Run, stoppedAfterEach, User } from './program.ts';
import { Lan, SimulatedUnit } from './unit.ts';
import { lookAt, pastTheOpening, texts } from './views.ts';

const run$ = promisify(execFile);

const keep = stoppedAfterEach();
const network = async (machine: string) => keep(await Lan.make(machine));

/** Corvani as a new user starts it, with the page watched for errors. */
async function started(environment: Record<string, string> = {}, user = new User()) {
  const run = keep(Run.start(user, environment));
  const page = await run.page();
  const errors: string[] = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  return { run, page, errors };
}

const heading = async (page: Page) => (await texts(page, '.connection-screen h1')).at(-1);

async function headingIs(page: Page, wanted: string, limitMs?: number): Promise<void> {
  await eventually(async () => (await heading(page)) === wanted, `"${wanted}"`, limitMs);
}

/** Waits for an empty search whose next try is at least `seconds` away, so a step fits in it. */
async function notFoundFor(page: Page, seconds: number, limitMs = 60_000): Promise<void> {
  await eventually(
    async () => {
      const [countdown = ''] = await texts(page, '.again p');
      const left = Number(/(\d+) s$/.exec(countdown)?.[1] ?? -1);
      return (await heading(page)) === 'No Vevidoz found' && left >= seconds;
    },
    'an empty search with time to spare',
    limitMs,
  );
}

const fieldFocused = (page: Page) =>
  page.evaluate(
    () => document.activeElement?.getAttribute('aria-label') === "The Vevidoz's address",
  );

/** Types into the address form from the keyboard alone, and sends it with Enter. */
async function typeAddress(page: Page, address: string): Promise<void> {
  // From the top of the screen: "Search again", then the field.
  for (let presses = 0; presses < 4 && !(await fieldFocused(page)); presses += 1) {
    await page.keyboard.press('Tab');
  }
  expect(await fieldFocused(page)).toBe(true);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.type(address);
  await page.keyboard.press('Enter');
}

const mainView = (page: Page) =>
  eventually(() => page.$('section[aria-label="Library"]'), 'the main view', 40_000);

describe('finding the unit', () => {
  test('offers the units found, names as plain text, and connects to the one chosen', async () => {
    const lan = await network('10.77.1.1/24');
    keep(await lan.unit('10.77.1.50/24', 'helix', ['--zone', '<b>Kitchen</b>']));
    keep(await lan.unit('10.77.1.51/24', 'b3'));
    const { run, page, errors } = await started();
    await headingIs(page, 'Which Vevidoz?');
    await pastTheOpening(page);
    expect(await texts(page, '.connection-screen .body > p')).toEqual([
      '2 answered on your network.',
    ]);
    const rows = await page.$$eval('.candidate', (found) =>
      found.map((row) =>
        ['.name', '.family', '.address'].map((part) => row.querySelector(part)?.textContent),
      ),
    );
    expect(rows).toEqual([
      ['<b>Kitchen</b>', 'Helix', '10.77.1.50'],
      ['Vevidoz', 'Vevidoz B-series', '10.77.1.51'],
    ]);
    expect(await page.$('.candidate b')).toBeNull();
    await lookAt(page, 'connection-choosing');

    // From the keyboard: the second unit, with the focus drawn where it is.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => {
      const element = document.activeElement;
      if (!element) return null;
      return {
        address: element.querySelector('.address')?.textContent,
        ring: getComputedStyle(element).outlineStyle,
      };
    });
    expect(focused).toEqual({ address: '10.77.1.51', ring: 'solid' });
    await screenshot('connection-choosing-focus');
    await page.keyboard.press('Enter');
    await mainView(page);
    expect((await snapshot(run)).device).toEqual({ host: '10.77.1.51', port: 80 });
    expect(errors).toEqual([]);
  });

  test('says at once, even under the opening, that the computer has no network', async () => {
    const { page, errors } = await started();
    await headingIs(page, 'No Vevidoz found', 5000);
    expect(await page.$('.opening-screen')).not.toBeNull();
    expect(await texts(page, '.connection-screen .body > p.muted')).toContain(
      'This computer is not connected to a network.',
    );
    await pastTheOpening(page);
    await lookAt(page, 'connection-offline');
    expect(errors).toEqual([]);
  });

  test('searches on quietly through the opening, then says so, and connects by address', async () => {
    // A network that holds no unit, and a unit that no search finds.
    await network('10.77.2.1/24');
    const unit = keep(await SimulatedUnit.start('helix'));
    const { run, page, errors } = await started();
    await eventually(
      async () =>
        (await texts(page, '.connection-screen .body p'))[0]?.startsWith('10.77.2.0/24 · '),
      'the sweep of the network',
    );
    // The first search ends while the opening plays, or just after it: the screen goes on looking.
    await pastTheOpening(page);
    expect(await heading(page)).toBe('Looking for your Vevidoz');
    await lookAt(page, 'connection-searching');
    await notFoundFor(page, 5);
    expect(await texts(page, '.questions li')).toEqual([
      'Is the Vevidoz switched on?',
      'Is this computer on the same network as it?',
    ]);
    await lookAt(page, 'connection-not-found');

    await notFoundFor(page, 5);
    await typeAddress(page, 'helix:0');
    const refused = await invoke(run, 'helix_connect', { address: 'helix:0' });
    const [problem = ''] = await eventually(
      async () => (await texts(page, '.address-form [role="alert"]')).filter(Boolean),
      'the reason under the form',
    );
    expect(refused).toEqual({ rejected: expect.objectContaining({ message: problem }) });
    await lookAt(page, 'connection-address-error');

    await notFoundFor(page, 5);
    await typeAddress(page, unit.address);
    await mainView(page);
    expect((await snapshot(run)).device).toEqual({ host: '127.0.0.1', port: unit.port });
    expect(errors).toEqual([]);
  });

  test('shows the unit lost, then the empty search, and takes the unit back when it answers', async () => {
    const lan = await network('10.77.4.1/24');
    const first = keep(await lan.unit('10.77.4.50/24'));
    const { page, errors } = await started();
    await mainView(page);
    await pastTheOpening(page);

    await eventually(
      async () => (await texts(page, 'ol[aria-label="Tracks"] .name')).length > 0,
      "the disc's titles",
    );
    await first.stop();
    // Read in one go with the banner: the disc's titles stay while the unit is missed.
    const titlesWhileMissed = await eventually(
      () =>
        page.evaluate(() =>
          document.querySelector('.reconnecting-banner')?.textContent?.trim() ===
          'Lost touch with the Helix. Looking for it again…'
            ? { titles: document.querySelectorAll('ol[aria-label="Tracks"] li').length }
            : false,
        ),
      'the unit to be missed',
    );
    expect(titlesWhileMissed.titles).toBeGreaterThan(0);
    // Dimmed once its fade has come, and otherwise laid out as it was: none of the banner's look
    // reaches it. Read while the unit is still missed, which on a busy computer may not last long
    // past the fade.
    const dimmed = await eventually(
      () =>
        page.evaluate(() => {
          const main = document.querySelector('main');
          if (!main || !document.querySelector('.reconnecting-banner')) return false;
          const { opacity, textAlign, paddingLeft } = getComputedStyle(main);
          return opacity === '0.5' && { opacity, textAlign, paddingLeft };
        }),
      'the main view dimmed under the banner',
    );
    expect(dimmed).toEqual({ opacity: '0.5', textAlign: 'start', paddingLeft: '0px' });
    await screenshot('connection-reconnecting');
    await notFoundFor(page, 0, 60_000);
    await screenshot('connection-lost');
    // The banner said that the unit was lost; nothing was asked of it meanwhile to fail and say so.
    expect(await texts(page, '.notice-toast')).toEqual([]);

    keep(await lan.unit('10.77.4.50/24'));
    await mainView(page);
    expect(errors).toEqual([]);
  });
});

describe('the opening', () => {
  test('draws in and lands on the searching rings, at both sizes and in both themes', async () => {
    await network('10.77.5.1/24');
    const { run, page, errors } = await started();
    const [window = ''] = await windowsNamed('Corvani');
    for (const [width, height] of [
      [980, 740],
      [380, 560],
    ] as const) {
      await run$('xdotool', ['windowsize', '--sync', window, String(width), String(height)]);
      for (const theme of ['light', 'dark']) {
        // A page loaded again while an answer is on its way gets the answer meant for the last.
        await sleep(1500);
        await page.reload();
        const again = await run.page();
        await again.evaluate((chosen) => (document.documentElement.dataset.theme = chosen), theme);
        await sleep(1800);
        await screenshot(`opening-${width}-${theme}`);
        await eventually(() => again.$('.opening-up'), 'the landing');
        await sleep(300);
        await screenshot(`opening-landing-${width}-${theme}`);
        await eventually(
          () => again.evaluate(() => !document.querySelector('.opening-screen')),
          'the opening to end',
        );
        await headingIs(again, 'Looking for your Vevidoz');
      }
    }
    expect(errors).toEqual([]);
  });

  test('stands still while the window is minimised, and goes on when it comes back', async () => {
    await network('10.77.6.1/24');
    const { page, errors } = await started();
    const [window = ''] = await windowsNamed('Corvani');
    await sleep(500);
    await minimiseWindow(window);
    await eventually(
      () => page.evaluate(() => document.visibilityState === 'hidden'),
      'the page to be hidden',
    );
    // What would go on by itself; a transition ends on its own, as the progress bar's does.
    const moving = () =>
      page.evaluate(() =>
        document
          .getAnimations()
          .filter((animation) => animation.playState === 'running')
          .filter((animation) => !(animation instanceof CSSTransition))
          .map((animation) => `${animation.constructor.name} ${String(animation.id)}`),
      );
    await eventually(async () => (await moving()).length === 0, 'everything to stand still');
    // Long past the time at which it would have landed.
    await sleep(5000);
    expect(await page.$$eval('.opening-screen, .opening-up', (found) => found.length)).toBe(1);
    expect(await moving()).toHaveLength(0);
    await restoreWindow(window);
    await eventually(async () => (await moving()).length > 0, 'the opening to go on');
    await eventually(
      () => page.evaluate(() => !document.querySelector('.opening-screen')),
      'the opening to end',
    );
    expect(errors).toEqual([]);
  });

  test('with less motion, fades out at once', async () => {
    const user = new User();
    const { page } = await started(user.turnAnimationsOff(), user);
    expect(await page.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches)).toBe(
      true,
    );
    await eventually(
      () => page.evaluate(() => !document.querySelector('.opening-screen')),
      'the opening to end',
      3000,
    );
  });
});
