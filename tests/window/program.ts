import { type ChildProcess, spawn } from 'node:child_process';
import {
  chmodSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer, { type Browser, type Page } from 'puppeteer-core';
import { afterEach } from 'vitest';
import { desktop, eventually } from './desktop.ts';

const corvani = join(process.cwd(), 'build', 'release', 'corvani');
export const pageAddress = 'corvani://app/index.html';

/** A user of the computer: a home of their own, and a browser that notes what it was asked to open. */
export class User {
  readonly home = mkdtempSync(join(tmpdir(), 'corvani-user-'));
  readonly tools = mkdtempSync(join(tmpdir(), 'corvani-tools-'));
  readonly opened = join(this.tools, 'opened');

  constructor() {
    const browser = join(this.tools, 'xdg-open');
    writeFileSync(browser, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${this.opened}'\n`);
    chmodSync(browser, 0o755);
  }

  openedAddresses(): string[] {
    return existsSync(this.opened)
      ? readFileSync(this.opened, 'utf8').split('\n').filter(Boolean)
      : [];
  }

  get configuration(): string {
    return join(this.home, '.config', 'com.dwensile.corvani');
  }

  /** Turns the desktop's animations off, where GNOME's settings keep that choice. */
  turnAnimationsOff(): Record<string, string> {
    const folder = join(this.home, '.config', 'glib-2.0', 'settings');
    mkdirSync(folder, { recursive: true });
    writeFileSync(
      join(folder, 'keyfile'),
      '[org/gnome/desktop/interface]\nenable-animations=false\n',
    );
    return { GSETTINGS_BACKEND: 'keyfile' };
  }

  rememberWindow(state: object): void {
    mkdirSync(this.configuration, { recursive: true });
    writeFileSync(join(this.configuration, '.window-state.json'), JSON.stringify(state));
  }
}

let lastPort = 9300 + Math.floor(Math.random() * 500);

/** One run of the real program, driven through its web engine's debugging port. */
export class Run {
  readonly exited: Promise<number | null>;
  readonly output: string[] = [];
  private browser?: Browser;

  private constructor(
    readonly process: ChildProcess,
    readonly port: number,
  ) {
    this.exited = new Promise((done) => process.once('exit', (code) => done(code)));
    for (const stream of [process.stdout, process.stderr]) {
      stream?.on('data', (chunk: Buffer) => this.output.push(chunk.toString()));
    }
  }

  /** `program` is the path of another build of it. */
  static start(
    user: User,
    environment: Record<string, string | undefined> = {},
    program = corvani,
  ): Run {
    lastPort += 1;
    const env: Record<string, string | undefined> = {
      ...process.env,
      HOME: user.home,
      XDG_CONFIG_HOME: undefined,
      XDG_STATE_HOME: undefined,
      PATH: `${user.tools}:${process.env.PATH ?? ''}`,
      BROWSER: join(user.tools, 'xdg-open'),
      QTWEBENGINE_REMOTE_DEBUGGING: String(lastPort),
      // On Wayland the program has only the compositor: the X11 screen is the tests' way in.
      ...(desktop === 'weston' ? { DISPLAY: undefined } : {}),
      ...environment,
    };
    const child = spawn(program, [], { env, stdio: ['ignore', 'pipe', 'pipe'] });
    return new Run(child, lastPort);
  }

  /** The embedded page, once it has loaded. */
  async page(): Promise<Page> {
    this.browser ??= await eventually(
      () =>
        puppeteer.connect({ browserURL: `http://127.0.0.1:${this.port}`, defaultViewport: null }),
      'the debugging port',
    );
    const browser = this.browser;
    return eventually(async () => {
      const pages = await browser.pages();
      const page = pages.find((candidate) => candidate.url() === pageAddress);
      const ready = page && (await page.evaluate(() => document.readyState === 'complete'));
      return ready && page;
    }, 'the page');
  }

  async exitCode(limitMs = 15_000): Promise<number | null> {
    const timeout = new Promise<'running'>((done) => setTimeout(() => done('running'), limitMs));
    const code = await Promise.race([this.exited, timeout]);
    if (code === 'running') throw new Error('The program did not end.');
    return code;
  }

  /** Ends a run that a test left running. */
  async stop(): Promise<void> {
    await this.browser?.disconnect().catch(() => undefined);
    if (this.process.exitCode === null && this.process.signalCode === null) {
      this.process.kill('SIGKILL');
      await this.exited;
    }
  }
}

/** What a test starts and ends: a program, a simulated unit, something of the desktop. */
export interface Stoppable {
  stop(): Promise<unknown>;
}

/**
 * For every test of the file: `keep` gives back what it is given, and stops it when the test ends,
 * the last kept first, so that a program ends before the unit that it was started on.
 */
export function stoppedAfterEach(): <T extends Stoppable>(thing: T) => T {
  const kept: Stoppable[] = [];
  afterEach(async () => {
    for (const thing of kept.splice(0).reverse()) await thing.stop();
  });
  return (thing) => {
    kept.push(thing);
    return thing;
  };
}
