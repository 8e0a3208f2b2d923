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
