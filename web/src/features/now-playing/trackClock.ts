import type { UnitStatus } from '@/bridge/records';

/** The seconds shown at the moment `at` (monotonic, in ms), and whether they move on from there. */
export interface Clock {
  seconds: number;
  at: number;
  running: boolean;
}

/** What the clock needs of the unit's status. */
export type ClockStatus = Pick<
  UnitStatus,
  'track' | 'position' | 'remaining' | 'length' | 'playing' | 'seekable'
>;

// For a while after a seek, the unit still reports where the track was before it.
export const SEEK_HOLD_MS = 2500;
// A unit's clock and the page's drift apart a little; only a real jump is taken over.
export const DRIFT_TAKEN_S = 1.5;

/** A unit that gives only the time left: its clock counts down. */
export const countsDown = (status: ClockStatus | null): boolean =>
  !!status && status.position === null && !status.length && status.remaining !== null;

/**
 * Where the unit says the track is, in the clock's own terms. A unit that gives the length and the
 * time left but not the time gone has said where it is all the same.
 */
export function unitPosition(status: ClockStatus | null): number | null {
  if (!status) return null;
  if (status.position !== null) return status.position;
  if (status.remaining === null) return null;
  return status.length ? Math.max(0, status.length - status.remaining) : status.remaining;
}

export function localTime(clock: Clock, now: number, countdown: boolean): number {
  const elapsed = clock.running ? (now - clock.at) / 1000 : 0;
  return Math.max(0, countdown ? clock.seconds - elapsed : clock.seconds + elapsed);
}

/** Minutes and seconds, or from an hour on hours, minutes and seconds: 3:07, 1:02:05. */
export function clockText(seconds: number): string {
  const whole = Math.floor(Math.max(0, seconds));
  const two = (n: number) => String(n).padStart(2, '0');
  const hours = Math.floor(whole / 3600);
  const minutes = Math.floor((whole % 3600) / 60);
  return hours > 0
    ? `${hours}:${two(minutes)}:${two(whole % 60)}`
    : `${minutes}:${two(whole % 60)}`;
}
