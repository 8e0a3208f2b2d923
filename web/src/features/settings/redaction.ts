import type { JsonValue, UnitStatus } from '@/bridge/records';
import { buildSettings } from '@/buildSettings';

const escaped = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

const IPV4 = /\b\d{1,3}(?:\.\d{1,3}){3}\b/g;
const MAC = /\b[0-9a-f]{2}(?:[:-][0-9a-f]{2}){5}\b/gi;
const MAC_PARAMETER = /([?&;]mac=)[^&\s"]*/gi;

/** A host under the radio directory's domain names one unit: the directory knows it by it. */
function directoryHost(domain: string): RegExp {
  return new RegExp(`[a-z0-9_-]+\\.${escaped(domain)}(?![a-z0-9_-])`, 'gi');
}

const RADIO_HOST = directoryHost(buildSettings.radio_directory_domain);

/**
 * The names of the networks that the status speaks of. The unit writes them into its log as well,
 * where no pattern finds them, so they are looked for by name.
 */
export function networkNamesOf(status: UnitStatus | null): string[] {
  const names = new Set<string>();
  const add = (value: unknown) => {
    if (typeof value === 'string' && value.trim() !== '') names.add(value.trim());
    else if (value && typeof value === 'object' && 'name' in value) add(value.name);
  };
  add(status?.ssid);
  const raw = status?.raw;
  if (raw && typeof raw === 'object' && !Array.isArray(raw)) {
    add(raw.ssid);
    if (Array.isArray(raw.ssids)) raw.ssids.forEach(add);
  }
  // The longest first, so that a name inside another does not leave the rest of it behind.
  return [...names].sort((a, b) => b.length - a.length);
}

/** Takes out of a text what would tell where the unit is or which one it is. */
export function createRedaction(networkNames: string[] = []) {
  const network =
    networkNames.length > 0
      ? new RegExp(
          `(?<![\\p{L}\\p{N}])(?:${networkNames.map(escaped).join('|')})(?![\\p{L}\\p{N}])`,
          'gu',
        )
      : null;
  const domain = buildSettings.radio_directory_domain;
  return (text: string): string => {
    const redacted = text
      .replace(IPV4, '<address>')
      .replace(MAC, '<mac>')
      .replace(RADIO_HOST, `<id>.${domain}`)
      .replace(MAC_PARAMETER, '$1<removed>');
    return network ? redacted.replace(network, '<network>') : redacted;
  };
}

export type Redaction = ReturnType<typeof createRedaction>;

const DROPPED_KEYS = new Set(['ssid', 'ssids', 'ip', 'mac']);

/** A value from the unit without its network names and addresses, its texts redacted. */
export function cleanJson(value: JsonValue, redact: Redaction): JsonValue {
  if (typeof value === 'string') return redact(value);
  if (Array.isArray(value)) return value.map((element) => cleanJson(element, redact));
  if (value === null || typeof value !== 'object') return value;
  const kept: Record<string, JsonValue> = {};
  for (const [key, member] of Object.entries(value)) {
    if (!DROPPED_KEYS.has(key)) kept[key] = cleanJson(member, redact);
  }
  return kept;
}

/** The five entities that a unit writes into its names; a value that is no text stays. */
function decodeEntities(value: JsonValue): JsonValue {
  if (typeof value !== 'string') return value;
  return value
    .replaceAll('&lt;', '<')
    .replaceAll('&gt;', '>')
    .replaceAll('&quot;', '"')
    .replaceAll('&#39;', "'")
    .replaceAll('&apos;', "'")
    .replaceAll('&amp;', '&');
}

const hasName = (value: JsonValue): value is { name: JsonValue } =>
  value !== null && typeof value === 'object' && !Array.isArray(value) && 'name' in value;

/** The status as the report shows it: cleaned, with its favourites and station readable. */
export function cleanStatus(raw: JsonValue, redact: Redaction): JsonValue {
  const cleaned = cleanJson(raw, redact);
  if (cleaned === null || typeof cleaned !== 'object' || Array.isArray(cleaned)) return cleaned;
  const { favourites, station } = cleaned;
  if (Array.isArray(favourites)) {
    cleaned.favourites = favourites.map((entry) =>
      decodeEntities(hasName(entry) ? entry.name : entry),
    );
  }
  if (station !== undefined) cleaned.station = decodeEntities(station);
  return cleaned;
}
