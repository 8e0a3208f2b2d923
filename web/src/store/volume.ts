import { computed, ref } from 'vue';

const SEND_EVERY_MS = 120;
// A status read before the unit took the new volume would pull the slider back.
const HOLD_MS = 2000;

/**
 * The volume as the page shows it: what the user is setting while they set it, else the unit's.
 * A drag sends at most one command every 120 ms, and the last carries the latest value.
 */
export function createVolume(
  unitVolume: () => number | null | undefined,
  send: (value: number) => void,
) {
  const local = ref<number | null>(null);
  let sendTimer: ReturnType<typeof setTimeout> | undefined;
  let holdTimer: ReturnType<typeof setTimeout> | undefined;

  function setVolume(value: number) {
    if (!Number.isFinite(value)) return;
    local.value = Math.min(100, Math.max(1, Math.round(value)));
    sendTimer ??= setTimeout(() => {
      sendTimer = undefined;
      if (local.value !== null) send(local.value);
    }, SEND_EVERY_MS);
    clearTimeout(holdTimer);
    holdTimer = setTimeout(() => (local.value = null), HOLD_MS);
  }

  return { volume: computed(() => local.value ?? unitVolume() ?? 0), setVolume };
}
