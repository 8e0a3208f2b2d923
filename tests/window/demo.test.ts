import { type ChildProcess, spawn } from 'node:child_process';
import puppeteer, { type Browser, type Page } from 'puppeteer-core';
import { afterEach, describe, expect, test } from 'vitest';
import { eventually } from './desktop.ts';
import { pageAddress, User } from './program.ts';
import { chooseSection, clickOn, pastTheOpening, press, texts } from './views.ts';

/**
 * The demo as `./run --demo` starts it: a script that starts a simulated unit and the program
 * beside it. It runs in a process group of its own, which ends whole with the test.
 */
class Demo {
  private readonly exited: Promise<void>;
  private browser?: Browser;

  constructor(
    private readonly process: ChildProcess,
    private readonly port: number,
  ) {
    this.exited = new Promise((done) => process.once('exit', () => done()));
  }

  static start(family: string): Demo {
    const port = 9850 + Math.floor(Math.random() * 100);
    const user = new User();
    const child = spawn('tools/demo', [family], {
      env: { ...process.env, HOME: user.home, QTWEBENGINE_REMOTE_DEBUGGING: String(port) },
      stdio: 'ignore',
      detached: true,
    });
    return new Demo(child, port);
  }

  async page(): Promise<Page> {
    const browser = await eventually(
      () =>
        puppeteer.connect({ browserURL: `http://127.0.0.1:${this.port}`, defaultViewport: null }),
      'the debugging port',
      40_000,
    );
    this.browser = browser;
    return eventually(async () => {
      const page = (await browser.pages()).find((candidate) => candidate.url() === pageAddress);
      const ready = page && (await page.evaluate(() => document.readyState === 'complete'));
      return ready && page;
    }, 'the page');
  }

  async stop(): Promise<void> {
    await this.browser?.disconnect().catch(() => undefined);
    const group = this.process.pid;
    if (group === undefined || this.process.exitCode !== null) return;
    process.kill(-group, 'SIGTERM');
    await this.exited;
  }
}

let demo: Demo | undefined;
afterEach(async () => {
  await demo?.stop();
  demo = undefined;
});

describe('the demo', () => {
  test('starts a B3 that greets as a real one, so that Corvani knows it keeps a queue', async () => {
    demo = Demo.start('b-series');
    const page = await demo.page();
    await eventually(() => page.$('section[aria-label="Library"]'), 'the library pane', 40_000);
    await pastTheOpening(page);
    await chooseSection(page, 'Library');
    await clickOn(page, '[role="tab"]', 'Tracks');
    await press(page, 'More for Ropewalk');
    await eventually(
      async () => (await texts(page, '[role="menu"] button')).includes('Add to queue'),
      'the queue in the menu',
    );
    expect(await texts(page, '[role="menu"] button .truncate')).toContain('Add to queue');
  });
});
