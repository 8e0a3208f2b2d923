import { execFile } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { describe, expect, test } from 'vitest';
import {
  activeWindow,
  backgroundOf,
  closeWindow,
  dragWindow,
  eventually,
  geometryOf,
  isMinimised,
  minimiseWindow,
  pickFromTray,
  screenshot,
  sleep,
  windowStates,
  windowsNamed,
} from './desktop.ts';
import { invoke } from './page.ts';
import { pageAddress, Run, stoppedAfterEach, User } from './program.ts';
import { pastTheOpening } from './views.ts';

const run$ = promisify(execFile);

const keep = stoppedAfterEach();
const start = (user = new User()): Run => keep(Run.start(user));

describe('the window', () => {
  test('opens on the embedded page, visible and with its title', async () => {
    const run = start();
    const page = await run.page();
    expect(await page.title()).toBe('Corvani');
    expect(await page.evaluate(() => document.body.innerText)).toContain('Corvani');
    const [window = ''] = await windowsNamed('Corvani');
    expect(window).not.toBe('');
    // The page's light background, since this desktop prefers no dark scheme.
    await pastTheOpening(page);
    expect(await backgroundOf(window, 'window-opened')).toBe('#F3F1EC');

    // The page comes from memory: the one port that the program listens on is the debugging port
    // that the tests asked for.
    const { stdout } = await run$('ss', ['-Hltnp']);
    const ports = stdout
      .split('\n')
      .filter((line) => line.includes(`pid=${run.process.pid},`))
      .map((line) => Number(/:(\d+)\s/.exec(line)?.[1]));
    expect(ports).toEqual([run.port]);
  });

  test("keeps motion down when the desktop's animations are off", async () => {
    const reducedMotion = async (run: Run) =>
      (await run.page()).evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches);
    const first = start();
    expect(await reducedMotion(first)).toBe(false);
    await first.stop();

    const user = new User();
    expect(await reducedMotion(keep(Run.start(user, user.turnAnimationsOff())))).toBe(true);
  });

  test("moves with the pointer from the page's header", async () => {
    const run = start();
    await run.page();
    const [corvani = ''] = await windowsNamed('Corvani');
    const before = await geometryOf(corvani);
    await dragWindow(corvani, { x: 400, y: 10 }, { x: 120, y: 90 });
    await eventually(async () => {
      const after = await geometryOf(corvani);
      return after.x === before.x + 120 && after.y === before.y + 90;
    }, 'the window to move');
  });

  test('closing it without keep-in-tray ends the program with 0 and remembers the window', async () => {
    const user = new User();
    const run = start(user);
    expect(await invoke(run, 'app_keep_in_tray', { keep: false })).toEqual({ resolved: null });
    await closeWindow('Corvani');
    expect(await run.exitCode()).toBe(0);
    const state = JSON.parse(readFileSync(join(user.configuration, '.window-state.json'), 'utf8'));
    expect(state).toMatchObject({ width: 980, height: 740, maximised: false, fullScreen: false });
  });

  test('"Quit" in the tray ends the program with 0', async () => {
    const run = start();
    await run.page();
    await pickFromTray('corvani', ['Up', 'Return']);
    expect(await run.exitCode()).toBe(0);
  });
});

describe('the remembered window', () => {
  async function shownWindow(run: Run): Promise<string> {
    await run.page();
    const [window] = await eventually(async () => {
      const found = await windowsNamed('Corvani');
      return found.length === 1 && found;
    }, 'the window');
    return window ?? '';
  }

  test('comes back at its size, and in reach when its screen has gone', async () => {
    const user = new User();
    user.rememberWindow({ x: 5000, y: 4000, width: 700, height: 600 });
    const window = await shownWindow(start(user));
    const { x, y, width, height } = await geometryOf(window);
    expect({ width, height }).toEqual({ width: 700, height: 600 });
    expect(x).toBeGreaterThanOrEqual(0);
    expect(y).toBeGreaterThanOrEqual(0);
    expect(x + width).toBeLessThanOrEqual(1280);
    expect(y + height).toBeLessThanOrEqual(800);
  });

  test.each([
    { width: 2000, height: 1200 },
    // Far more than the renderer could draw before the window is fitted.
    { width: 60000, height: 60000 },
  ])('is fitted to the screen when it was larger: $width × $height', async ({ width, height }) => {
    const user = new User();
    user.rememberWindow({ x: 0, y: 0, width, height });
    const run = start(user);
    const window = await shownWindow(run);
    await eventually(async () => {
      const shown = await geometryOf(window);
      return shown.width < 1280 && shown.height < 800;
    }, 'the window to fit');
    expect(run.output.join('')).toMatch(
      /\[corvani_lib::screen_fit\]\[INFO\] The window is bigger than the screen; fitting it to \d+\u00d7\d+\n/,
    );
    await screenshot(`window-fitted-${width}`);
  });

  test('shows at the next start, also after a run that ended hidden in the tray', async () => {
    const user = new User();
    // No notice by the tray, which would stand over its icon.
    mkdirSync(user.configuration, { recursive: true });
    writeFileSync(join(user.configuration, 'tray-notice-given'), '');
    const first = start(user);
    await shownWindow(first);
    await closeWindow('Corvani');
    await eventually(
      async () => (await windowsNamed('Corvani')).length === 0,
      'the window to hide',
    );
    await pickFromTray('corvani', ['Up', 'Return']);
    expect(await first.exitCode()).toBe(0);

    const window = await shownWindow(start(user));
    expect(await activeWindow()).toBe(window);
  });

  test('comes back maximised', async () => {
    const user = new User();
    user.rememberWindow({ x: 10, y: 10, width: 700, height: 600, maximised: true });
    const window = await shownWindow(start(user));
    await eventually(
      async () => (await windowStates(window)).includes('_NET_WM_STATE_MAXIMIZED_VERT'),
      'the window to be maximised',
    );
  });
});

describe('one copy a user', () => {
  test('a second start brings the window back and ends', async () => {
    const user = new User();
    const first = start(user);
    await first.page();
    const [window] = await windowsNamed('Corvani');
    expect(window).toBeDefined();
    await minimiseWindow(window ?? '');
    await eventually(() => isMinimised(window ?? ''), 'the window to be minimised');

    const second = start(user);
    expect(await second.exitCode()).toBe(0);
    await eventually(
      async () => !(await isMinimised(window ?? '')) && (await activeWindow()) === window,
      'the window to come back',
    );
    expect(await windowsNamed('Corvani')).toEqual([window]);
    await eventually(
      async () => (await backgroundOf(window ?? '', 'window-brought-back')) === '#F3F1EC',
      'the page to show again',
    );
  });

  test('a copy that crashed does not keep the next from starting', async () => {
    const user = new User();
    const crashed = start(user);
    await crashed.page();
    crashed.process.kill('SIGKILL');
    await crashed.exited;

    const next = start(user);
    await next.page();
    expect(await windowsNamed('Corvani')).toHaveLength(1);
  });
});

describe('the bridge', () => {
  test("rejects an unknown command with the shell's text, in the order of the calls", async () => {
    const run = start();
    expect(await invoke(run, 'helix_nothing', { a: 1 })).toEqual({
      rejected: 'Command helix_nothing not found',
    });
    const page = await run.page();
    const order = await page.evaluate(async () => {
      const seen: number[] = [];
      const calls = Array.from({ length: 40 }, (_, i) =>
        window.corvaniShell.invoke(`nothing_${i}`).catch(() => seen.push(i)),
      );
      await Promise.all(calls);
      return seen;
    });
    expect(order).toEqual(Array.from({ length: 40 }, (_, i) => i));
  });

  test('gives the page only the shell operations that it uses', async () => {
    const run = start();
    expect(await invoke(run, 'shell:is_full_screen')).toEqual({ resolved: false });
    expect(await invoke(run, 'shell:set_theme', { theme: 'light' })).toEqual({ resolved: null });
    for (const name of ['shell:notify', 'shell:pick_folder', 'shell:exit']) {
      expect(await invoke(run, name)).toEqual({ rejected: `The page may not use ${name}.` });
    }
    expect(await invoke(run, 'nothing', [1, 2])).toEqual({
      rejected: 'invalid args for command `nothing`: expected an object',
    });
    const page = await run.page();
    const published = await page.evaluate(() => Object.keys(window.corvaniShell).sort());
    expect(published).toEqual(['invoke', 'listen']);
  });
});

describe('the page', () => {
  test('opens only the listed addresses in the browser', async () => {
    const user = new User();
    const run = start(user);
    expect(await invoke(run, 'shell:open', { address: 'https://elsewhere.example/' })).toEqual({
      rejected: 'Corvani does not open https://elsewhere.example/.',
    });
    expect(await invoke(run, 'shell:open', { address: 'https://corvani.example/privacy' })).toEqual(
      { resolved: null },
    );

    // Links that ask for a window of their own go the same way.
    const page = await run.page();
    await pastTheOpening(page);
    await page.evaluate(() => {
      for (const [id, href] of [
        ['outside', 'https://elsewhere.example/'],
        ['listed', 'https://dwensile.example'],
      ] as const) {
        const link = document.createElement('a');
        Object.assign(link, { id, href, target: '_blank', textContent: id });
        document.body.append(link);
      }
    });
    await page.click('#outside');
    await page.click('#listed');
    await eventually(async () => user.openedAddresses().length === 2, 'the browser');
    expect(user.openedAddresses()).toEqual([
      'https://corvani.example/privacy',
      'https://dwensile.example',
    ]);
    expect(page.url()).toBe(pageAddress);
  });

  test('never leaves the embedded files', async () => {
    const user = new User();
    const run = start(user);
    const page = await run.page();
    await page.evaluate(() => {
      window.open('https://elsewhere.example/');
      location.href = 'file:///etc/hostname';
    });
    await sleep(500);
    await page.evaluate(() => {
      location.href = 'https://elsewhere.example/';
    });
    await sleep(1000);
    expect((await run.page()).url()).toBe(pageAddress);
    expect(user.openedAddresses()).toEqual([]);
  });

  test('may have the microphone, and nothing else of the kind', async () => {
    const run = keep(
      Run.start(new User(), { QTWEBENGINE_CHROMIUM_FLAGS: '--use-fake-device-for-media-stream' }),
    );
    const page = await run.page();
    const asked = await page.evaluate(async () => {
      const ask = (constraints: MediaStreamConstraints) =>
        navigator.mediaDevices.getUserMedia(constraints).then(
          (stream) => {
            stream.getTracks().forEach((track) => track.stop());
            return 'granted';
          },
          (error: Error) => error.name,
        );
      return { audio: await ask({ audio: true }), video: await ask({ video: true }) };
    });
    expect(asked).toEqual({ audio: 'granted', video: 'NotAllowedError' });
  });

  test('runs no inline or foreign script', async () => {
    const run = start();
    const page = await run.page();
    const outcome = await page.evaluate(
      () =>
        new Promise<{ ran: boolean; violations: string[] }>((done) => {
          const violations: string[] = [];
          document.addEventListener('securitypolicyviolation', (event) =>
            violations.push(`${event.effectiveDirective} ${event.blockedURI}`),
          );
          const inline = document.createElement('script');
          inline.textContent = 'window.inlineRan = true';
          const foreign = document.createElement('script');
          foreign.src = 'http://127.0.0.1:9/foreign.js';
          document.head.append(inline, foreign);
          setTimeout(() => done({ ran: 'inlineRan' in window, violations }), 500);
        }),
    );
    expect(outcome.ran).toBe(false);
    expect(outcome.violations.sort()).toEqual([
      'script-src-elem http://127.0.0.1:9/foreign.js',
      'script-src-elem inline',
    ]);
  });
});
