import type { UnitInfo } from '@/bridge/library';
import type { DeviceAddr, UnitStatus } from '@/bridge/records';
import { addressText } from '@/store/unitAddress';

const whole = new Intl.NumberFormat('en-GB');
const oneDecimal = new Intl.NumberFormat('en-GB', { maximumFractionDigits: 1 });

function counted(count: number | null, word: string): string | null {
  if (count === null) return null;
  return `${whole.format(count)} ${word}${count === 1 ? '' : 's'}`;
}

/** "1 track · 12 albums": the counts that are known, each with its word. */
function countsText(tracks: number | null, albums: number | null, artists: number | null) {
  const parts = [counted(tracks, 'track'), counted(albums, 'album'), counted(artists, 'artist')];
  return parts.filter((part) => part !== null).join(' · ') || null;
}

export interface UnitRow {
  label: string;
  value: string;
}

/** What Settings tells about the unit, each row only when its value is known. */
export function unitRows(
  device: DeviceAddr | null,
  status: UnitStatus | null,
  info: UnitInfo | null,
): UnitRow[] {
  const rows: [string, string | null | undefined][] = [
    ['Address', device && addressText(device)],
    ['Wi-Fi', status?.ssid],
    ['Firmware', status?.version ?? info?.version],
  ];
  if (info) {
    const files = info.formats
      .filter(([, count]) => count > 0)
      .map(([format, count]) => `${whole.format(count)} ${format}`)
      .join(' · ');
    const disk =
      info.usedGb !== null && info.capacityGb !== null && info.capacityGb !== 0
        ? `${oneDecimal.format(info.usedGb)} GB of ${oneDecimal.format(info.capacityGb)} GB used`
        : null;
    rows.push(
      ['Library', countsText(info.tracks, info.albums, info.artists)],
      ['Files', files],
      ['Disk', disk],
      [
        'USB drive',
        info.usbTracks !== 0 ? countsText(info.usbTracks, info.usbAlbums, info.usbArtists) : null,
      ],
    );
  }
  rows.push(
    ['QFD', status?.qfdMs != null ? `${status.qfdMs} ms` : null],
    ['Update', status?.update],
  );
  return rows.flatMap(([label, value]) => (value ? [{ label, value }] : []));
}
