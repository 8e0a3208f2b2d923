// The records of a B-series unit's library, disc and drives.
import type { JsonValue } from './records';

/** The kind follows from the id: a B-series unit numbers each kind in a range of a million. */
export type ItemKind = 'album' | 'track' | 'artist' | 'playlist' | 'preset' | 'cdTrack' | 'other';

/** An entry of the library, a playlist, a preset or a search result. */
export interface LibraryItem {
  id: number;
  kind: ItemKind;
  name: string;
  /** Only when it says more than the name. */
  artist: string | null;
  album: string | null;
  /** Tracks of an album or playlist. */
  count: number | null;
}

export type SearchKind = 'artists' | 'albums' | 'tracks';

/** The names that a rip carries to the unit. */
export interface RipRequest {
  artist: string;
  album: string;
  /** A picture address handed to the unit with the names. */
  art?: string | null;
  /** One title per track of the disc, in disc order. */
  tracks: string[];
  /** The place of the chosen release in the unit's own lookup list. */
  index?: number | null;
}

export interface RipStarted {
  /** False when the unit started the rip from its own lookup instead of the names sent. */
  withNames: boolean;
}

/** One release that the disc in the drive may be. */
export interface DiscMatch {
  artist: string;
  album: string;
  year: string | null;
  tracks: string[];
  /** The address of the front cover. */
  cover: string | null;
}

/** One entry of a folder on a USB drive. */
export interface FolderEntry {
  name: string;
  folder: boolean;
}

/** What the unit's information page says about its library and disk. */
export interface UnitInfo {
  version: string | null;
  tracks: number | null;
  albums: number | null;
  artists: number | null;
  /** Each format with its count of files, as ["FLAC", 300]. */
  formats: [string, number][];
  capacityGb: number | null;
  usedGb: number | null;
  usbTracks: number | null;
  usbAlbums: number | null;
  usbArtists: number | null;
  /** The page as the unit sent it, without its address. */
  raw: JsonValue;
}
