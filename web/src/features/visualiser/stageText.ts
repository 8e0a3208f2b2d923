import type { UnitStatus } from '@/bridge/records';

/** The two lines under the visualiser: the title, and the artist and album that are known. */
export function trackLinesOf(status: UnitStatus | null): { title: string; subtitle: string } {
  const known = (text: string | null | undefined) => (text?.trim() ? text : null);
  return {
    title: known(status?.track) ?? 'Nothing playing',
    subtitle: [status?.artist, status?.album].map(known).filter(Boolean).join(' · '),
  };
}
