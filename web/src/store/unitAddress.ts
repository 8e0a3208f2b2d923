import type { DeviceAddr, UnitStatus } from '@/bridge/records';

/** A unit's address as people write it: the host alone on port 80. */
export function addressText({ host, port }: DeviceAddr): string {
  return port === 80 ? host : `${host}:${port}`;
}

/** What a unit is called where its family matters. */
export function familyName(status: UnitStatus | null | undefined): string {
  return status?.family === 'bSeries' ? 'Vevidoz B-series' : 'Helix';
}
