import { computed, onScopeDispose, ref, watch, type Ref } from 'vue';
import type { UnitStatus } from '@/bridge/records';

// A unit that never says it is busy has finished, or never started, by then.
export const RESCAN_QUIET_MS = 15_000;

/** What the unit says it is doing in the background, or null while it is idle. */
export function activityOf(status: UnitStatus | null): string | null {
  const raw = status?.raw;
  if (!raw || typeof raw !== 'object' || Array.isArray(raw)) return null;
  const background = typeof raw.background === 'string' ? raw.background.trim() : '';
  return background === '' || background.toLowerCase() === 'idle' ? null : background;
}

/**
 * A rescan of a B-series unit's disk, followed through the unit's status until it ends. `start`
 * asks the unit (giving whether it took the request); `finished` runs once the rescan is over.
 */
export function useDiskRescan({
  activity,
  ripping,
  unitName,
  start,
  finished,
}: {
  activity: Readonly<Ref<string | null>>;
  ripping: Readonly<Ref<boolean>>;
  unitName: Readonly<Ref<string>>;
  start: () => Promise<boolean>;
  finished: () => void;
}) {
  const rescanning = ref(false);
  let seenBusy = false;
  let quiet: ReturnType<typeof setTimeout> | undefined;

  function finish() {
    clearTimeout(quiet);
    rescanning.value = false;
    finished();
  }

  async function rescan() {
    if (!(await start())) return;
    rescanning.value = true;
    seenBusy = false;
    clearTimeout(quiet);
    quiet = setTimeout(() => {
      if (!seenBusy) finish();
    }, RESCAN_QUIET_MS);
  }

  watch(activity, (now) => {
    if (!rescanning.value) return;
    if (now !== null) seenBusy = true;
    else if (seenBusy) finish();
  });
  onScopeDispose(() => clearTimeout(quiet));

  return {
    rescanning,
    disabled: computed(() => rescanning.value || ripping.value || activity.value !== null),
    line: computed(() => {
      if (rescanning.value) return activity.value ? `${activity.value}…` : 'Starting…';
      if (ripping.value) return 'Wait for the rip to finish to rescan.';
      if (activity.value) return `The ${unitName.value} is busy: ${activity.value}`;
      return 'For music copied onto its disk over the network.';
    }),
    rescan,
  };
}
