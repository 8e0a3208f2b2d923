import { effectScope, onScopeDispose, ref, watch } from 'vue';
import { useHelix, type Helix } from '@/store/useHelix';
import { displayFrames, type Frames } from './frames';
import { restingLevels, stepLevels } from './levels';
import {
  microphoneFailure,
  openMicrophone,
  type Microphone,
  type OpenMicrophone,
} from './microphone';

/** What the levels need of the page. */
export interface LevelSource {
  playing(): boolean;
  /** Whether the user lets the visualisers follow the microphone. */
  microphone(): boolean;
  turnMicrophoneOff(): void;
  say(text: string): void;
  openMicrophone?: OpenMicrophone;
  frames?: Frames;
}

export interface VisualiserLevels {
  /** The 40 levels; read them when they are used, since they change in place every frame. */
  readonly levels: readonly number[];
  /**
   * Counts the calling component as showing the levels while `shows` is true, until it is
   * unmounted. The levels move, and the microphone listens, only while some component shows them.
   */
  watching(shows: () => boolean): void;
}

/**
 * The levels that every visualiser shows, worked out once a frame for all of them together, and
 * not at all while none shows.
 */
export function createVisualiserLevels({
  playing,
  microphone: microphoneWanted,
  turnMicrophoneOff,
  say,
  openMicrophone: open = openMicrophone,
  frames = displayFrames,
}: LevelSource): VisualiserLevels {
  const levels = restingLevels();
  const consumers = ref(0);
  let loop: number | undefined;
  let microphone: Microphone | null = null;
  let opening = false;

  function frame(now: number) {
    stepLevels(levels, {
      seconds: now / 1000,
      bins: microphone?.read() ?? null,
      playing: playing(),
    });
    loop = frames.request(frame);
  }

  function stopLoop() {
    if (loop !== undefined) frames.cancel(loop);
    loop = undefined;
  }

  function startLoop() {
    if (loop === undefined && consumers.value > 0) loop = frames.request(frame);
  }

  const wanted = () => consumers.value > 0 && microphoneWanted();

  function release() {
    microphone?.release();
    microphone = null;
  }

  async function listen() {
    opening = true;
    try {
      const opened = await open();
      // Nothing may need it any more by the time it opens.
      if (wanted()) microphone = opened;
      else opened.release();
    } catch (failure) {
      turnMicrophoneOff();
      say(
        `The microphone could not be used (${microphoneFailure(failure)}). The visualiser is moving by itself.`,
      );
    } finally {
      opening = false;
    }
    startLoop();
  }

  function follow() {
    stopLoop();
    if (!wanted()) release();
    if (consumers.value === 0) return;
    if (wanted() && !microphone) {
      if (!opening) void listen();
      return;
    }
    startLoop();
  }

  // Page-wide, so that it outlives whichever component showed the levels first.
  effectScope(true).run(() => watch([consumers, microphoneWanted], follow));

  function watching(shows: () => boolean) {
    let counted = false;
    const count = (now: boolean) => {
      if (now !== counted) consumers.value += now ? 1 : -1;
      counted = now;
    };
    watch(shows, count, { immediate: true });
    onScopeDispose(() => count(false));
  }

  return { levels, watching };
}

const perStore = new WeakMap<Helix, VisualiserLevels>();

/** The page's one set of levels. */
export function useVisualiserLevels(): VisualiserLevels {
  const helix = useHelix();
  let shared = perStore.get(helix);
  if (!shared) {
    const { status, prefs, say } = helix;
    shared = createVisualiserLevels({
      playing: () => status.value?.playing === true,
      microphone: () => prefs.value.microphone,
      turnMicrophoneOff: () => {
        prefs.value.microphone = false;
      },
      say: (text) => say(text),
    });
    perStore.set(helix, shared);
  }
  return shared;
}
