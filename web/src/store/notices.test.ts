import { describe, expect, it, vi } from 'vitest';
import { connectedTo } from '@/bridge/testRecords';
import { settle, storeTests } from './testStore';

const started = storeTests();

describe('the notice', () => {
  it('stays at least 8 s, and 90 ms a character for a long one', async () => {
    const { helix } = started();
    helix.say('x'.repeat(40), 'info');
    await vi.advanceTimersByTimeAsync(7999);
    expect([helix.notice.value, helix.noticeTone.value]).toEqual(['x'.repeat(40), 'info']);
    await vi.advanceTimersByTimeAsync(1);
    expect(helix.notice.value).toBeNull();

    helix.say('y'.repeat(200));
    await vi.advanceTimersByTimeAsync(17_999);
    expect([helix.notice.value, helix.noticeTone.value]).toEqual(['y'.repeat(200), 'error']);
    await vi.advanceTimersByTimeAsync(1);
    expect(helix.notice.value).toBeNull();
  });

  it('is replaced by a new one, which brings its own time and tone', async () => {
    const { helix } = started();
    helix.say('First', 'info');
    await vi.advanceTimersByTimeAsync(6000);
    helix.say('Second');
    await vi.advanceTimersByTimeAsync(7999);
    expect([helix.notice.value, helix.noticeTone.value]).toEqual(['Second', 'error']);
    await vi.advanceTimersByTimeAsync(1);
    expect(helix.notice.value).toBeNull();
    helix.say('Third');
    helix.dismissNotice();
    expect(helix.notice.value).toBeNull();
  });
});

describe('the guarded call', () => {
  it('yields the answer, or shows the failure and yields nothing', async () => {
    const { helix, reply } = started();
    reply('helix_tracks', () => ['One']);
    expect(await helix.vevidoz((api) => api.tracks())).toEqual(['One']);
    reply('helix_tracks', () =>
      Promise.reject({ code: 'timeout', message: 'The Helix did not answer.' }),
    );
    expect(await helix.vevidoz((api) => api.tracks())).toBeUndefined();
    expect(helix.notice.value).toBe('The Helix did not answer.');
  });

  it.each([
    ['a plain text', 'invalid args `key` for command `helix_press`: unknown variant', 'Helix'],
    ['an object without a message', { code: 'http' }, 'Vevidoz'],
  ])('names the unit when %s fails', async (_, failure, unit) => {
    const { helix, reply, emit } = started();
    await settle();
    emit('helix:state', connectedTo('a', { family: unit === 'Helix' ? 'helix' : 'bSeries' }));
    reply('helix_press', () => Promise.reject(failure));
    await helix.press('play');
    expect(helix.notice.value).toBe(`Something went wrong talking to the ${unit}.`);
  });

  it('does nothing before the store has started', async () => {
    const { helix, calls } = started({ start: false });
    expect(await helix.vevidoz((api) => api.tracks())).toBeUndefined();
    expect(calls).toEqual([]);
    expect(helix.notice.value).toBeNull();
  });
});
