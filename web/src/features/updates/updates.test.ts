import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createApp, h, type Component } from 'vue';
import { createTestShell } from '@/bridge/testShell';
import { createUpdater, updaterKey } from '@/store/updater';
import { rendered, textsOf } from '../testView';
import ChangelogList from './ChangelogList.vue';
import OpenSourceList from './OpenSourceList.vue';
import ReleaseNotes from './ReleaseNotes.vue';
import UpdatesSection from './UpdatesSection.vue';

const files = vi.hoisted(() => ({ answers: {} as Record<string, unknown> }));
vi.mock('@/bridge/pageFiles', () => ({
  loadPageJson: async (path: string) => {
    if (!(path in files.answers)) throw new Error('missing');
    return files.answers[path];
  },
}));

const unmounts: (() => void)[] = [];
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  unmounts.splice(0).forEach((unmount) => unmount());
  files.answers = {};
  vi.useRealTimers();
});

/** A component on the page, with an update state of its own on a test shell. */
async function mount(component: Component, props: Record<string, unknown> = {}) {
  const shell = createTestShell();
  shell.reply('app_updates_enabled', () => true);
  const updater = createUpdater(() => shell.shell);
  const host = document.createElement('div');
  document.body.append(host);
  const app = createApp({ render: () => h(component, props) });
  app.provide(updaterKey, updater);
  app.mount(host);
  unmounts.push(() => {
    app.unmount();
    host.remove();
  });
  await vi.advanceTimersByTimeAsync(0);
  const button = (text: string) =>
    [...host.querySelectorAll('button')].find((found) => found.textContent?.trim() === text);
  return { ...shell, updater, host, button };
}

describe('the Updates group', () => {
  it('is not shown while updates are off', async () => {
    const { host, updater, reply } = await mount(UpdatesSection);
    reply('app_updates_enabled', () => false);
    await updater.check();
    await rendered();
    expect(host.textContent).toBe('');
  });

  it('checks when asked, and offers what it found with its notes', async () => {
    const { host, updater, reply, button } = await mount(UpdatesSection);
    reply('app_check_update', () => Promise.reject('Could not check for updates: offline'));
    await updater.check(true);
    await rendered();
    expect(textsOf(host, '[role="status"]')).toEqual([
      'Corvani checks for a new version when it starts and every half hour.',
    ]);
    reply('app_check_update', () => ({ version: '1.0.1', notes: '- **Faster** start' }));
    button('Check for updates')?.click();
    await vi.advanceTimersByTimeAsync(0);
    expect(textsOf(host, '[role="status"]')).toEqual(['Corvani 1.0.1 is available.']);
    expect(textsOf(host, 'li')).toEqual(['Faster start']);
    expect(textsOf(host, 'li strong')).toEqual(['Faster']);
    expect(button('Install and restart')?.disabled).toBe(false);
  });

  it('shows a failed install beside the offer, and a failed check in the status line', async () => {
    const { host, updater, reply, button } = await mount(UpdatesSection);
    reply('app_check_update', () => ({ version: '1.0.1', notes: null }));
    await updater.check();
    reply('app_install_update', () => Promise.reject('Could not check for updates: bad signature'));
    button('Install and restart')?.click();
    await rendered();
    expect(textsOf(host, '[role="status"]')).toEqual([
      'Installing Corvani 1.0.1. Corvani will restart when it is done.',
    ]);
    expect(button('Install and restart')?.disabled).toBe(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(textsOf(host, '.failed')).toEqual(['Could not check for updates: bad signature']);
    reply('app_check_update', () => Promise.reject('Could not check for updates: offline'));
    await updater.check(true);
    reply('app_check_update', () => null);
    await updater.check();
    await rendered();
    expect(textsOf(host, '[role="status"]')).toEqual(['You have the latest version.']);
    reply('app_check_update', () => Promise.reject({ code: 'x' }));
    await updater.check();
    await rendered();
    expect(host.querySelector('[role="status"]')?.className).toBe('failed');
    expect(textsOf(host, '[role="status"]')).toEqual(['Could not check for updates.']);
  });

  it('after an install that did not take, links to the download page', async () => {
    const { host, updater, reply } = await mount(UpdatesSection);
    reply('app_update_stalled', () => '1.0.1');
    reply('app_check_update', () => ({ version: '1.0.1', notes: null }));
    updater.keepChecking()();
    await vi.advanceTimersByTimeAsync(0);
    const link = host.querySelector('a');
    expect(link?.parentElement?.textContent?.replace(/\s+/g, ' ').trim()).toBe(
      "It didn't install last time. Try again, or download it from the website.",
    );
    expect(link?.getAttribute('href')).toBe('https://corvani.example/download');
  });
});

describe('release notes', () => {
  it('show markup and links as text only', async () => {
    const notes = '<img src=x onerror="alert(1)"> and [a link](javascript:void)';
    const { host } = await mount(ReleaseNotes, { notes });
    expect(host.querySelector('img, a, script')).toBeNull();
    expect(host.textContent?.trim()).toBe('<img src=x onerror="alert(1)"> and a link');
  });
});

const entries = (count: number, from = 0) =>
  Array.from({ length: count }, (_, n) => ({
    version: `0.${from + count - n}.0`,
    date: '2026-12-16',
    notes: n === 1 ? '' : `Notes ${n}`,
  }));

describe('the changelog list', () => {
  it('marks the running version, hides newer ones and opens the first', async () => {
    files.answers['/changelog.json'] = [
      { version: '1.0.0', date: '2026-12-20', notes: 'Later' },
      { version: '1.0.0-beta.6', date: '2026-12-18', notes: 'Later' },
      { version: '1.0.0-beta.5', date: '2026-12-16', notes: 'Now' },
      { version: '1.0.0-beta.4', date: 'soon', notes: '' },
    ];
    const { host } = await mount(ChangelogList, { current: '1.0.0-beta.5' });
    expect(textsOf(host, 'summary .version')).toEqual(['1.0.0-beta.5', '1.0.0-beta.4']);
    expect(textsOf(host, 'summary .this')).toEqual(['This version']);
    expect(textsOf(host, 'summary .date')).toEqual(['16 December 2026', '']);
    expect([...host.querySelectorAll('details')].map((entry) => entry.open)).toEqual([true, false]);
    expect(textsOf(host, '.body')).toEqual(['Now', 'No notes for this version.']);
  });

  it.each([
    [12, 'Show 7 older versions', null],
    [20, 'Show 10 older versions of 15', 'Show 5 older versions'],
  ])('with %i entries shows 5 and offers more', async (count, first, second) => {
    files.answers['/changelog.json'] = entries(count);
    const { host, button } = await mount(ChangelogList, { current: '9.0.0' });
    expect(host.querySelectorAll('details')).toHaveLength(5);
    const more = host.querySelector<HTMLButtonElement>('.more');
    expect(more?.textContent?.trim()).toBe(first);
    button(first)?.click();
    await rendered();
    expect(host.querySelectorAll('details')).toHaveLength(Math.min(count, 15));
    expect(host.querySelector('.more')?.textContent?.trim() ?? null).toBe(second);
  });

  it('is not shown without a changelog', async () => {
    const { host } = await mount(ChangelogList, { current: '1.0.0' });
    expect(host.textContent).toBe('');
  });
});

describe('the open-source list', () => {
  it('lists the packages by side, each with its licence text when it has one', async () => {
    files.answers['/assets/open-source.json'] = {
      texts: ['Licence of curl'],
      packages: [
        { name: 'curl', version: '7.88', licence: 'curl', from: 'c++', text: 0 },
        { name: 'vue', version: '3.5', licence: 'MIT', from: 'javascript' },
      ],
    };
    const { host, button } = await mount(OpenSourceList);
    expect(host.querySelector('details')).toBeNull();
    button('Show 2 packages and their licences')?.click();
    await rendered();
    expect(textsOf(host, 'h3')).toEqual(['C++ libraries: 1', 'JavaScript packages: 1']);
    const summaries = [...host.querySelectorAll('summary')].map((summary) =>
      [...summary.querySelectorAll('span')].map((part) => part.textContent),
    );
    expect(summaries).toEqual([
      ['curl', '7.88', 'curl'],
      ['vue', '3.5', 'MIT'],
    ]);
    for (const entry of host.querySelectorAll('details')) {
      entry.open = true;
      entry.dispatchEvent(new Event('toggle'));
    }
    await rendered();
    expect(textsOf(host, 'pre')).toEqual(['Licence of curl']);
    expect(textsOf(host, '.no-text')).toEqual([
      'This package carries no licence text; its licence is MIT.',
    ]);
    expect(button('Hide 2 packages and their licences')).toBeDefined();
  });

  it('is not shown when the file cannot be read', async () => {
    const { host } = await mount(OpenSourceList);
    expect(host.textContent).toBe('');
  });
});
