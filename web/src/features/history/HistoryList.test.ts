import { describe, expect, it, vi } from 'vitest';
import type { Play } from '@/bridge/application';
import { connectedTo } from '@/bridge/testRecords';
import { settle } from '@/store/testStore';
import { rendered, textsOf, viewTests } from '../testView';
import HistoryList from './HistoryList.vue';

const mount = viewTests();
const now = Date.now();
const plays: Play[] = [
  { at: now, track: 'Cartwheels', artist: 'Wenna Calloway', album: null, source: 'Library' },
  { at: now - 60_000, track: 'Radio Wren', artist: null, album: null, source: 'Internet Radio' },
];

async function historyOf(history: Play[], family: 'helix' | 'bSeries' = 'bSeries') {
  const view = await mount(
    HistoryList,
    {},
    {
      snapshot: connectedTo('u', { family }),
      before: (shell) => shell.reply('helix_history', () => history),
    },
  );
  await vi.advanceTimersByTimeAsync(400);
  await rendered();
  return view;
}

describe('the history view', () => {
  it('lists the plays under their day, and lets only a track be played again', async () => {
    const { host } = await historyOf(plays);
    expect(textsOf(host, 'h3')).toEqual(['Today']);
    expect(textsOf(host, 'li .name')).toEqual(['Cartwheels', 'Radio Wren']);
    expect(textsOf(host, 'li .small')).toEqual(['Wenna Calloway', 'Internet Radio']);
    expect(
      [...host.querySelectorAll('li .main')].map((row) => row.getAttribute('aria-label')),
    ).toEqual(['Play Cartwheels again', null]);
    // The menu of a track finds it in the library when it is opened; a station has none.
    expect(
      [...host.querySelectorAll('li [aria-haspopup]')].map((button) =>
        button.getAttribute('aria-label'),
      ),
    ).toEqual(['More for Cartwheels']);
  });

  it("opens a track's menu once the library has it, and says when it has not", async () => {
    const { host, reply, helix } = await historyOf(plays);
    reply('vevidoz_search', () => []);
    host.querySelector<HTMLButtonElement>('li [aria-haspopup]')?.click();
    await settle();
    await rendered();
    expect(document.querySelector('[role=menu]')).toBeNull();
    expect(helix.notice.value).toBe("Corvani couldn't find “Cartwheels” in the library.");
    reply('vevidoz_search', () => [
      { id: 2000002, kind: 'track', name: 'Cartwheels', artist: null, album: null, count: null },
    ]);
    host.querySelector<HTMLButtonElement>('li [aria-haspopup]')?.click();
    await settle();
    await rendered();
    expect(textsOf(document.body, '[role=menu] [role=menuitem]')).toContain('Play now');
  });

  it('keeps the rows it shows, and so an open menu, when a new play comes at the top', async () => {
    const { host, reply, emit } = await historyOf(plays);
    const rows = [...host.querySelectorAll('li')];
    const next = { ...plays[0], at: now + 60_000, track: 'Night Ferry' } as Play;
    reply('helix_history', () => [next, ...plays]);
    emit(
      'helix:state',
      connectedTo('u', { family: 'bSeries', playing: true, track: 'Night Ferry' }),
    );
    await vi.advanceTimersByTimeAsync(400);
    await rendered();
    expect(textsOf(host, 'li .name')).toEqual(['Night Ferry', 'Cartwheels', 'Radio Wren']);
    const [, ...kept] = host.querySelectorAll('li');
    expect(kept.map((row, place) => row === rows[place])).toEqual([true, true]);
  });

  it('is cleared by its button', async () => {
    const { host, argsOf } = await historyOf(plays);
    [...host.querySelectorAll('button')]
      .find((b) => b.textContent?.trim() === 'Clear history')
      ?.click();
    await settle();
    await rendered();
    expect(argsOf('helix_clear_history')).toEqual([{}]);
    expect(textsOf(host, 'h2, p')).toEqual([
      'Nothing played yet',
      'Tracks are noted here as the Vevidoz plays them, while this app is running.',
    ]);
  });

  it('names a Helix when it is empty', async () => {
    const { host } = await historyOf([], 'helix');
    expect(textsOf(host, 'p')).toEqual([
      'Tracks are noted here as the Helix plays them, while this app is running.',
    ]);
  });
});
