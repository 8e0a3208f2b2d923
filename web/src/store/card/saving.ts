import { ref } from 'vue';
import { view } from '../view';
import type { Guard } from '../guard';
import type { NoticeTone } from '../notices';
import { isCoverFile, joinCardPath, withoutExtension } from './cardPaths';

export interface SavingProgress {
  /** Files saved so far. */
  done: number;
  total: number;
  /** The file being saved. */
  name: string;
}

interface CardFile {
  path: string;
  dest: string;
  name: string;
}

/** Saving files of the SD card to the computer, one after the other. */
export function createSaving(
  { vevidoz, succeeds }: Guard,
  say: (text: string, tone?: NoticeTone) => void,
) {
  const saving = ref<SavingProgress | null>(null);

  /** Saves the files in turn until one fails, and gives how many were saved. */
  async function run(files: CardFile[]): Promise<number> {
    let done = 0;
    for (const { path, dest, name } of files) {
      saving.value = { done, total: files.length, name };
      if (!(await succeeds((api) => api.download(path, dest)))) break;
      done += 1;
    }
    saving.value = null;
    return done;
  }

  async function saveFile(path: string, name: string) {
    const dest = await vevidoz((api) => api.chooseFile(name));
    if (!dest) return;
    if ((await run([{ path, dest, name }])) === 1) say(`Saved ${withoutExtension(name)}.`, 'info');
  }

  /** Saves the files of a folder, not its subfolders, into a folder of its name. */
  async function saveFolder(path: string, name: string) {
    const listing = await vevidoz((api) => api.files(path));
    // The failure's own notice says more than that the folder is empty.
    if (!listing) return;
    const names = listing
      .filter((entry) => entry.kind === 'file' && !isCoverFile(entry))
      .map((entry) => entry.name);
    if (names.length === 0) {
      say('That folder has nothing to save.', 'info');
      return;
    }
    const folder = await vevidoz((api) => api.chooseFolder());
    if (!folder) return;
    const files = names.map((file) => ({
      path: joinCardPath(path, file),
      dest: `${folder}/${name}/${file}`,
      name: file,
    }));
    const saved = await run(files);
    if (saved === 0) return;
    const total = files.length;
    say(
      saved === total
        ? `Saved ${name} (${total} ${total === 1 ? 'file' : 'files'}).`
        : `Saved ${saved} of ${total} from ${name}.`,
      'info',
    );
  }

  return { saving: view(saving), saveFile, saveFolder };
}
