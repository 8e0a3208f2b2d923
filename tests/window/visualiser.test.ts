import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import type { Page } from 'puppeteer-core';
import { describe, expect, test } from 'vitest';
import { dragWindow, eventually, geometryOf, screenshot, sleep, windowsNamed } from './desktop.ts';
import { invoke, preferring, snapshot } from './page.ts';
import { Run, stoppedAfterEach, User } from './program.ts';
import { SimulatedUnit } from './unit.ts';

const run$ = promisify(execFile);

declare global {
  interface Window {
    /** The loudest bin that the visualiser has read from the microphone's analyser. */
    loudestBin?: number;
    heardStreams?: MediaStream[];
    framesAsked?: number;
  }
}

const keep = stoppedAfterEach();

const FAKE_MICROPHONE = { QTWEBENGINE_CHROMIUM_FLAGS: '--use-fake-device-for-media-stream' };
const STYLES = [
  'Bloom',
  'Spectrum',
  'Ribbons',
  'Starfield',
  'Kaleidoscope',
  'Aurora',
  'Spiral',
  'Orbit',
  'Lights',
  'Tunnel',
  'Scope',
  'Ripples',
  'Flower',
  'Sunburst',
  'Constellation',
];

/** Corvani beside a Helix unit that plays, with the preferences given, once the page shows it. */
async function playing(
  prefs: object = {},
  environment: Record<string, string> = {},
  beforePlay: (page: Page) => Promise<void> = async () => undefined,
) {
  const unit = keep(await SimulatedUnit.start('helix'));
  const run = keep(Run.start(new User(), { HELIX_ADDRESS: unit.address, ...environment }));
  await eventually(async () => (await snapshot(run)).phase === 'connected', 'the connection');
  await preferring(run, prefs);
  await beforePlay(await run.page());
  await invoke(run, 'helix_press', { key: 'play' });
  await eventually(async () => (await snapshot(run)).status?.playing === true, 'play');
  const again = await run.page();
  // The opening covers the page at first; the header's button is the visualiser's door.
  await eventually(
    () => again.evaluate(() => !document.querySelector('.opening-screen')),
    'the opening to end',
  );
  await again.waitForSelector('button[aria-label="Visualiser"]', { visible: true });
  await sleep(1000);
  return { run, page: again };
}

const stageShown = (page: Page) =>
  page.evaluate(() => !!document.querySelector('[role="dialog"][aria-label="Visualiser"]'));

const captionOf = (page: Page) =>
  page.evaluate(() => document.querySelector('.visualiser-stage .caption')?.textContent ?? null);

/** A print of the canvas: the sum of a coarse sample of its pixels. */
const canvasPrint = (page: Page) =>
  page.evaluate(() => {
    const canvas = document.querySelector<HTMLCanvasElement>('.visualiser-stage canvas');
    const data = canvas?.getContext('2d')?.getImageData(0, 0, canvas.width, canvas.height).data;
    let sum = 0;
    for (let i = 0; data && i < data.length; i += 4 * 97)
      sum += (data[i] ?? 0) + (data[i + 1] ?? 0);
    return sum;
  });

async function moving(page: Page): Promise<boolean> {
  const before = await canvasPrint(page);
  await sleep(300);
  const after = await canvasPrint(page);
  return before > 0 && after > 0 && before !== after;
}

/** The heights of the bars under the cover, as they stand. */
const barHeights = (page: Page) =>
  page.$$eval('.music-visualiser .bar', (bars) =>
    bars.map((bar) => (bar as HTMLElement).style.transform).join(' '),
  );

/** Whether the bars under the cover change over a moment. */
async function barsMove(page: Page): Promise<boolean> {
  const before = await barHeights(page);
  await sleep(300);
  return before !== (await barHeights(page));
}

/** How many display frames the page asks for in a while. */
async function framesAskedIn(page: Page, ms: number): Promise<number> {
  await page.evaluate(() => {
    const ask = window.requestAnimationFrame.bind(window);
    window.framesAsked = 0;
    window.requestAnimationFrame = (callback) => {
      window.framesAsked = (window.framesAsked ?? 0) + 1;
      return ask(callback);
    };
  });
  await sleep(ms);
  return page.evaluate(() => window.framesAsked ?? 0);
}

const storedPrefs = (page: Page) =>
  page.evaluate(
    () => JSON.parse(localStorage.getItem('helix-prefs') ?? '{}') as Record<string, unknown>,
  );

describe('the full-window visualiser', () => {
  test('opens by its button and by V, changes style with the arrows, and closes', async () => {
    const { run, page } = await playing();
    await page.click('button[aria-label="Visualiser"]');
    await eventually(() => stageShown(page), 'the visualiser');
    expect(await captionOf(page)).toContain('Bloom · ← → to change');
    expect(await moving(page)).toBe(true);
    // The bars under it rest once it covers them, and move again when it goes.
    await eventually(async () => !(await barsMove(page)), 'the bars to rest');
    await page.keyboard.press('Escape');
    await eventually(() => barsMove(page), 'the bars to move again');
    await page.keyboard.press('v');
    await eventually(() => stageShown(page), 'the visualiser again');

    // Its top strip moves the window, and the click that ends the move leaves it open.
    const [corvani = ''] = await windowsNamed('Corvani');
    const before = await geometryOf(corvani);
    await dragWindow(corvani, { x: 400, y: 20 }, { x: 60, y: 40 });
    await eventually(
      async () => (await geometryOf(corvani)).x > before.x + 30,
      'the window to move',
    );
    expect(await stageShown(page)).toBe(true);

    await page.keyboard.press('ArrowLeft');
    await eventually(
      async () => (await captionOf(page))?.startsWith('Constellation'),
      'the last style',
    );
    expect((await storedPrefs(page)).stage).toBe('constellation');
    // Space plays and stops behind it.
    await page.keyboard.press('Space');
    await eventually(async () => (await snapshot(run)).status?.playing === false, 'stop');
    await page.keyboard.press('Escape');
    await eventually(async () => !(await stageShown(page)), 'the visualiser closed');

    await page.keyboard.press('v');
    await eventually(() => stageShown(page), 'the visualiser again');
    expect(await captionOf(page)).toContain('Constellation');
    // A click anywhere puts it away.
    await page.mouse.click(640, 400);
    await eventually(async () => !(await stageShown(page)), 'the visualiser closed by a click');
  });

  test('follows the microphone while a visualiser shows, and lets it go after', async () => {
    // Noted from before the music plays, since the bars under the cover listen too.
    const { run, page } = await playing({ microphone: true }, FAKE_MICROPHONE, (page) =>
      page.evaluate(() => {
        window.loudestBin = 0;
        window.heardStreams = [];
        const read = AnalyserNode.prototype.getByteFrequencyData;
        AnalyserNode.prototype.getByteFrequencyData = function (bins) {
          read.call(this, bins);
          window.loudestBin = Math.max(window.loudestBin ?? 0, ...bins);
        };
        const ask = MediaDevices.prototype.getUserMedia;
        MediaDevices.prototype.getUserMedia = async function (constraints) {
          const stream = await ask.call(this, constraints);
          window.heardStreams?.push(stream);
          return stream;
        };
      }),
    );
    await page.keyboard.press('v');
    await eventually(() => stageShown(page), 'the visualiser');
    await eventually(
      () => page.evaluate(() => (window.loudestBin ?? 0) > 0),
      'the sound of the fake microphone',
    );
    const live = () =>
      page.evaluate(() =>
        (window.heardStreams ?? [])
          .flatMap((stream) => stream.getTracks())
          .map((track) => track.readyState),
      );
    // One microphone for every visualiser.
    expect(await live()).toEqual(['live']);
    await screenshot('visualiser-microphone');
    // It draws while it shows; how often is for the benchmarks.
    expect(await framesAskedIn(page, 500)).toBeGreaterThan(0);

    // Closed, and with the music stopped so that the bars go too, nothing shows the levels.
    await page.keyboard.press('Escape');
    await invoke(run, 'helix_press', { key: 'play' });
    await eventually(async () => (await snapshot(run)).status?.playing === false, 'stop');
    await eventually(async () => (await live()).join() === 'ended', 'the microphone let go');
    expect((await storedPrefs(page)).microphone).toBe(true);
    await sleep(1000);
    expect(await framesAskedIn(page, 1000)).toBe(0);
  });

  test('moves by itself with a notice when the microphone cannot be had', async () => {
    // No fake device: this desktop has no microphone at all.
    const { page } = await playing({ microphone: true });
    await page.keyboard.press('v');
    await eventually(() => stageShown(page), 'the visualiser');
    const notice = await eventually(
      () => page.evaluate(() => document.querySelector('[role="alert"]')?.textContent?.trim()),
      'the notice',
    );
    expect(notice).toMatch(
      /^The microphone could not be used \(\w+: .+\)\. The visualiser is moving by itself\.$/,
    );
    expect((await storedPrefs(page)).microphone).toBe(false);
    expect(await moving(page)).toBe(true);
    await screenshot('visualiser-no-microphone');
  });

  test('opens by itself after a while without input while music plays, and any key puts it away', async () => {
    // Turned on only now, as another page of the same storage would, so that the wait (a few
    // seconds in place of the minute) cannot run out while the music is being started.
    const { run, page } = await playing({ idleVisualiser: false });
    await page.evaluate(() => {
      const stored = JSON.stringify({ idleVisualiser: true, idleVisualiserSeconds: 3 });
      localStorage.setItem('helix-prefs', stored);
      const change = { key: 'helix-prefs', newValue: stored, storageArea: localStorage };
      dispatchEvent(new StorageEvent('storage', change));
    });
    // The last input: the pointer comes into the window's header, and rests there.
    const [corvani = ''] = await windowsNamed('Corvani');
    await run$('xdotool', ['mousemove', '--window', corvani, '300', '20']);
    await run$('xdotool', ['mousemove', '--window', corvani, '310', '20']);
    expect(await stageShown(page)).toBe(false);
    await eventually(() => stageShown(page), 'the idle visualiser');
    // It fades in over 8 s.
    await eventually(
      () => page.evaluate(() => !document.querySelector('.visualiser-stage.fade-enter-active')),
      'the visualiser faded in',
    );
    await screenshot('visualiser-idle');
    // A hand resting on the mouse leaves it; the key goes no further than closing it.
    await run$('xdotool', ['mousemove_relative', '--', '2', '0']);
    await run$('xdotool', ['mousemove_relative', '--', '2', '0']);
    await sleep(300);
    expect(await stageShown(page)).toBe(true);
    await run$('xdotool', ['key', 'space']);
    await eventually(async () => !(await stageShown(page)), 'the visualiser closed');
    await sleep(1500);
    expect((await snapshot(run)).status?.playing).toBe(true);
  });
});

// The stage is black in either theme; only what shows over it, such as a notice, follows the theme.
describe.each([
  ['dark', 'wide', 1280, 800],
  ['light', 'wide', 1280, 800],
  ['dark', 'narrow', 600, 700],
])('the styles, in the %s theme', (appearance, shape, width, height) => {
  test(`paint the whole window ${shape}`, async () => {
    const { page } = await playing({ appearance, stage: 'bloom' });
    const [corvani = ''] = await windowsNamed('Corvani');
    await run$('xdotool', ['windowsize', '--sync', corvani, String(width), String(height)]);
    await page.keyboard.press('v');
    await eventually(() => stageShown(page), 'the visualiser');
    for (const [place, name] of STYLES.entries()) {
      if (place > 0) await page.keyboard.press('ArrowRight');
      await eventually(async () => (await captionOf(page))?.startsWith(name), name);
      await sleep(1200);
      expect(await moving(page)).toBe(true);
      await screenshot(
        `visualiser-${appearance}-${shape}-${String(place + 1).padStart(2, '0')}-${name.toLowerCase()}`,
      );
    }
  }, 120_000);
});
