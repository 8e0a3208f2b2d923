import { execFile, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

/** The desktop that the tests run on (tools/desktop): an X11 one with a tray or without, or Wayland. */
export type Desktop = 'tray' | 'no-tray' | 'weston';
export const desktop = (process.env.CORVANI_TEST_DESKTOP ?? 'tray') as Desktop;

/** The compositor's one output in tools/desktop; a window as large as it sits at its corner. */
export const westonOutput = { width: 960, height: 720 };

/** The pictures of the real window, kept for a person to look at. */
export const shotFolder = join(process.cwd(), 'build', 'window-shots');

export async function screenshot(name: string): Promise<string> {
  mkdirSync(shotFolder, { recursive: true });
  const file = join(shotFolder, `${name}.png`);
  await run('import', ['-window', 'root', file]);
  return file;
}

/** The colour of one pixel of a screenshot, as "#RRGGBB". */
export async function colourAt(file: string, x: number, y: number): Promise<string> {
  const { stdout } = await run('convert', [file, '-crop', `1x1+${x}+${y}`, '-depth', '8', 'txt:-']);
  return /#[0-9A-F]{6}/i.exec(stdout)?.[0]?.toUpperCase() ?? '';
}

/**
 * The colour of the page's background in a screenshot of the window: at its left edge, halfway
 * down, where no view draws.
 */
export async function backgroundOf(window: string, name: string): Promise<string> {
  const { x, y, height } = await geometryOf(window);
  return colourAt(await screenshot(name), x + 24, y + Math.round(height / 2));
}

/** How dark the darkest pixel of a part of a screenshot is: 0 for black, 1 for white. */
export async function darkestIn(file: string, area: Geometry): Promise<number> {
  const crop = `${area.width}x${area.height}+${area.x}+${area.y}`;
  const { stdout } = await run('convert', [
    file,
    '-crop',
    crop,
    '-colorspace',
    'gray',
    '-format',
    '%[fx:minima]',
    'info:',
  ]);
  return Number(stdout.trim());
}

/** The ids of the windows with exactly this title; only those that show, unless told otherwise. */
export async function windowsNamed(title: string, { shown = true } = {}): Promise<string[]> {
  const flags = shown ? ['--onlyvisible'] : [];
  try {
    const { stdout } = await run('xdotool', ['search', ...flags, '--name', `^${title}$`]);
    return stdout.split('\n').filter(Boolean);
  } catch {
    return []; // xdotool fails when it finds none.
  }
}

export interface Geometry {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Where the window's inner area is on the screen, and its size. */
export async function geometryOf(window: string): Promise<Geometry> {
  const { stdout } = await run('xdotool', ['getwindowgeometry', '--shell', window]);
  const value = (key: string) => Number(new RegExp(`^${key}=(-?\\d+)$`, 'm').exec(stdout)?.[1]);
  return { x: value('X'), y: value('Y'), width: value('WIDTH'), height: value('HEIGHT') };
}

export async function windowStates(window: string): Promise<string> {
  return (await run('xprop', ['-id', window, '_NET_WM_STATE'])).stdout;
}

export async function activeWindow(): Promise<string> {
  return (await run('xdotool', ['getactivewindow'])).stdout.trim();
}

/**
 * The one window of the copy that the program's installer started, and that copy's process id:
 * the tests did not start it, so they end it by that id.
 */
export async function programAgain(): Promise<{ window: string; pid: number }> {
  const [window = ''] = await eventually(async () => {
    const found = await windowsNamed('Corvani');
    return found.length === 1 && found;
  }, 'the program again');
  return { window, pid: Number((await run('xdotool', ['getwindowpid', window])).stdout) };
}

export async function isMinimised(window: string): Promise<boolean> {
  return (await windowStates(window)).includes('_NET_WM_STATE_HIDDEN');
}

/**
 * Asks the window manager to close the window, as its close button does. Wayland has no such
 * request between programs, and the toolkit draws the window's title bar itself there: the pointer
 * presses its close button, the last at the right, on a window as large as the output.
 */
export async function closeWindow(title: string): Promise<void> {
  if (desktop !== 'weston') {
    await run('wmctrl', ['-c', title]);
    return;
  }
  // The compositor takes the pointer only once it has seen it come into its own window from
  // outside; moves that start inside it never reach its clients.
  await run('xdotool', [
    'mousemove',
    String(westonOutput.width + 100),
    String(westonOutput.height + 40),
  ]);
  await sleep(300);
  await run('xdotool', [
    'mousemove',
    String(westonOutput.width / 2),
    String(westonOutput.height / 2),
  ]);
  await sleep(300);
  await run('xdotool', ['mousemove', String(westonOutput.width - 18), '15']);
  await sleep(300);
  // Held a moment, as a person's press is: a press and its release with no time between them did
  // not close the window here.
  await run('xdotool', ['mousedown', '1']);
  await sleep(100);
  await run('xdotool', ['mouseup', '1']);
}

/**
 * The named sockets that a process is connected to, such as those of the display servers whose
 * client it is: the X server's, or the Wayland compositor's. An X11 client reaches its server
 * through the abstract socket, written with a leading "@", which that leading mark leaves out here.
 */
export async function socketsJoinedBy(pid: number): Promise<string[]> {
  const { stdout } = await run('ss', ['--unix', '--processes', '--numeric', '--no-header']);
  const sockets = stdout
    .split('\n')
    .filter(Boolean)
    .map((line) => {
      // Kind, state, two queues, local name and number, peer name and number, processes.
      const [, , , , name = '', number = '', , peer = '', ...processes] = line.trim().split(/\s+/);
      return { name, number, peer, processes: processes.join(' ') };
    });
  const peers = new Set(
    sockets.filter((socket) => socket.processes.includes(`pid=${pid},`)).map((s) => s.peer),
  );
  const joined = sockets
    .filter((socket) => socket.name !== '*' && peers.has(socket.number))
    .map((socket) => socket.name.replace(/^@/, ''));
  return [...new Set(joined)];
}

/** The display servers that a process is a client of: "x11", "wayland", or both. */
export async function displayServersOf(pid: number): Promise<string[]> {
  // A name without a path stands in the runtime folder.
  const wayland = resolve(process.env.XDG_RUNTIME_DIR ?? '', process.env.WAYLAND_DISPLAY ?? '');
  const x11 = `/tmp/.X11-unix/X${(process.env.DISPLAY ?? '').replace(/^:/, '')}`;
  const joined = await socketsJoinedBy(pid);
  return [
    ...(joined.includes(x11) ? ['x11'] : []),
    ...(process.env.WAYLAND_DISPLAY && joined.includes(wayland) ? ['wayland'] : []),
  ];
}

/**
 * Holds the desktop's window manager while `work` runs, so that no window of the program comes on
 * the screen until then: the one that tools/desktop started for these tests, a child of one of
 * this process's forebears. Only the X11 desktops have one.
 */
export async function windowManagerHeld<T>(
  work: () => Promise<T>,
  heldAtMost = 15_000,
): Promise<T> {
  const parentOf = (pid: number) =>
    Number(/^\d+ \(.*\) \S (\d+)/s.exec(readFileSync(`/proc/${pid}/stat`, 'utf8'))?.[1] ?? 0);
  const forebears = new Set<number>();
  for (let pid = process.pid; pid > 1; pid = parentOf(pid)) forebears.add(pid);
  const manager = readdirSync('/proc')
    .filter((entry) => /^\d+$/.test(entry))
    .map(Number)
    .find((pid) => {
      try {
        const name = readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
        return name === 'openbox' && forebears.has(parentOf(pid));
      } catch {
        return false; // It ended meanwhile.
      }
    });
  if (!manager) throw new Error('No window manager of this desktop');
  process.kill(manager, 'SIGSTOP');
  // Let go of it after a while whatever `work` does, so that a call that never comes back leaves
  // the later tests a desktop that still draws windows.
  const release = () => process.kill(manager, 'SIGCONT');
  const bound = setTimeout(release, heldAtMost);
  try {
    return await work();
  } finally {
    clearTimeout(bound);
    release();
  }
}

/** A tray by the clock, as tools/desktop makes, that comes while the program runs. */
export function startTray(): { stop(): Promise<void> } {
  const tray = spawn(
    'trayer',
    [
      ...['--edge', 'bottom', '--align', 'right', '--widthtype', 'request'],
      ...['--height', '24', '--transparent', 'false'],
    ],
    { stdio: 'ignore' },
  );
  const ended = new Promise((done) => tray.once('exit', done));
  return {
    async stop() {
      tray.kill();
      await ended;
    },
  };
}

export async function minimiseWindow(window: string): Promise<void> {
  await run('xdotool', ['windowminimize', '--sync', window]);
}

/** Brings a minimised window back, as a click on its entry in a task bar does. */
export async function restoreWindow(window: string): Promise<void> {
  await run('xdotool', ['windowactivate', '--sync', window]);
}

/** Presses the left button at a place of the window, moves the pointer by the distance and lets go. */
export async function dragWindow(
  window: string,
  from: { x: number; y: number },
  by: { x: number; y: number },
): Promise<void> {
  // On the screen, since the window moves under the pointer.
  const origin = await geometryOf(window);
  const start = { x: origin.x + from.x, y: origin.y + from.y };
  await run('xdotool', ['mousemove', String(start.x), String(start.y)]);
  await run('xdotool', ['mousedown', '1']);
  await sleep(300);
  const steps = 10;
  for (let step = 1; step <= steps; step += 1) {
    const x = Math.round((by.x * step) / steps);
    const y = Math.round((by.y * step) / steps);
    await run('xdotool', ['mousemove', String(start.x + x), String(start.y + y)]);
    await sleep(30);
  }
  await sleep(200);
  await run('xdotool', ['mouseup', '1']);
}

/** The program's icon in the tray, which holds it at its size; the program's windows are larger. */
async function trayIcon(className: string): Promise<string | undefined> {
  const { stdout } = await run('xdotool', ['search', '--class', className]);
  for (const window of stdout.split('\n').filter(Boolean)) {
    const { width, height, y } = await geometryOf(window);
    if (width <= 32 && height <= 32 && y > 700) return window;
  }
  return undefined;
}

async function shownWindows(className: string): Promise<string[]> {
  try {
    const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--class', className]);
    return stdout.split('\n').filter(Boolean);
  } catch {
    return []; // xdotool fails when it finds none.
  }
}

/**
 * Left-clicks the program's icon in the tray, and picks an item of the menu that opens. The keys
 * wait for the menu to show: the program takes them for the menu from the moment it opens it.
 */
export async function pickFromTray(className: string, keys: string[]): Promise<void> {
  const icon = await eventually(() => trayIcon(className), 'the icon in the tray');
  const before = await shownWindows(className);
  await run('xdotool', ['mousemove', '--window', icon, '8', '8', 'click', '1']);
  // Taller than a tooltip, which the pointer over the icon may bring.
  await eventually(async () => {
    for (const window of await shownWindows(className)) {
      if (!before.includes(window) && (await geometryOf(window)).height > 60) return true;
    }
    return false;
  }, 'the menu of the tray');
  await run('xdotool', ['key', ...keys]);
}

/**
 * How wide the program's icon in the tray shows a text: its tooltip, which the pointer resting on
 * the icon brings, or the menu that a click opens. Both are put away again.
 */
export async function trayPopupWidth(
  className: string,
  popup: 'tooltip' | 'menu',
  shot?: string,
): Promise<number> {
  const icon = await eventually(() => trayIcon(className), 'the icon in the tray');
  const popupOf = async () => {
    for (const window of await shownWindows(className)) {
      if (window === icon) continue;
      const { stdout: name } = await run('xdotool', ['getwindowname', window]);
      const { width, height } = await geometryOf(window);
      const tall = height > 100; // A menu of six items; a tooltip holds two lines.
      if (name.trim() !== 'Corvani' && width > 32 && tall === (popup === 'menu')) return width;
    }
    return undefined;
  };
  // The tooltip comes once the pointer rests after a move over the icon.
  await run('xdotool', ['mousemove', '--window', icon, '8', '8']);
  await sleep(200);
  await run('xdotool', ['mousemove', '--window', icon, '9', '9']);
  if (popup === 'menu') await run('xdotool', ['click', '1']);
  const width = await eventually(popupOf, `the ${popup} of the tray`);
  if (shot) await screenshot(shot);
  if (popup === 'menu') await run('xdotool', ['key', 'Escape']);
  await run('xdotool', ['mousemove', '0', '0']);
  await eventually(async () => !(await popupOf()), `the ${popup} of the tray to go`);
  return width;
}

/** The notices that the program shows by its icon in the tray: its visible windows of their size. */
export async function notices(className: string): Promise<string[]> {
  const found: string[] = [];
  for (const window of await shownWindows(className)) {
    const { width, height } = await geometryOf(window);
    const { stdout: name } = await run('xdotool', ['getwindowname', window]);
    if (name.trim() !== 'Corvani' && width > 100 && height < 200) found.push(window);
  }
  return found;
}

/** Waits for a window of the program other than its main one to take the keyboard: a dialog. */
export async function dialogShown(): Promise<string> {
  return eventually(async () => {
    const window = await activeWindow();
    const { stdout: name } = await run('xdotool', ['getwindowname', window]);
    return name.trim() !== 'Corvani' && window;
  }, 'a dialog');
}

/** Types into the window that has the keyboard, and presses Return. */
export async function typeAndEnter(text: string): Promise<void> {
  await run('xdotool', ['key', 'ctrl+a']);
  await run('xdotool', ['type', '--delay', '10', text]);
  await run('xdotool', ['key', 'Return']);
}

/** Clicks a notice, which puts it away. */
export async function dismiss(notice: string): Promise<void> {
  await run('xdotool', ['mousemove', '--window', notice, '20', '20', 'click', '1']);
}

/**
 * Has another program hold a key of the keyboard, running `command` at each press; gives the way
 * to let it go.
 */
export async function holdKey(key: string, command = 'true'): Promise<() => Promise<void>> {
  const folder = mkdtempSync(join(tmpdir(), 'corvani-keys-'));
  writeFileSync(join(folder, 'keys'), `"${command}"\n  ${key}\n`);
  const holder = spawn(
    'stdbuf',
    ['-oL', 'xbindkeys', '--nodaemon', '--verbose', '--file', join(folder, 'keys')],
    { stdio: ['ignore', 'pipe', 'ignore'] },
  );
  const ended = new Promise((done) => holder.once('exit', done));
  // It says that it starts its loop once it holds its keys.
  await new Promise<void>((done) => {
    let said = '';
    holder.stdout.on('data', (chunk: Buffer) => {
      said += chunk.toString();
      if (said.includes('starting loop')) done();
    });
  });
  return async () => {
    holder.kill();
    await ended;
  };
}

export const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

/** Waits for something to come true; the limit only ends a failing test. */
export async function eventually<T>(
  check: () => Promise<T | undefined | false>,
  what: string,
  limitMs = 20_000,
): Promise<T> {
  const end = Date.now() + limitMs;
  for (;;) {
    const value = await check().catch(() => undefined);
    if (value) return value;
    if (Date.now() > end) throw new Error(`Timed out waiting for ${what}`);
    await sleep(100);
  }
}
