import { computed, ref, watch } from 'vue';
import type { FileEntry } from '@/bridge/records';
import { joinCardPath, withoutExtension } from '@/store/card/cardPaths';
import { useHelix } from '@/store/useHelix';
import { isPlayableEntry, visibleEntries } from './cardEntries';

export interface CardRow {
  entry: FileEntry;
  /** Where on the card the entry is. */
  path: string;
  /** A file is named without its extension. */
  label: string;
  folder: boolean;
  playable: boolean;
}

/** The rows of a folder's listing that the filter keeps, in the order shown. */
function cardRows(files: readonly FileEntry[], folder: string, filter: string): CardRow[] {
  return visibleEntries(files, filter).map((entry) => {
    const isFolder = entry.kind === 'folder';
    return {
      entry,
      path: joinCardPath(folder, entry.name),
      label: isFolder ? entry.name : withoutExtension(entry.name),
      folder: isFolder,
      playable: isPlayableEntry(entry),
    };
  });
}

/** What the card view shows of the store's listing: its rows, or why there are none. */
export function useCardListing(filter: () => string) {
  const { path, files, filesLoading, filesFailed } = useHelix();
  // The store replaces the listing only with that of the folder being shown, so the folder of a
  // listing is the one shown when it comes. Until the next one comes, the last folder's rows
  // stand for nothing here: their names would be joined to the wrong folder.
  const listedFolder = ref(path.value);
  watch(files, () => (listedFolder.value = path.value), { flush: 'sync' });

  const rows = computed(() =>
    listedFolder.value === path.value ? cardRows(files.value, listedFolder.value, filter()) : [],
  );
  const waiting = computed(() => filesLoading.value && rows.value.length === 0);
  const failed = computed(
    () => filesFailed.value && !filesLoading.value && listedFolder.value === path.value,
  );
  // Nothing is said of a folder whose listing has not come (while the unit is out of reach, say).
  const note = computed(() => {
    if (
      filesLoading.value ||
      failed.value ||
      rows.value.length > 0 ||
      listedFolder.value !== path.value
    ) {
      return null;
    }
    const typed = filter();
    return typed.trim() === '' ? 'This folder is empty.' : `Nothing here matches “${typed}”.`;
  });

  return { rows, waiting, failed, note, listedFolder };
}
