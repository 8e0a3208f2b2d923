import { type ChildProcess, execFile, spawn } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { isAbsolute, join } from 'node:path';
import { promisify } from 'node:util';

const run$ = promisify(execFile);

/** The name under which the desktop's media controls find Corvani on the session bus. */
export const playerName = 'org.mpris.MediaPlayer2.corvani';
const object = '/org/mpris/MediaPlayer2';
export const rootInterface = 'org.mpris.MediaPlayer2';
export const playerInterface = 'org.mpris.MediaPlayer2.Player';

/** A value as gdbus prints it: texts, numbers, flags, lists, dictionaries, tuples as lists. */
export type Printed = string | number | boolean | Printed[] | { [key: string]: Printed };

/** Reads what gdbus prints of a GVariant; types named before a value ("int64 3") are dropped. */
export function readPrinted(text: string): Printed {
  let at = 0;
  const blanks = () => {
    while (/\s/.test(text[at] ?? '')) at += 1;
  };
  const value = (): Printed => {
    blanks();
    const type =
      /^(?:@\S+\s+|(?:objectpath|signature|byte|double|handle|u?int(?:16|32|64))\s+)/.exec(
        text.slice(at),
      );
    if (type) at += type[0].length;
    const first = text[at];
    if (first === "'" || first === '"') {
      let read = '';
      at += 1;
      const escaped: Record<string, string> = { n: '\n', t: '\t', r: '\r' };
      while (text[at] !== first) {
        if (text[at] === '\\') {
          at += 1;
          const next = text[at] ?? '';
          read += escaped[next] ?? next;
        } else {
          read += text[at];
        }
        at += 1;
      }
      at += 1;
      return read;
    }
    if (first === '(' || first === '[') {
      const close = first === '(' ? ')' : ']';
      at += 1;
      const items: Printed[] = [];
      for (blanks(); text[at] !== close; blanks()) {
        items.push(value());
        blanks();
        if (text[at] === ',') at += 1;
      }
      at += 1;
      return items;
    }
    if (first === '{') {
      at += 1;
      const entries: Record<string, Printed> = {};
      for (blanks(); text[at] !== '}'; blanks()) {
        const key = String(value());
        blanks();
        at += 1; // ":"
        entries[key] = value();
        blanks();
        if (text[at] === ',') at += 1;
      }
      at += 1;
      return entries;
    }
    if (first === '<') {
      at += 1;
      const inner = value();
      blanks();
      at += 1; // ">"
      return inner;
    }
    const word = /^[^\s,)\]}>]+/.exec(text.slice(at))?.[0] ?? '';
    at += word.length;
    if (word === 'true' || word === 'false') return word === 'true';
    return Number(word);
  };
  return value();
}

async function gdbus(
  destination: string,
  path: string,
  method: string,
  args: string[],
): Promise<Printed> {
  // The answer is a tuple of the method's values, of which these methods have at most one.
  const [answer = []] = await gdbusAll(destination, path, method, args);
  return answer;
}

/** Calls a method, for the tuple of all the values it answers. */
async function gdbusAll(
  destination: string,
  path: string,
  method: string,
  args: string[],
): Promise<Printed[]> {
  const { stdout } = await run$(
    'gdbus',
    [
      'call',
      '--session',
      '--dest',
      destination,
      '--object-path',
      path,
      '--method',
      method,
      ...args,
    ],
    { timeout: 10_000 },
  );
  return readPrinted(stdout.trim()) as Printed[];
}

/** The names of players on the bus. */
export async function playersOnTheBus(): Promise<string[]> {
  const names = await gdbus(
    'org.freedesktop.DBus',
    '/org/freedesktop/DBus',
    'org.freedesktop.DBus.ListNames',
    [],
  );
  return (names as string[]).filter((name) => name.startsWith('org.mpris.MediaPlayer2.'));
}

/** A property of Corvani's player, as the desktop reads it. */
export async function playerProperty(name: string, of = playerInterface): Promise<Printed> {
  return gdbus(playerName, object, 'org.freedesktop.DBus.Properties.Get', [of, name]);
}

/** Calls a method of Corvani's player, as the desktop's controls do: "Player.Next", "Raise". */
export async function callPlayer(method: string, ...args: string[]): Promise<void> {
  const [within, name] = method.includes('.') ? method.split('.') : ['', method];
  const of = within ? `${rootInterface}.${within}` : rootInterface;
  await gdbus(playerName, object, `${of}.${name}`, args);
}

/** What the player has told the desktop of its changes, as the desktop's controls hear it. */
export class PlayerWatch {
  /** Each change signal's changed properties with their new values, in order. */
  readonly changes: Record<string, Printed>[] = [];

  private constructor(private readonly stopMonitor: () => Promise<void>) {}

  /** Watches once the bus says who holds the player's name. */
  static async start(): Promise<PlayerWatch> {
    const monitor = spawn(
      'stdbuf',
      ['-oL', 'gdbus', 'monitor', '--session', '--dest', playerName, '--object-path', object],
      { stdio: ['ignore', 'pipe', 'ignore'] },
    );
    const ended = new Promise((done) => monitor.once('exit', done));
    const watch = new PlayerWatch(async () => {
      monitor.kill();
      await ended;
    });
    const signal = `${object}: org.freedesktop.DBus.Properties.PropertiesChanged `;
    let pending = '';
    await new Promise<void>((ready, fail) => {
      monitor.once('exit', () => fail(new Error('gdbus monitor ended')));
      monitor.stdout.on('data', (chunk: Buffer) => {
        pending += chunk.toString();
        const lines = pending.split('\n');
        pending = lines.pop() ?? '';
        for (const line of lines) {
          if (line.includes(`The name ${playerName} is owned by`)) ready();
          if (!line.startsWith(signal)) continue;
          const [of, changed] = readPrinted(line.slice(signal.length)) as Printed[];
          if (of === playerInterface) watch.changes.push(changed as Record<string, Printed>);
        }
      });
    });
    return watch;
  }

  async stop(): Promise<void> {
    await this.stopMonitor();
  }
}

/**
 * The environment of a program on a desktop that has no session bus: no address, and a runtime
 * folder without the bus's socket. A Wayland compositor's socket, which lives in the runtime
 * folder, is then named by its whole path.
 */
export function withoutSessionBus(): Record<string, string | undefined> {
  const { WAYLAND_DISPLAY: display, XDG_RUNTIME_DIR: runtime } = process.env;
  const wayland = display && runtime && !isAbsolute(display) ? join(runtime, display) : display;
  return {
    DBUS_SESSION_BUS_ADDRESS: undefined,
    XDG_RUNTIME_DIR: mkdtempSync(join(tmpdir(), 'corvani-no-bus-')),
    ...(wayland ? { WAYLAND_DISPLAY: wayland } : {}),
  };
}

const trayWatcher = join(
  process.cwd(),
  'build',
  'release',
  'tests',
  'window',
  'corvani-tray-watcher',
);

/** What a panel shows of a label of a menu on the bus: "__" is a "_", and a lone "_" marks the
 * next character as the item's key, which the panel underlines. */
export function shownLabel(label: string): { text: string; key?: string } {
  let text = '';
  let key: string | undefined;
  for (let at = 0; at < label.length; at += 1) {
    if (label[at] === '_' && at + 1 < label.length) {
      at += 1;
      if (label[at] !== '_') key ??= label[at];
    }
    text += label[at];
  }
  return key === undefined ? { text } : { text, key };
}

/**
 * A panel that shows tray icons over the session bus, as most desktops' panels do: a program that
 * starts while it is there puts its icon and the icon's menu on the bus, not in the X11 tray.
 */
export class BusTray {
  private readonly registered: string[] = [];

  private constructor(private readonly watcher: ChildProcess) {}

  /** Stands up once the panel holds its name on the bus. */
  static async start(): Promise<BusTray> {
    const watcher = spawn(trayWatcher, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    const tray = new BusTray(watcher);
    let pending = '';
    await new Promise<void>((ready, fail) => {
      watcher.once('exit', () => fail(new Error('the tray on the bus ended')));
      watcher.stdout?.on('data', (chunk: Buffer) => {
        pending += chunk.toString();
        const lines = pending.split('\n');
        pending = lines.pop() ?? '';
        for (const line of lines) {
          if (line === 'ready') ready();
          if (line.startsWith('item ')) tray.registered.push(line.slice('item '.length));
        }
      });
    });
    return tray;
  }

  /** The service of the icons that registered with the panel. */
  icons(): string[] {
    return [...this.registered];
  }

  /** The labels of an icon's menu, in order, as the panel reads them to show the menu. */
  async menuLabels(icon: string): Promise<string[]> {
    const menu = await gdbus(icon, itemObject, 'org.freedesktop.DBus.Properties.Get', [
      itemInterface,
      'Menu',
    ]);
    // The whole tree from its root, with every property; "--" so that -1 is not an option.
    const [, root] = await gdbusAll(icon, String(menu), 'com.canonical.dbusmenu.GetLayout', [
      '--',
      '0',
      '-1',
      '[]',
    ]);
    const [, , children] = root as [number, Record<string, Printed>, Printed[]];
    return children.flatMap((child) => {
      const [, properties] = child as [number, Record<string, Printed>];
      return typeof properties.label === 'string' ? [properties.label] : [];
    });
  }

  /** An icon's tooltip: its title, and the text below it, where the panel reads markup. */
  async tooltip(icon: string): Promise<{ title: string; text: string }> {
    const [, , title, text] = (await gdbus(
      icon,
      itemObject,
      'org.freedesktop.DBus.Properties.Get',
      [itemInterface, 'ToolTip'],
    )) as string[];
    return { title: title ?? '', text: text ?? '' };
  }

  async stop(): Promise<void> {
    if (this.watcher.exitCode === null && this.watcher.signalCode === null) {
      const ended = new Promise((done) => this.watcher.once('exit', done));
      this.watcher.stdin?.end();
      await ended;
    }
  }
}

const itemObject = '/StatusNotifierItem';
const itemInterface = 'org.kde.StatusNotifierItem';
