import { describe, expect, it } from 'vitest';
import { watch } from 'vue';
import { connectedTo, unitStatus } from '@/bridge/testRecords';
import type { UnitStatus } from '@/bridge/records';
import { settle, storeTests } from './testStore';

const started = storeTests();

describe('the session in the page', () => {
  it('sees a search with no unit until the first snapshot comes', () => {
    const { helix } = started({ start: false });
    expect(helix.snapshot.value).toMatchObject({ phase: 'searching', device: null, status: null });
    expect([helix.online.value, helix.isHelix.value, helix.unitName.value]).toEqual([
      false,
      true,
      'Helix',
    ]);
  });

  it('listens before it asks, and takes each snapshot whole', async () => {
    const { helix, names, emit } = started({ snapshot: connectedTo('a', { track: 'One' }) });
    await settle();
    expect(names().slice(0, 1)).toEqual(['helix_snapshot']);
    expect(helix.status.value?.track).toBe('One');
    emit('helix:state', { ...connectedTo('b'), phase: 'reconnecting' });
    expect(helix.snapshot.value.device?.host).toBe('b');
    expect(helix.status.value?.track).toBeNull();
    expect(helix.online.value).toBe(false);
  });

  it.each<[string, Partial<UnitStatus>, boolean]>([
    ['a Helix station', { source: 'Radio', station: 'Jazz FM' }, true],
    ['a Helix on radio with no station yet', { source: 'Radio', station: null }, false],
    [
      'a B-series station',
      { family: 'bSeries', source: 'Internet Radio', station: 'Jazz FM' },
      true,
    ],
    [
      'a B-series stream known by its track',
      { family: 'bSeries', source: 'Internet Radio', track: 'News' },
      true,
    ],
    [
      'a B-series playing its library',
      { family: 'bSeries', source: 'Library', track: 'Blue' },
      false,
    ],
  ])('tells internet radio: %s', async (_, status, onRadio) => {
    const { helix } = started({ snapshot: connectedTo('a', status) });
    await settle();
    expect(helix.onRadio.value).toBe(onRadio);
  });

  it('names the unit by its family and knows a favourite station', async () => {
    const favourites = [{ name: 'Jazz FM', desc: null, logo: null, kind: 'station' as const }];
    const { helix, emit } = started();
    await settle();
    emit('helix:state', connectedTo('a', { family: 'bSeries' }));
    expect(helix.unitName.value).toBe('Vevidoz');
    emit('helix:state', connectedTo('a', { station: 'Jazz FM', favourites }));
    expect([helix.unitName.value, helix.stationIsFavourite.value]).toEqual(['Helix', true]);
    emit('helix:state', connectedTo('a', { station: 'jazz fm', favourites }));
    expect(helix.stationIsFavourite.value).toBe(false);
  });

  it('stirs nothing that a poll left as it was', async () => {
    const { helix, emit } = started();
    await settle();
    const poll = (position: number) =>
      connectedTo('a', {
        position,
        favourites: [{ name: 'A', desc: null, logo: null, kind: 'station' }],
      });
    emit('helix:state', poll(1));
    await settle();
    const seen = { snapshot: 0, favourites: 0, online: 0 };
    watch(helix.snapshot, () => seen.snapshot++);
    watch(
      () => helix.status.value?.favourites,
      () => seen.favourites++,
    );
    watch(helix.online, () => seen.online++);
    emit('helix:state', poll(1));
    await settle();
    emit('helix:state', poll(2));
    await settle();
    expect(seen).toEqual({ snapshot: 1, favourites: 0, online: 0 });
    expect(helix.status.value).toEqual(
      unitStatus({ position: 2, favourites: helix.status.value?.favourites ?? [] }),
    );
  });
});
