import { computed, ref, shallowRef, watch } from 'vue';
import { useTicker } from '@/ui/useTicker';
import {
  type Clock,
  type ClockStatus,
  countsDown,
  DRIFT_TAKEN_S,
  localTime,
  SEEK_HOLD_MS,
  unitPosition,
} from './trackClock';

const TICK_MS = 250;
export const SLIDER_STEPS = 1000;

/**
 * The track's clock as the page shows it: it runs by itself between the unit's statuses, takes the
 * unit's position only when the two really differ, and after a seek holds its own for a while.
 */
export function useTrackClock(
  status: () => ClockStatus | null,
  /** Whether the unit took the seek. */
  seek: (fraction: number) => Promise<boolean>,
  now: () => number = () => performance.now(),
) {
  const clock = shallowRef<Clock | null>(null);
  /** The track that the clock is running for. */
  let clockTrack: string | null = null;
  let clockCountsDown = false;
  let holdUntil = 0;
  const tick = ref(now());
  const dragged = ref<number | null>(null);

  const track = computed(() => status()?.track ?? null);
  const position = computed(() => unitPosition(status()));
  const playing = computed(() => status()?.playing === true);
  const countdown = computed(() => countsDown(status()));
  const length = computed(() => status()?.length ?? 0);

  function restart(seconds: number) {
    const at = now();
    clock.value = { seconds, at, running: playing.value };
    clockTrack = track.value;
    clockCountsDown = countdown.value;
    tick.value = at;
  }

  watch(
    [track, position, playing, countdown],
    () => {
      const unit = position.value;
      if (unit === null) return;
      const at = now();
      const held = clock.value;
      const fresh = !held || clockTrack !== track.value || clockCountsDown !== countdown.value;
      const local = held ? localTime(held, at, clockCountsDown) : unit;
      const drifted = at >= holdUntil && Math.abs(local - unit) > DRIFT_TAKEN_S;
      restart(fresh || drifted ? unit : local);
    },
    { immediate: true },
  );

  useTicker(() => (tick.value = now()), TICK_MS, playing);

  const shown = computed(() => {
    if (dragged.value !== null) return dragged.value;
    const held = clock.value;
    const local = held ? localTime(held, Math.max(tick.value, held.at), countdown.value) : 0;
    return length.value ? Math.min(length.value, local) : local;
  });

  return {
    shown,
    length,
    countdown,
    /** The slider moves: the time follows it, and nothing is sent yet. */
    move(value: number) {
      dragged.value = (value / SLIDER_STEPS) * length.value;
    },
    /** The slider is let go: the unit is sent there, and its older positions are not believed. */
    async release(value: number) {
      restart((value / SLIDER_STEPS) * length.value);
      holdUntil = now() + SEEK_HOLD_MS;
      dragged.value = null;
      const sought = clockTrack;
      if (await seek(value / SLIDER_STEPS)) return;
      // Refused: the track is where the unit says, which a unit at rest would not say again.
      holdUntil = 0;
      if (position.value !== null && sought === track.value) restart(position.value);
    },
  };
}
