import type { DiscMatch } from '@/bridge/library';
import type { JsonValue } from '@/bridge/records';

/** A release that the disc may be, from the unit's own lookup or from MusicBrainz. */
export interface Match {
  artist: string;
  album: string;
  year: string | null;
  tracks: string[];
  /** The picture address that the unit's lookup gave, handed back to the unit with a rip. */
  art: string | null;
  /** A picture of the release that the page can show. */
  cover: string | null;
  /** The match's place in the unit's lookup reply; only the unit can rip by it. */
  index: number | null;
  source: 'Vevidoz' | 'MusicBrainz';
}

type JsonObject = { [key: string]: JsonValue };

const isObject = (value: JsonValue | undefined): value is JsonObject =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const trimmedText = (value: JsonValue | undefined): string =>
  typeof value === 'string' ? value.trim() : '';

/** A title as the unit's lookup writes it: a bare text as it stands, or an object's name. */
function unitTitle(value: JsonValue): string {
  if (typeof value === 'string') return value;
  return isObject(value) ? trimmedText(value.name) : '';
}

function unitMatch(entry: JsonObject, index: number): Match {
  const art = trimmedText(entry.art) || null;
  return {
    artist: trimmedText(entry.artist),
    album: trimmedText(entry.album),
    year: null,
    tracks: Array.isArray(entry.tracks) ? entry.tracks.map(unitTitle) : [],
    art,
    cover: art && /^https?:\/\//.test(art) ? art : null,
    index,
    source: 'Vevidoz',
  };
}

/**
 * The unit's own lookup, read leniently: a list of releases or a single one. Anything in the list
 * that is not a release still counts for the places of those after it, which the unit rips by.
 */
export function unitMatches(reply: JsonValue | undefined): Match[] {
  const entries = Array.isArray(reply) ? reply : isObject(reply) ? [reply] : [];
  return entries.flatMap((entry, index) => (isObject(entry) ? [unitMatch(entry, index)] : []));
}

/**
 * MusicBrainz's releases for the disc. The unit knows how many tracks its disc has, so a release
 * listed with more or fewer is fitted to the unit's count, which a rip needs one title for each of.
 */
export function webMatches(found: readonly DiscMatch[], unit: readonly Match[]): Match[] {
  const length = unit[0]?.tracks.length ?? 0;
  const fitted = (tracks: string[]) =>
    length === 0 ? [...tracks] : Array.from({ length }, (_, n) => tracks[n] ?? '');
  return found.map((match) => ({
    artist: match.artist,
    album: match.album,
    year: match.year,
    tracks: fitted(match.tracks),
    art: null,
    cover: match.cover,
    index: null,
    source: 'MusicBrainz',
  }));
}

const sameName = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();

/**
 * The list to choose from: the unit's releases first, each lent the cover of a MusicBrainz
 * release of the same album where it has none of its own; then MusicBrainz's releases that the
 * unit did not list already.
 */
export function releaseList(unit: readonly Match[], web: readonly Match[]): Match[] {
  const lent = unit.map((match) => {
    if (match.cover) return match;
    const twin = web.find((other) => other.cover && sameName(other.album, match.album));
    return { ...match, cover: twin?.cover ?? null };
  });
  const more = web.filter(
    (other) =>
      !unit.some(
        (match) => sameName(match.album, other.album) && sameName(match.artist, other.artist),
      ),
  );
  return [...lent, ...more];
}
