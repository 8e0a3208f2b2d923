// The records of the unit link, as the core writes them: keys in the core's order, an absent value
// as null.

/** Any value that crossed the bridge as JSON. */
export type JsonValue =
  null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

/** Where a unit's web server answers; the port is 80 unless the unit said otherwise. */
export interface DeviceAddr {
  host: string;
  port: number;
}

export type DeviceFamily = 'helix' | 'bSeries';

/** An entry of an internet-radio listing or search, or a favourite station of a Helix unit. */
export interface RadioEntry {
  name: string;
  desc: string | null;
  /** An http or https address. */
  logo: string | null;
  kind: 'folder' | 'station';
}

/** What a unit's status reply says, in the same shape for both families. */
export interface UnitStatus {
  family: DeviceFamily;
  version: string | null;
  zone: string | null;
  zones: string[];
  ssid: string | null;
  ip: string | null;
  /** The unit's own words for where an update stands. */
  update: string | null;
  sdMounted: boolean;
  cdReady: boolean;
  playing: boolean;
  /** 0 to 100. */
  volume: number | null;
  source: string | null;
  artist: string | null;
  album: string | null;
  track: string | null;
  /** A picture on the unit, fetched with `helix_art`. */
  artPath: string | null;
  /** A picture on the web. */
  artWeb: string | null;
  qfdMs: number | null;
  snippetSeconds: number | null;
  snippetRate: number | null;
  radio: boolean;
  station: string | null;
  breadcrumbs: string | null;
  favourites: RadioEntry[];
  /** Null when the unit has no random play. */
  shuffle: boolean | null;
  /** Seconds. */
  position: number | null;
  length: number | null;
  remaining: number | null;
  seekable: boolean;
  /** The reply as the unit sent it. */
  raw: JsonValue;
}

export type SessionPhase = 'searching' | 'reconnecting' | 'choosing' | 'notFound' | 'connected';

/** Why a search found nothing. */
export type SearchHint = 'offline' | 'localNetworkDenied';

export interface ScanProgress {
  scanned: number;
  total: number;
  networks: string[];
}

export interface Candidate {
  device: DeviceAddr;
  status: UnitStatus;
}

/**
 * The session as the page sees it. Which fields are set follows from the phase: `scan` while
 * searching; `device`, `status` and `scan` while reconnecting; `candidates` while choosing; `hint`
 * and `retryAt` when nothing was found; `device` and `status` while connected.
 */
export interface SessionSnapshot {
  phase: SessionPhase;
  device: DeviceAddr | null;
  status: UnitStatus | null;
  candidates: Candidate[];
  scan: ScanProgress | null;
  hint: SearchHint | null;
  /** Milliseconds since 1970. */
  retryAt: number | null;
}

/** One of a Helix unit's generic settings: a number, with its bounds when the unit gives them. */
export interface UnitSetting {
  key: string;
  label: string;
  text: string | null;
  value: number;
  min: number | null;
  max: number | null;
  step: number | null;
}

/** One entry of a folder on a Helix unit's SD card. */
export interface FileEntry {
  name: string;
  kind: 'folder' | 'file';
}

/** The keys of a unit's remote that Corvani presses. */
export type KeyPress = 'play' | 'next' | 'back' | 'eject';

/** What a radio action's index counts: the search results, the listing or the favourites. */
export type RadioAction =
  'playResult' | 'addResult' | 'addBrowsed' | 'playFavourite' | 'deleteFavourite';
