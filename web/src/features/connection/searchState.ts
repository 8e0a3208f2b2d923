import type { Candidate, ScanProgress, SessionPhase } from '@/bridge/records';
import { addressText, familyName } from '@/store/unitAddress';

/** What the connection screen can show; every phase without a unit counts as an empty search. */
export type ShownPhase = 'searching' | 'choosing' | 'notFound';

export function realPhase(phase: SessionPhase): ShownPhase {
  return phase === 'searching' || phase === 'choosing' ? phase : 'notFound';
}

export const HEADINGS: Record<ShownPhase, string> = {
  searching: 'Looking for your Vevidoz',
  choosing: 'Which Vevidoz?',
  notFound: 'No Vevidoz found',
};

/** How far the sweep has gone, from 0 to 1; nothing swept yet before it knows its size. */
export function progressOf(scan: ScanProgress | null): number {
  return scan && scan.total !== 0 ? scan.scanned / scan.total : 0;
}

/** Whole seconds until the next search, rounded up so that it never reads 0 too soon. */
export function countdownOf(retryAt: number | null, now: number): number | null {
  return retryAt === null ? null : Math.max(0, Math.ceil((retryAt - now) / 1000));
}

/** Without a sweep, the search is trying the addresses that it already knows. */
export function searchLine(scan: ScanProgress | null): string {
  if (!scan) return 'Trying its last known address';
  const networks = scan.networks.length ? scan.networks.join(', ') : 'local network';
  return `${networks} · ${scan.scanned} / ${scan.total}`;
}

/** How one unit found by the search is offered. */
export function candidateRow({ device, status }: Candidate) {
  const helix = status.family !== 'bSeries';
  return {
    name: helix ? status.zone || 'Helix' : 'Vevidoz',
    family: familyName(status),
    line: status.track || (status.playing ? 'Playing' : 'Idle'),
    address: addressText(device),
  };
}
