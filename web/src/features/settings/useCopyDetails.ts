import { onScopeDispose, ref } from 'vue';
import { appVersion } from '@/buildSettings';
import type { Helix } from '@/store/useHelix';
import { copyText } from './copyText';
import { buildDeviceReport } from './deviceReport';

const COPIED_MS = 2000;

/** "Copy device details": the report of the unit and the program, on the clipboard. */
export function useCopyDetails(
  { status, logTail, hello, unitInfo, unitLog, say }: Helix,
  copy: (text: Promise<string>) => Promise<void> = copyText,
) {
  const copied = ref(false);
  let shown: ReturnType<typeof setTimeout> | undefined;

  async function report(): Promise<string> {
    const [log, reply, info, unitLines] = await Promise.all([
      logTail(),
      hello(),
      unitInfo(),
      unitLog(),
    ]);
    return buildDeviceReport(status.value, appVersion, log, reply, info, unitLines);
  }

  async function copyDetails() {
    try {
      await copy(report());
    } catch {
      say('The device details could not be copied.');
      return;
    }
    copied.value = true;
    clearTimeout(shown);
    shown = setTimeout(() => (copied.value = false), COPIED_MS);
  }

  onScopeDispose(() => clearTimeout(shown));
  return { copied, copyDetails };
}
