import { compareVersions, isVersion } from './versions';

export interface ChangelogEntry {
  version: string;
  date: string;
  notes: string;
}

const textOr = (value: unknown) => (typeof value === 'string' ? value : '');

/** The entries of "/changelog.json" that have a version; anything else gives none. */
export function readChangelog(json: unknown): ChangelogEntry[] {
  if (!Array.isArray(json)) return [];
  return json.flatMap((entry: unknown) => {
    if (typeof entry !== 'object' || entry === null) return [];
    const { version, date, notes } = entry as Record<string, unknown>;
    if (!isVersion(version)) return [];
    return [{ version, date: textOr(date), notes: textOr(notes).trim() }];
  });
}

/** The entries of this version and older, in the file's order. */
export function entriesUpTo(entries: ChangelogEntry[], current: string): ChangelogEntry[] {
  return entries.filter(({ version }) => compareVersions(version, current) <= 0);
}

const DATE = /^(\d{4})-(\d{2})-(\d{2})$/;
const dateFormat = new Intl.DateTimeFormat('en-GB', {
  day: 'numeric',
  month: 'long',
  year: 'numeric',
  timeZone: 'UTC',
});

/** "16 December 2026" for 2026-12-16; nothing for a date that no calendar has. */
export function dateText(date: string): string {
  const parts = DATE.exec(date);
  if (!parts) return '';
  const [year, month, day] = parts.slice(1).map(Number) as [number, number, number];
  const when = new Date(Date.UTC(year, month - 1, day));
  const real =
    when.getUTCFullYear() === year && when.getUTCMonth() === month - 1 && when.getUTCDate() === day;
  return real ? dateFormat.format(when) : '';
}

export const SHOWN_AT_FIRST = 5;
export const SHOWN_MORE = 10;

/** The button that shows more entries, or null when none is hidden. */
export function showMoreText(hidden: number): string | null {
  if (hidden <= 0) return null;
  const next = Math.min(SHOWN_MORE, hidden);
  const words = `Show ${next} older version${next === 1 ? '' : 's'}`;
  return hidden > next ? `${words} of ${hidden}` : words;
}
