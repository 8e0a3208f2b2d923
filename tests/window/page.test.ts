import { afterEach, describe, expect, test } from 'vitest';
import {
  colourAt,
  eventually,
  minimiseWindow,
  restoreWindow,
  screenshot,
  windowsNamed,
} from './desktop.ts';
import { Run, User } from './program.ts';

const runs: Run[] = [];
function start(user = new User()): Run {
  const run = Run.start(user);
  runs.push(run);
  return run;
}
afterEach(async () => {
  await Promise.all(runs.splice(0).map((run) => run.stop()));
});

describe('the page in the window', () => {
  test("opens in the theme the user chose, over the desktop's", async () => {
    const run = start();
    const page = await run.page();
    await page.evaluate(() => {
      localStorage.setItem('helix-prefs', JSON.stringify({ appearance: 'dark' }));
      location.reload();
    });
    const again = await run.page();
    await eventually(
      () => again.evaluate(() => document.documentElement.dataset.theme === 'dark'),
      'the dark theme',
    );
    await eventually(
      async () => (await colourAt(await screenshot('page-dark'), 640, 400)) === '#0D0E11',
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
