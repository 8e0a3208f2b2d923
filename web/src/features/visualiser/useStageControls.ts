import { useEventListener } from '@vueuse/core';
import { onScopeDispose, ref, watch } from 'vue';
import type { Prefs } from '@/store/prefs';
import { stepStyle, styleIndexOf, visualiserStyles } from './visualiserStyles';

const CAPTION_MS = 2500;
const POINTER_MS = 3000;
// A hand resting on the mouse moves it a little; only more than this wakes an idle screen.
const IDLE_POINTER_REACH = 6;
// The pointer's travel on the screen past which a press and its click were a move of the window.
const DRAG_REACH = 4;
const SHORTEST_CYCLE_SECONDS = 5;
const DEFAULT_CYCLE_SECONDS = 30;

export interface StageControlsOptions {
  idle: boolean;
  prefs: () => Prefs;
  press(key: 'play'): void;
  close(): void;
}

/** Seconds between two styles of the auto-change; a stored value that is no number gives 30. */
function cycleSeconds(stored: unknown): number {
  return typeof stored === 'number' && Number.isFinite(stored)
    ? Math.max(SHORTEST_CYCLE_SECONDS, stored)
    : DEFAULT_CYCLE_SECONDS;
}

/**
 * The full-window visualiser's keys, pointer and timers: which style shows, whether its caption
 * and the pointer show, and when it closes. An idle screen closes on any input at all.
 */
export function useStageControls({ idle, prefs, press, close }: StageControlsOptions) {
  const index = ref(styleIndexOf(prefs().stage));
  const captionShown = ref(false);
  const pointerHidden = ref(false);
  let captionTimer: ReturnType<typeof setTimeout> | undefined;
  let pointerTimer: ReturnType<typeof setTimeout> | undefined;
  let firstPointer: { x: number; y: number } | null = null;
  let dragFrom: { x: number; y: number } | null = null;
  let closed = false;

  function showCaption() {
    captionShown.value = true;
    clearTimeout(captionTimer);
    captionTimer = setTimeout(() => (captionShown.value = false), CAPTION_MS);
  }

  function showPointer() {
    pointerHidden.value = false;
    clearTimeout(pointerTimer);
    pointerTimer = setTimeout(() => (pointerHidden.value = true), POINTER_MS);
  }

  function end() {
    if (closed) return;
    closed = true;
    close();
  }

  function step(by: 1 | -1) {
    index.value = stepStyle(index.value, by);
    prefs().stage = visualiserStyles[index.value]?.id ?? prefs().stage;
    showCaption();
  }

  function key(event: KeyboardEvent) {
    if (closed) return;
    // The page behind it is covered, so the keyboard's focus stays on the visualiser.
    if (!idle && event.key === 'Tab') {
      event.preventDefault();
      return;
    }
    const act = idle ? end : keyAction(event);
    if (!act) return;
    event.preventDefault();
    // Caught before the page's own keys, which must not act behind the visualiser.
    event.stopImmediatePropagation();
    act();
  }

  function keyAction(event: KeyboardEvent): (() => void) | null {
    if (event.code === 'Space') return () => press('play');
    switch (event.key) {
      case 'Escape':
      case 'v':
      case 'V':
        return end;
      case 'ArrowRight':
        return () => step(1);
      case 'ArrowLeft':
        return () => step(-1);
      default:
        return null;
    }
  }

  function pointerMove(event: PointerEvent) {
    if (closed) return;
    showPointer();
    showCaption();
    if (!idle) return;
    const at = { x: event.clientX, y: event.clientY };
    firstPointer ??= at;
    if (Math.hypot(at.x - firstPointer.x, at.y - firstPointer.y) > IDLE_POINTER_REACH) end();
  }

  /** An idle screen goes at the press itself, and the press reaches nothing below it. */
  function pointerDown(event: PointerEvent) {
    if (!idle || closed) return;
    event.preventDefault();
    event.stopPropagation();
    end();
  }

  function wheel() {
    if (idle) end();
  }

  /** The window is moved from the strip along the top; the click that ends the move is no close. */
  function dragStart(event: MouseEvent) {
    dragFrom = { x: event.screenX, y: event.screenY };
  }

  function click(event: MouseEvent) {
    const from = dragFrom;
    dragFrom = null;
    if (from && Math.hypot(event.screenX - from.x, event.screenY - from.y) > DRAG_REACH) return;
    end();
  }

  useEventListener(window, 'keydown', key, { capture: true });

  watch(
    () => [prefs().stageCycle, prefs().stageCycleSeconds] as const,
    ([cycle, seconds], _before, onCleanup) => {
      if (!cycle) return;
      const timer = setInterval(
        () => {
          index.value = stepStyle(index.value, 1);
        },
        cycleSeconds(seconds) * 1000,
      );
      onCleanup(() => clearInterval(timer));
    },
    { immediate: true },
  );

  showCaption();
  showPointer();
  onScopeDispose(() => {
    clearTimeout(captionTimer);
    clearTimeout(pointerTimer);
  });

  return {
    index,
    captionShown,
    pointerHidden,
    pointerMove,
    pointerDown,
    wheel,
    dragStart,
    click,
  };
}
