import type { LibraryItem } from './library';
import type { RadioEntry, SessionSnapshot, UnitStatus } from './records';

/** A Helix unit's status with nothing playing, for tests; `changes` are laid over it. */
export function unitStatus(changes: Partial<UnitStatus> = {}): UnitStatus {
  return {
    family: 'helix',
    version: '2.1',
    zone: 'Kitchen',
    zones: ['Kitchen'],
    ssid: null,
    ip: '192.168.1.50',
    update: null,
    sdMounted: false,
    cdReady: false,
    playing: false,
    volume: 30,
    source: null,
    artist: null,
    album: null,
    track: null,
    artPath: null,
    artWeb: null,
    qfdMs: null,
    snippetSeconds: null,
    snippetRate: null,
    radio: true,
    station: null,
    breadcrumbs: null,
    favourites: [],
    shuffle: null,
    position: null,
    length: null,
    remaining: null,
    seekable: false,
    raw: {},
    ...changes,
  };
}

/** The snapshot of a session connected to the unit at `host`, for tests. */
export function connectedTo(
  host: string,
  changes: Partial<UnitStatus> = {},
  phase: SessionSnapshot['phase'] = 'connected',
): SessionSnapshot {
  return {
    phase,
    device: { host, port: 80 },
    status: unitStatus(changes),
    candidates: [],
    scan: null,
    hint: null,
    retryAt: null,
  };
}

/** A station of the unit's radio directory, for tests; `changes` are laid over it. */
export const station = (name: string, changes: Partial<RadioEntry> = {}): RadioEntry => ({
  name,
  desc: null,
  logo: null,
  kind: 'station',
  ...changes,
});

/** A B-series unit's preset at that place, counted from 0; an empty one has no name. */
export const preset = (place: number, name: string): LibraryItem => ({
  id: 6_000_000 + place,
  kind: 'preset',
  name,
  artist: null,
  album: null,
  count: null,
});
