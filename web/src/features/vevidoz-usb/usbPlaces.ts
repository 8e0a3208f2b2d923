import type { JsonValue } from '@/bridge/records';

/** A USB port of the unit, where a drive may be plugged in. */
export interface UsbPort {
  path: string;
  name: string;
}

export const firstPort: UsbPort = { path: '/usba', name: 'USB A' };
export const secondPortPath = '/usbc';

/** What the unit's model calls its second port, from its greeting. */
export function secondPortName(greeting: string | null): string {
  if (/\bB2\b/.test(greeting ?? '')) return 'USB C';
  if (/\bB3\b/.test(greeting ?? '')) return 'USB B';
  return 'Second USB port';
}

/** The port that the path lies on. */
function portOf(path: string, ports: readonly UsbPort[]): UsbPort | undefined {
  return ports.find((port) => path === port.path || path.startsWith(`${port.path}/`));
}

/** Where the view stands, in words: the port's name and the folders below it. */
export function placeText(path: string, ports: readonly UsbPort[]): string {
  const port = portOf(path, ports);
  if (!port) return 'USB drives';
  const rest = path
    .slice(port.path.length + 1)
    .split('/')
    .filter(Boolean);
  return [port.name, ...rest].join(' / ');
}

/** One folder up; from a drive's own top, the list of drives (the empty path). */
export function parentPath(path: string, ports: readonly UsbPort[]): string {
  if (ports.some((port) => port.path === path)) return '';
  return path.slice(0, Math.max(0, path.lastIndexOf('/')));
}

/** What the unit is busy with besides playing, from its status; null when it is not. */
export function busyText(raw: JsonValue | undefined): string | null {
  const background =
    raw && typeof raw === 'object' && !Array.isArray(raw) && typeof raw.background === 'string'
      ? raw.background.trim()
      : '';
  // A rip is told by the disc's own view.
  if (background === '' || background.toLowerCase() === 'idle' || /rip/i.test(background)) {
    return null;
  }
  return background;
}

/** Whether the unit is reading a drive that has just been plugged in. */
export const isScanning = (busy: string | null) => !!busy && /^scanning usb\b/i.test(busy);
