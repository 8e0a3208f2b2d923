import { describe, expect, it, vi } from 'vitest';
import type { RadioEntry, UnitStatus } from '@/bridge/records';
import { connectedTo, station } from '@/bridge/testRecords';
import { deferred } from '@/bridge/testShell';
import { settle, storeTests } from '../testStore';
import type { Helix } from '../useHelix';

const started = storeTests();
type Move = (helix: Helix) => Promise<void>;
const onHelixRadio = (changes: Partial<UnitStatus> = {}) =>
  connectedTo('a', { source: 'Radio', station: 'Jazz FM', playing: true, ...changes });

describe('the radio lists', () => {
  it('replace the listing with each answer, keep it on failure, and load meanwhile', async () => {
    const { helix, reply } = started();
    const top = deferred<RadioEntry[]>();
    reply('helix_radio_top', () => top.promise);
    const loaded = helix.radioTop();
    expect(helix.radioLoading.value).toBe(true);
    top.resolve([station('A')]);
    await loaded;
    expect([helix.radioItems.value, helix.radioLoading.value]).toEqual([[station('A')], false]);
    reply('helix_radio_open', () => Promise.reject({ code: 'timeout', message: 'Too slow.' }));
    await helix.radioOpen(0);
    expect([helix.radioItems.value, helix.notice.value]).toEqual([[station('A')], 'Too slow.']);
  });

  it('read the top listing again after a failed one, so that a failed move is not made twice', async () => {
    const tooSlow = () => Promise.reject({ code: 'timeout', message: 'Too slow.' });
    const cases: ['helix_radio_top' | 'helix_radio_back' | 'helix_radio_open', Move][] = [
      ['helix_radio_top', (helix) => helix.radioTop()],
      ['helix_radio_back', (helix) => helix.radioBack()],
      ['helix_radio_open', (helix) => helix.radioOpen(2)],
    ];
    for (const [failing, move] of cases) {
      const { helix, reply, names } = started();
      reply(failing, tooSlow);
      await move(helix);
      expect(helix.radioFailed.value).toBe(true);
      reply(failing, () => []);
      reply('helix_radio_top', () => [station('A')]);
      await helix.radioRetry();
      const radioCalls = names().filter((name) => name.startsWith('helix_radio_'));
      expect([radioCalls, helix.radioItems.value, helix.radioFailed.value]).toEqual([
        failing === 'helix_radio_top' ? [failing, failing] : [failing, 'helix_radio_top'],
        [station('A')],
        false,
      ]);
    }
  });

  it('keep the last search apart from the listing', async () => {
    const { helix, reply, argsOf } = started();
    reply('helix_radio_search', ({ text }) => [station(`${text} FM`)]);
    await helix.radioSearch('Jazz');
    expect([helix.radioResults.value, helix.radioItems.value]).toEqual([[station('Jazz FM')], []]);
    expect(argsOf('helix_radio_search')).toEqual([{ text: 'Jazz' }]);
  });
});

describe('press', () => {
  it('sends no next or back while internet radio plays', async () => {
    const { helix, names } = started({ snapshot: onHelixRadio() });
    await settle();
    await helix.press('next');
    await helix.press('back');
    expect(names()).not.toContain('helix_press');
    await helix.press('play');
    expect(names()).toContain('helix_press');
  });

  it('resumes a paused Helix station, holding every key but eject for 12 s', async () => {
    const { helix, argsOf } = started({ snapshot: onHelixRadio({ playing: false }) });
    await settle();
    await helix.press('play');
    expect(helix.notice.value).toBe(
      'Starting Jazz FM again. It takes a few seconds before you hear it.',
    );
    await helix.press('play');
    expect(helix.notice.value).toBe('Jazz FM is still starting.');
    await helix.press('eject');
    expect(argsOf('helix_press')).toEqual([{ key: 'play' }, { key: 'eject' }]);
    await vi.advanceTimersByTimeAsync(12_000);
    expect(helix.radioStarting.value).toBeNull();
  });

  it('ends the resume when the unit refuses the key', async () => {
    const { helix, reply } = started({ snapshot: onHelixRadio({ playing: false }) });
    await settle();
    reply('helix_press', () =>
      Promise.reject({ code: 'timeout', message: 'The Helix did not answer.' }),
    );
    await helix.press('play');
    expect([helix.radioStarting.value, helix.notice.value]).toEqual([
      null,
      'The Helix did not answer.',
    ]);
  });
});

describe('starting a Helix station', () => {
  it('waits up to 40 s, or 5 s after the stream shows a new picture', async () => {
    const { helix, emit } = started({
      snapshot: onHelixRadio({ artWeb: 'https://logo.example/old.png' }),
    });
    await settle();
    await helix.radioPlayListed(3, 'Soul FM');
    expect(helix.notice.value).toBe('Starting Soul FM. A station takes about 25 seconds to begin.');
    expect(helix.radioStarting.value).toBe('Soul FM');
    await vi.advanceTimersByTimeAsync(20_000);
    emit(
      'helix:state',
      onHelixRadio({ station: 'Soul FM', artWeb: 'https://logo.example/new.png' }),
    );
    await vi.advanceTimersByTimeAsync(4999);
    expect(helix.radioStarting.value).toBe('Soul FM');
    await vi.advanceTimersByTimeAsync(1);
    expect(helix.radioStarting.value).toBeNull();
  });

  it('gives up after 40 s, at once when the radio stops, and when the unit refuses', async () => {
    const { helix, emit, reply } = started({ snapshot: onHelixRadio() });
    await settle();
    await helix.radioPlay('playFavourite', 0, 'Soul FM');
    await vi.advanceTimersByTimeAsync(40_000);
    expect(helix.radioStarting.value).toBeNull();
    await helix.radioPlay('playResult', 1, 'Soul FM');
    emit('helix:state', connectedTo('a', { source: 'CD' }));
    await settle();
    expect(helix.radioStarting.value).toBeNull();
    reply('helix_radio_act', () => Promise.reject({ code: 'http', message: 'No.' }));
    await helix.radioPlay('playResult', 1, 'Soul FM');
    expect(helix.radioStarting.value).toBeNull();
  });

  it('does not happen on a B-series unit', async () => {
    const { helix } = started({ snapshot: connectedTo('a', { family: 'bSeries' }) });
    await settle();
    await helix.radioPlayListed(0, 'Soul FM');
    expect([helix.radioStarting.value, helix.notice.value]).toEqual([null, null]);
  });
});

describe('radioToggleFavourite', () => {
  const favourites = [station('Soul FM'), station('Jazz FM')];

  it('removes a favourite by its place, and stays busy until the status shows it', async () => {
    const { helix, argsOf, emit } = started({ snapshot: onHelixRadio({ favourites }) });
    await settle();
    const toggled = helix.radioToggleFavourite();
    await settle();
    expect(argsOf('helix_radio_act')).toEqual([{ act: 'deleteFavourite', index: 1 }]);
    expect(helix.notice.value).toBe('Jazz FM removed from favourites.');
    expect(helix.favouriteBusy.value).toBe(true);
    await helix.radioToggleFavourite();
    expect(argsOf('helix_radio_act')).toHaveLength(1);
    emit('helix:state', onHelixRadio({ favourites: [station('Soul FM')] }));
    await toggled;
    expect(helix.favouriteBusy.value).toBe(false);
  });

  it('adds from the listing, else the results, else a search of its own', async () => {
    const { helix, reply, argsOf } = started({ snapshot: onHelixRadio() });
    reply('helix_radio_top', () => [station('Soul FM'), station('Jazz FM')]);
    reply('helix_radio_search', () => [station('Jazz'), station('Jazz FM')]);
    await settle();
    await helix.radioSearch('x');
    const whole = helix.radioToggleFavourite();
    await vi.advanceTimersByTimeAsync(4000);
    await whole;
    await helix.radioTop();
    const browsed = helix.radioToggleFavourite();
    await vi.advanceTimersByTimeAsync(4000);
    await browsed;
    expect(argsOf('helix_radio_act')).toEqual([
      { act: 'addResult', index: 1 },
      { act: 'addBrowsed', index: 1 },
    ]);
    expect(helix.notice.value).toBe('Jazz FM added to favourites.');
  });

  it('says so when the directory does not know the station', async () => {
    const { helix, reply, names } = started({ snapshot: onHelixRadio() });
    reply('helix_radio_search', () => [station('Jazz FM Two')]);
    await settle();
    await helix.radioToggleFavourite();
    expect(names()).not.toContain('helix_radio_act');
    expect([helix.notice.value, helix.noticeTone.value, helix.favouriteBusy.value]).toEqual([
      "Couldn't find Jazz FM in the station directory to add it. Try adding it from Browse or Search.",
      'error',
      false,
    ]);
  });
});
