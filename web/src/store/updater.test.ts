import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createTestShell, deferred } from '@/bridge/testShell';
import { createUpdater } from './updater';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function updaterForTest() {
  const test = createTestShell();
  test.reply('app_updates_enabled', () => true);
  const updater = createUpdater(() => test.shell);
  return { updater, ...test };
}

const offer = (version: string) => ({ version, notes: null });

describe('the update state', () => {
  it('offers a version again after "Later" only when it differs', async () => {
    const { updater, reply } = updaterForTest();
    reply('app_check_update', () => offer('1.0.0'));
    await updater.check();
    updater.dismissed.value = true;
    await updater.check();
    expect(updater.dismissed.value).toBe(true);
    reply('app_check_update', () => offer('1.0.1'));
    await updater.check();
    expect([updater.dismissed.value, updater.stage.value]).toEqual([false, 'available']);
  });

  it('shows a failed check only when it was asked for', async () => {
    const { updater, reply } = updaterForTest();
    reply('app_check_update', () => Promise.reject('Could not check for updates: offline'));
    await updater.check(true);
    expect([updater.stage.value, updater.problem.value]).toEqual(['idle', null]);
    await updater.check();
    expect([updater.stage.value, updater.problem.value]).toEqual([
      'failed',
      'Could not check for updates: offline',
    ]);
  });

  it('checks nothing while updates are off', async () => {
    const { updater, reply, names } = updaterForTest();
    reply('app_updates_enabled', () => false);
    await updater.check();
    expect(names()).toEqual(['app_updates_enabled']);
    expect(updater.stage.value).toBe('idle');
  });

  it('keeps checking every half hour, and on coming back after half an hour', async () => {
    const { updater, argsOf } = updaterForTest();
    const stop = updater.keepChecking();
    await vi.advanceTimersByTimeAsync(29 * 60 * 1000);
    window.dispatchEvent(new Event('focus'));
    await vi.advanceTimersByTimeAsync(0);
    expect(argsOf('app_check_update')).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(60 * 1000);
    expect(argsOf('app_check_update')).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(31 * 60 * 1000);
    expect(argsOf('app_check_update')).toHaveLength(3);
    stop();
    await vi.advanceTimersByTimeAsync(60 * 60 * 1000);
    window.dispatchEvent(new Event('focus'));
    expect(argsOf('app_check_update')).toHaveLength(3);
  });

  it('notes an install that did not take, for the same version only', async () => {
    const { updater, reply } = updaterForTest();
    reply('app_update_stalled', () => '1.0.0');
    reply('app_check_update', () => offer('1.0.0'));
    updater.keepChecking();
    await vi.advanceTimersByTimeAsync(0);
    expect(updater.stalledNote.value).toMatch(/^It didn't install last time/);
    reply('app_check_update', () => offer('1.0.1'));
    await updater.check();
    expect(updater.stalledNote.value).toBeNull();
  });

  it('goes back to the offer with the reason when the install fails', async () => {
    const { updater, reply } = updaterForTest();
    reply('app_check_update', () => offer('1.0.0'));
    await updater.check();
    const answer = deferred<null>();
    reply('app_install_update', () => answer.promise);
    void updater.install();
    expect(updater.stage.value).toBe('installing');
    await updater.check();
    answer.reject({ code: 'invalid' });
    await vi.advanceTimersByTimeAsync(0);
    expect([updater.stage.value, updater.problem.value]).toEqual([
      'available',
      'The update could not be installed.',
    ]);
  });
});

/**
 * The core's side of installing: a check keeps what the feed offers for one install attempt,
 * which takes it whatever comes of it.
 */
function coreOf({ reply }: ReturnType<typeof updaterForTest>) {
  const core = {
    feed: offer('1.0.1') as ReturnType<typeof offer> | null | 'offline',
    download: 'fails' as 'fails' | 'works',
    installed: [] as string[],
  };
  let pending: ReturnType<typeof offer> | null = null;
  reply('app_check_update', () => {
    if (core.feed === 'offline') return Promise.reject('Could not check for updates: offline');
    return (pending = core.feed);
  });
  reply('app_install_update', () => {
    const taken = pending;
    pending = null;
    if (!taken) return Promise.reject('There is no update waiting to be installed. Check again.');
    core.installed.push(taken.version);
    // An install that works restarts the program, and so never answers.
    return core.download === 'works'
      ? new Promise<null>(() => undefined)
      : Promise.reject('Could not check for updates: the download failed');
  });
  return core;
}

describe('trying again after a failed install', () => {
  it('checks the feed first, and installs the version offered again', async () => {
    const test = updaterForTest();
    const { updater, names } = test;
    const core = coreOf(test);
    await updater.check();
    await updater.install();
    expect([updater.stage.value, updater.problem.value]).toEqual([
      'available',
      'Could not check for updates: the download failed',
    ]);
    core.download = 'works';
    void updater.install();
    await vi.advanceTimersByTimeAsync(0);
    expect(core.installed).toEqual(['1.0.1', '1.0.1']);
    expect(names().filter((name) => name !== 'app_updates_enabled')).toEqual([
      'app_check_update',
      'app_install_update',
      'app_check_update',
      'app_install_update',
    ]);
    expect([updater.stage.value, updater.problem.value]).toEqual(['installing', null]);
  });

  it('installs nothing that the user was not offered', async () => {
    for (const [feed, stage, version] of [
      [offer('1.0.2'), 'available', '1.0.2'],
      [null, 'latest', undefined],
    ] as const) {
      const test = updaterForTest();
      const core = coreOf(test);
      await test.updater.check();
      test.updater.dismissed.value = true;
      await test.updater.install();
      core.feed = feed;
      await test.updater.install();
      expect(core.installed, stage).toEqual(['1.0.1']);
      expect([test.updater.stage.value, test.updater.available.value?.version]).toEqual([
        stage,
        version,
      ]);
      expect(test.updater.dismissed.value).toBe(feed === null);
    }
  });

  it('shows a check that fails, and checks again on the next attempt', async () => {
    const test = updaterForTest();
    const core = coreOf(test);
    await test.updater.check();
    await test.updater.install();
    core.feed = 'offline';
    await test.updater.install();
    expect([test.updater.stage.value, test.updater.problem.value]).toEqual([
      'available',
      'Could not check for updates: offline',
    ]);
    core.feed = offer('1.0.1');
    await test.updater.install();
    expect(core.installed).toEqual(['1.0.1', '1.0.1']);
  });

  it('needs no check of its own once a later check has found the update again', async () => {
    const test = updaterForTest();
    const core = coreOf(test);
    await test.updater.check();
    await test.updater.install();
    await test.updater.check(true);
    await test.updater.install();
    expect(core.installed).toEqual(['1.0.1', '1.0.1']);
    expect(test.argsOf('app_check_update')).toHaveLength(2);
  });
});
