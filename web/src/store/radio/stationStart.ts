import { ref, watch, type Ref } from 'vue';
import type { UnitStatus } from '@/bridge/records';
import type { NoticeTone } from '../notices';
import { view } from '../view';

const STARTING_MS = 40_000;
const RESUMING_MS = 12_000;
// The picture changes as the stream begins; the sound follows a little later.
const AFTER_PICTURE_MS = 5000;

/**
 * A Helix unit takes a while to start an internet station: `radioStarting` names the station asked
 * for until it can be heard. A B-series unit starts its stations at once.
 */
export function createStationStart(
  status: Readonly<Ref<UnitStatus | null>>,
  isHelix: Readonly<Ref<boolean>>,
  say: (text: string, tone?: NoticeTone) => void,
) {
  const radioStarting = ref<string | null>(null);
  /** The picture shown before the station was asked for; a new one means that it has begun. */
  let pictureBefore: { artWeb: string | null } | null = null;
  let timer: ReturnType<typeof setTimeout> | undefined;

  function endIn(ms: number) {
    clearTimeout(timer);
    timer = setTimeout(end, ms);
  }

  function end() {
    clearTimeout(timer);
    radioStarting.value = null;
  }

  function pictureTest() {
    const artWeb = status.value?.artWeb;
    if (radioStarting.value === null || !pictureBefore || !artWeb) return;
    if (artWeb === pictureBefore.artWeb) return;
    pictureBefore = null;
    endIn(AFTER_PICTURE_MS);
  }

  function start(name: string, resuming: boolean) {
    if (!isHelix.value) return;
    radioStarting.value = name;
    if (!resuming) pictureBefore = { artWeb: status.value?.artWeb ?? null };
    endIn(resuming ? RESUMING_MS : STARTING_MS);
    pictureTest();
    say(
      resuming
        ? `Starting ${name} again. It takes a few seconds before you hear it.`
        : `Starting ${name}. A station takes about 25 seconds to begin.`,
      'info',
    );
  }

  /** Installed once the bridge exists. */
  function follow(onRadio: Readonly<Ref<boolean>>) {
    watch(() => status.value?.artWeb, pictureTest);
    watch(onRadio, (now) => {
      if (!now) end();
    });
  }

  return { radioStarting: view(radioStarting), start, end, follow };
}

export type StationStart = ReturnType<typeof createStationStart>;
