import { describe, expect, it, vi } from 'vitest';
import { connectedTo } from '@/bridge/testRecords';
import { settle, storeTests } from './testStore';

const started = storeTests();

describe('setVolume', () => {
  it('sends a drag as one command 120 ms after it began, with the latest value', async () => {
    const { helix, argsOf } = started({ snapshot: connectedTo('a', { volume: 40 }) });
    await settle();
    for (const value of [45, 52, 61, 70]) {
      helix.setVolume(value);
      await vi.advanceTimersByTimeAsync(25);
    }
    expect(helix.volume.value).toBe(70);
    expect(argsOf('helix_set_volume')).toEqual([]);
    await vi.advanceTimersByTimeAsync(20);
    expect(argsOf('helix_set_volume')).toEqual([{ volume: 70 }]);
  });

  it.each([
    [0, 1],
    [130, 100],
    [33.6, 34],
  ])('sends %d as %d', async (asked, sent) => {
    const { helix, argsOf } = started();
    helix.setVolume(asked);
    await vi.advanceTimersByTimeAsync(120);
    expect(argsOf('helix_set_volume')).toEqual([{ volume: sent }]);
  });

  it("shows the value set for 2 s, then the unit's", async () => {
    const { helix, emit } = started();
    await settle();
    emit('helix:state', connectedTo('a', { volume: 40 }));
    helix.setVolume(70);
    // A poll read before the unit took the change.
    emit('helix:state', connectedTo('a', { volume: 41 }));
    await vi.advanceTimersByTimeAsync(1999);
    expect(helix.volume.value).toBe(70);
    await vi.advanceTimersByTimeAsync(1);
    expect(helix.volume.value).toBe(41);
  });

  it('shows 0 while there is no unit', () => {
    const { helix } = started({ start: false });
    expect(helix.volume.value).toBe(0);
  });
});
