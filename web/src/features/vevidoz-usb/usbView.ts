import { computed, onScopeDispose, ref, shallowRef, watch } from 'vue';
import type { FolderEntry } from '@/bridge/library';
import type { FileEntry } from '@/bridge/records';
import { createLatest } from '@/store/latest';
import type { Helix } from '@/store/useHelix';
import { matchesFilter } from '../listing/names';
import { visibleEntries } from '../sd-card/cardEntries';
import {
  busyText,
  firstPort,
  isScanning,
  parentPath,
  placeText,
  secondPortName,
  secondPortPath,
  type UsbPort,
} from './usbPlaces';

/** The empty path stands for the list of drives. */
export const top = '';

export interface UsbRow {
  entry: FileEntry;
  /** What the row is called: a drive by its port's name. */
  label: string;
  /** Where the row leads to, or what it imports. */
  path: string;
  folder: boolean;
}

/**
 * The USB drives plugged into a B-series unit, a folder at a time. `clearFilter` is called with
 * each load, since a filter typed for one folder means nothing in the next.
 */
export function createUsbView(
  { status, vevidoz, succeeds, say, hello }: Helix,
  filter: () => string,
  clearFilter: () => void,
) {
  const path = ref(top);
  const listing = shallowRef<FolderEntry[] | null>(null);
  const failed = ref(false);
  const secondName = ref<string | null>(null);
  const drives = shallowRef<string[]>([]);
  const loads = createLatest();

  const ports = computed<UsbPort[]>(() => [
    firstPort,
    { path: secondPortPath, name: secondName.value ?? secondPortName(null) },
  ]);
  const home = computed(() => (drives.value.length === 1 ? (drives.value[0] ?? top) : top));
  const portName = (drive: string) => ports.value.find((port) => port.path === drive)?.name;

  async function load(target: string) {
    const current = loads.begin();
    clearFilter();
    path.value = target;
    listing.value = null;
    failed.value = false;
    if (target !== top) {
      const answer = await vevidoz((api) => api.usbFolder(target));
      if (!current()) return;
      failed.value = !answer;
      listing.value = answer ?? [];
      return;
    }
    const answers = await Promise.all(
      [firstPort.path, secondPortPath].map(async (drive) => ({
        drive,
        list: await vevidoz((api) => api.usbFolder(drive)),
      })),
    );
    if (!current()) return;
    const plugged = answers.filter(({ list }) => list && list.length > 0);
    failed.value = plugged.length === 0 && answers.some(({ list }) => !list);
    drives.value = plugged.map(({ drive }) => drive);
    const [only] = plugged;
    if (plugged.length === 1 && only) {
      path.value = only.drive;
      listing.value = only.list ?? [];
    } else {
      listing.value = plugged.map(({ drive }) => ({ name: drive, folder: true }));
    }
  }

  const entries = computed<FileEntry[]>(() =>
    (listing.value ?? []).map(({ name, folder }) => ({ name, kind: folder ? 'folder' : 'file' })),
  );
  const hasEntries = computed(() => visibleEntries(entries.value, '').length > 0);
  const rows = computed<UsbRow[]>(() => {
    const atTop = path.value === top;
    // A drive is listed by its port's path and shown by the port's name, which the filter is
    // typed against.
    return visibleEntries(entries.value, atTop ? '' : filter())
      .map((entry) => ({
        entry,
        label: (atTop && portName(entry.name)) || entry.name,
        path: atTop ? entry.name : `${path.value}/${entry.name}`,
        folder: entry.kind === 'folder',
      }))
      .filter((row) => !atTop || matchesFilter(filter(), row.label));
  });

  const busy = computed(() => busyText(status.value?.raw));
  const scanning = computed(() => isScanning(busy.value));
  /** The top says so itself while a drive that has just been plugged in is read. */
  const scanningShown = computed(
    () =>
      scanning.value &&
      path.value === top &&
      listing.value !== null &&
      rows.value.length === 0 &&
      !failed.value,
  );
  const busyLine = computed(() => {
    if (!busy.value || scanningShown.value) return null;
    return scanning.value ? 'Scanning the USB drive…' : `The Vevidoz is busy: ${busy.value}`;
  });

  // A drive read or imported since the list of drives was read may have changed it.
  watch(busy, (now, before) => {
    if (before && !now && (path.value === top || path.value === home.value)) void load(top);
  });

  async function importRow(row: UsbRow) {
    if (await succeeds((api) => api.usbImport(row.path))) {
      say(
        `Importing ${row.entry.name} onto the Vevidoz. Its library updates when it's done.`,
        'info',
      );
    }
  }

  void hello().then((greeting) => (secondName.value = secondPortName(greeting)));
  void load(top);
  onScopeDispose(() => loads.cancel());

  return {
    path,
    listing,
    failed,
    rows,
    hasEntries,
    place: computed(() => placeText(path.value, ports.value)),
    canGoUp: computed(() => path.value !== top && path.value !== home.value),
    secondName,
    scanningShown,
    busyLine,
    open: (row: UsbRow) => void load(row.path),
    goUp: () => void load(parentPath(path.value, ports.value)),
    retry: () => void load(path.value),
    importRow,
  };
}
