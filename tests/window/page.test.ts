import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { describe, expect, test } from 'vitest';
import {
  closeWindow,
  backgroundOf,
  darkestIn,
  eventually,
  geometryOf,
  minimiseWindow,
  restoreWindow,
  screenshot,
  sleep,
  windowsNamed,
} from './desktop.ts';
import { preferring, snapshot } from './page.ts';
import { Run, stoppedAfterEach, User } from './program.ts';
import { SimulatedUnit } from './unit.ts';
import { pastTheOpening } from './views.ts';

const run$ = promisify(execFile);

const keep = stoppedAfterEach();
const start = (user = new User(), environment: Record<string, string> = {}): Run =>
  keep(Run.start(user, environment));
const unit = async (): Promise<SimulatedUnit> => keep(await SimulatedUnit.start('helix'));

/** Whether the blurred cover behind the page has been painted: its middle is not see-through. */
function coverPainted(): boolean {
  const canvas = document.querySelector<HTMLCanvasElement>('.background-art canvas');
  const middle = canvas?.getContext('2d')?.getImageData(canvas.width / 2, canvas.height / 2, 1, 1);
  return (middle?.data[3] ?? 0) > 0;
}

describe('the page in the window', () => {
  test("opens in the theme the user chose, over the desktop's", async () => {
    const run = start();
    await preferring(run, { appearance: 'dark' });
    const again = await run.page();
    await eventually(
      () => again.evaluate(() => document.documentElement.dataset.theme === 'dark'),
      'the dark theme',
    );
    const [window = ''] = await windowsNamed('Corvani');
    await eventually(
      async () => (await backgroundOf(window, 'page-dark')) === '#0D0E11',
      'the dark background',
    );
  });

  test('brings its own fonts', async () => {
    const page = await start().page();
    const loaded = await page.evaluate(async () => {
      await document.fonts.ready;
      return Promise.all(
        ['600 15px "Figtree Variable"', '12px "Geist Mono Variable"'].map(async (font) => {
          await document.fonts.load(font);
          return document.fonts.check(font);
        }),
      );
    });
    expect(loaded).toEqual([true, true]);
  });

  test('lets its animations rest while the window is minimised, and go on after', async () => {
    const run = start();
    const page = await run.page();
    await pastTheOpening(page);
    await page.evaluate(() => {
      const spinner = document.createElement('div');
      spinner.style.animation = 'spin 1s linear infinite';
      document.body.append(spinner);
    });
    const state = () => page.evaluate(() => document.getAnimations().map((a) => a.playState));
    expect(await state()).toEqual(['running']);
    const [window = ''] = await windowsNamed('Corvani');
    await minimiseWindow(window);
    await eventually(
      async () => (await state()).every((playState) => playState === 'paused'),
      'the animation to rest',
    );
    await restoreWindow(window);
    await eventually(
      async () => (await state()).every((playState) => playState === 'running'),
      'the animation to go on',
    );
  });
});

describe('the page and the unit', () => {
  test('shows the unit it is connected to, and plays it and turns it up from the keyboard', async () => {
    const target = await unit();
    const run = start(new User(), { HELIX_ADDRESS: target.address });
    const page = await run.page();
    await eventually(
      () =>
        page.evaluate(
          (address) => document.querySelector('.device-menu')?.textContent?.includes(address),
          target.address,
        ),
      'the address in the header',
    );
    const before = (await snapshot(run)).status;
    await page.keyboard.press('Space');
    await eventually(
      async () => (await snapshot(run)).status?.playing === !before?.playing,
      'play',
    );
    const volume = async () => ((await snapshot(run)).status as { volume: number } | null)?.volume;
    const volumeBefore = (await volume()) ?? 0;
    await page.keyboard.down('Control');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.up('Control');
    await eventually(async () => (await volume()) === volumeBefore + 5, 'the volume to go up');
    await screenshot('page-connected');
  });

  test('lays the cover of what plays behind the page', async () => {
    const target = await unit();
    const run = start(new User(), { HELIX_ADDRESS: target.address });
    const page = await run.page();
    await eventually(async () => (await snapshot(run)).phase === 'connected', 'the connection');
    await page.keyboard.press('Space');
    await eventually(() => page.evaluate(coverPainted), 'the cover');
    // For the person who looks at the picture: the cover has faded in.
    await sleep(1500);
    await screenshot('page-cover');
  });

  test('keeps the section bar of a narrow window in front of the cover', async () => {
    const target = await unit();
    const run = start(new User(), { HELIX_ADDRESS: target.address });
    const page = await run.page();
    await eventually(async () => (await snapshot(run)).phase === 'connected', 'the connection');
    await page.keyboard.press('Space');
    const [corvani = ''] = await windowsNamed('Corvani');
    await run$('xdotool', ['windowsize', '--sync', corvani, '600', '700']);
    await eventually(() => page.evaluate(coverPainted), 'the cover');
    const icon = await eventually(
      () =>
        page.evaluate(() => {
          const box = document.querySelector('.section-bar svg')?.getBoundingClientRect();
          if (!box) return undefined;
          return { x: box.x, y: box.y, width: box.width, height: box.height };
        }),
      'the cover and the section bar',
    );
    await pastTheOpening(page);
    await sleep(1500);
    const { x, y } = await geometryOf(corvani);
    const shot = await screenshot('page-narrow');
    const area = { ...icon, x: Math.round(x + icon.x), y: Math.round(y + icon.y) };
    expect(await darkestIn(shot, area)).toBeLessThan(0.6);
  });

  test('closes the window to quit when the user said so', async () => {
    const run = start();
    await preferring(run, { keepInTray: false });
    await closeWindow('Corvani');
    expect(await run.exitCode()).toBe(0);
  });

  test('claims the media keys at start when the user said so', async () => {
    const target = await unit();
    const run = start(new User(), { HELIX_ADDRESS: target.address });
    await eventually(async () => (await snapshot(run)).phase === 'connected', 'the connection');
    await preferring(run, { mediaKeys: true });
    await run$('xdotool', ['key', 'XF86AudioPlay']);
    await eventually(async () => (await snapshot(run)).status?.playing === true, 'play');
  });
});
