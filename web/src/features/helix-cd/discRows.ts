import type { UnitStatus } from '@/bridge/records';
import { matchesFilter } from '../listing/names';

export interface DiscRow {
  title: string;
  /** The track's place on the disc, from 0, which is what the unit plays it by. */
  position: number;
  /** What the unit plays from its disc. */
  current: boolean;
}

/** The disc's tracks that hold the filter, each with its place on the disc. */
export function discRows(
  titles: readonly string[],
  filter: string,
  status: UnitStatus | null,
): DiscRow[] {
  const playing = status?.source === 'CD' ? status.track : null;
  return titles
    .map((title, position) => ({ title, position, current: title === playing }))
    .filter((row) => matchesFilter(filter, row.title));
}
