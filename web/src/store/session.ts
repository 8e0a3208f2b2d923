import { computed, shallowRef } from 'vue';
import type { SessionSnapshot } from '@/bridge/records';
import { shareUnchanged } from './shareUnchanged';

/** What the page knows before the core has said anything: a search, and no unit. */
export function firstSnapshot(): SessionSnapshot {
  return {
    phase: 'searching',
    device: null,
    status: null,
    candidates: [],
    scan: null,
    hint: null,
    retryAt: null,
  };
}

/** The page's copy of the session, replaced whole by each snapshot, and what follows from it. */
export function createSession() {
  const snapshot = shallowRef(firstSnapshot());
  const told = shallowRef(false);
  const status = computed(() => snapshot.value.status);
  const isHelix = computed(() => status.value?.family !== 'bSeries');

  const onRadio = computed(() => {
    const { source, station, track } = status.value ?? {};
    if (!status.value) return false;
    if (isHelix.value) return source === 'Radio' && !!station;
    return source === 'Internet Radio' && (!!station || !!track);
  });

  /** Host and port of the unit, or null without one; it changes when another unit is found. */
  const unitKey = computed(() => {
    const device = snapshot.value.device;
    return device ? `${device.host}:${device.port}` : null;
  });

  return {
    snapshot: computed(() => snapshot.value),
    /** Takes a snapshot from the core; the parts that did not change keep their identity. */
    take(next: SessionSnapshot) {
      snapshot.value = shareUnchanged(snapshot.value, next);
      told.value = true;
    },
    /** Whether the core has said yet where the session stands; until then the phase is a guess. */
    told: computed(() => told.value),
    status,
    online: computed(() => snapshot.value.phase === 'connected'),
    isHelix,
    unitName: computed(() => (isHelix.value ? 'Helix' : 'Vevidoz')),
    onRadio,
    stationIsFavourite: computed(() => {
      const station = status.value?.station;
      return !!station && !!status.value?.favourites.some(({ name }) => name === station);
    }),
    unitKey,
  };
}
