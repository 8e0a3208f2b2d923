import { ref, type Ref } from 'vue';
import { view } from '../view';
import type { FileEntry, UnitStatus } from '@/bridge/records';
import type { Guard } from '../guard';
import { createLatest } from '../latest';
import { sdRoot } from './cardPaths';

/** The SD-card folder being shown, and its listing. */
export function createCardListing(
  status: Readonly<Ref<UnitStatus | null>>,
  online: Readonly<Ref<boolean>>,
  { vevidoz }: Guard,
) {
  const path = ref(sdRoot);
  const files = ref<FileEntry[]>([]);
  const filesLoading = ref(false);
  // The last listing failed: the empty `files` then says nothing of what the folder holds.
  const filesFailed = ref(false);
  const latest = createLatest();

  async function refreshFiles() {
    const current = latest.begin();
    if (status.value?.sdMounted !== true) {
      // A listing under way when the card came out must not leave the page waiting for it.
      files.value = [];
      filesLoading.value = false;
      filesFailed.value = false;
      return;
    }
    if (!online.value) {
      // The unit is out of reach: asking it would only fail, and say so. What it listed last
      // stays, and the folder is listed again once the unit is back.
      filesLoading.value = false;
      return;
    }
    filesLoading.value = true;
    filesFailed.value = false;
    const listing = await vevidoz((api) => api.files(path.value));
    if (!current()) return;
    files.value = listing ?? [];
    filesFailed.value = !listing;
    filesLoading.value = false;
  }

  /** Another unit: its card starts at the top, and nothing of the last one's stands. */
  function forget() {
    latest.cancel();
    path.value = sdRoot;
    files.value = [];
    filesLoading.value = false;
    filesFailed.value = false;
  }

  return {
    path,
    files: view(files),
    filesLoading: view(filesLoading),
    filesFailed: view(filesFailed),
    refreshFiles,
    forget,
  };
}
