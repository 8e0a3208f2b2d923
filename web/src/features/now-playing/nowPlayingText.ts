import type { UnitStatus } from '@/bridge/records';

export const titleOf = (status: UnitStatus | null): string =>
  status?.track || status?.station || 'Nothing playing';

/** The line under the title: who, where from, or what to do when nothing plays. */
export function lineBelow(status: UnitStatus | null, isHelix: boolean): string {
  if (!status) return '';
  const { artist, station, track, source, playing, cdReady, sdMounted } = status;
  if (artist) return artist;
  if (station) return track && track !== station ? station : 'Internet radio';
  if (/radio/i.test(source ?? '') && (playing || track)) return 'Internet radio';
  if (track) return '';
  if (!isHelix) {
    return cdReady ? 'Disc ready. Play it from the CD tab.' : 'Pick something from the library.';
  }
  if (cdReady) return 'Disc ready. Pick a track or press play.';
  return sdMounted ? 'Pick something from the SD card.' : 'Insert a disc or an SD card.';
}
