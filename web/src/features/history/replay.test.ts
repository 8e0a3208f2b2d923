import { describe, expect, it } from 'vitest';
import type { Play } from '@/bridge/application';
import { connectedTo } from '@/bridge/testRecords';
import { settle, storeTests } from '@/store/testStore';
import { byDay, timeOf } from './days';
import { createReplay } from './replay';

const started = storeTests();
const play = (changes: Partial<Play> = {}): Play => ({
  at: 0,
  track: 'Cartwheels',
  artist: 'Wenna Calloway',
  album: 'Songs from the Slipway',
  source: 'CD',
  ...changes,
});

describe('the days of the history', () => {
  it('put today first under "Today", then each earlier day under its date', () => {
    const now = new Date(2026, 4, 14, 10, 0).getTime();
    const today = new Date(2026, 4, 14, 9, 12).getTime();
    const yesterday = new Date(2026, 4, 13, 23, 50).getTime();
    const days = byDay(
      [play({ at: today }), play({ at: yesterday }), play({ at: yesterday })],
      now,
    );
    expect(days.map((day) => [day.label, day.plays.length])).toEqual([
      ['Today', 1],
      [
        new Date(yesterday).toLocaleDateString(undefined, {
          weekday: 'long',
          day: 'numeric',
          month: 'long',
        }),
        2,
      ],
    ]);
    expect(timeOf(play({ at: today }))).toMatch(/09.12/);
  });
});

describe('playing a play again', () => {
  it('on a Helix plays the track of that name from the disc, while the disc is in', async () => {
    const { helix, argsOf, emit } = started({
      snapshot: connectedTo('h', { cdReady: true }),
      before: (shell) => shell.reply('helix_tracks', () => ['Overture', 'Cartwheels']),
    });
    await settle();
    const replay = createReplay(helix);
    expect([play(), play({ source: 'SD' }), play({ track: 'Gone' })].map(replay.canReplay)).toEqual(
      [true, false, false],
    );
    await replay.replay(play({ track: '02. cartwheels' }));
    expect(argsOf('helix_play_track')).toEqual([{ index: 1 }]);
    emit('helix:state', connectedTo('h', { cdReady: false }));
    await settle();
    expect(replay.canReplay(play())).toBe(false);
  });

  it('on a B-series unit finds the track in the library, or says that it is not there', async () => {
    const { helix, argsOf, reply } = started({
      snapshot: connectedTo('b', { family: 'bSeries' }),
    });
    await settle();
    const replay = createReplay(helix);
    const radio = play({ track: 'Radio Wren', source: 'Internet Radio' });
    expect([replay.canReplay(radio), replay.hasMenu(radio), replay.hasMenu(play())]).toEqual([
      false,
      false,
      true,
    ]);
    reply('vevidoz_search', () => [
      { id: 2000002, kind: 'track', name: 'Cartwheels', artist: null, album: null, count: null },
    ]);
    await replay.replay(play());
    expect(argsOf('vevidoz_play_item')).toEqual([{ id: 2000002 }]);
    reply('vevidoz_search', () => []);
    await replay.replay(play());
    expect([helix.notice.value, helix.noticeTone.value]).toEqual([
      "Corvani couldn't find “Cartwheels” in the library.",
      'info',
    ]);
  });

  it('stops at a failed search, with its own notice only', async () => {
    const { helix, names, reply } = started({ snapshot: connectedTo('b', { family: 'bSeries' }) });
    await settle();
    reply('vevidoz_search', () => Promise.reject({ code: 'timeout', message: 'Too slow.' }));
    await createReplay(helix).replay(play());
    expect([helix.notice.value, names().filter((name) => name.startsWith('vevidoz'))]).toEqual([
      'Too slow.',
      ['vevidoz_search'],
    ]);
  });
});
