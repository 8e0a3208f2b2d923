import type { OpeningClock } from './openingClock';
import {
  drawField,
  effectsEndMs,
  fieldFrame,
  type FieldColours,
  type FieldEffects,
} from './openingField';

export interface FieldPlace {
  /** The field's centre, where the record is, in CSS pixels of the window. */
  x: number;
  y: number;
  width: number;
  height: number;
}

function themeColours(): FieldColours {
  const style = getComputedStyle(document.documentElement);
  const triplet = (name: string) => style.getPropertyValue(name).trim();
  return { page: triplet('--bg-rgb'), ink: triplet('--ink-rgb'), accent: triplet('--accent-rgb') };
}

/**
 * Draws the field on a canvas of the window's size at every frame while the page shows; with less
 * motion only when asked. The landing steers it through `clear` and `openHole`.
 */
export function createFieldCanvas(
  canvas: HTMLCanvasElement,
  clock: OpeningClock,
  place: () => FieldPlace,
  reduced: boolean,
) {
  const effects: FieldEffects = {};
  let frame = 0;

  function paint() {
    const context = canvas.getContext('2d');
    if (!context) return;
    const { x, y, width, height } = place();
    const scale = window.devicePixelRatio || 1;
    const across = Math.round(width * scale);
    const down = Math.round(height * scale);
    if (canvas.width !== across || canvas.height !== down) {
      canvas.width = across;
      canvas.height = down;
    }
    context.setTransform(scale, 0, 0, scale, 0, 0);
    const side = Math.max(width, height);
    const drawn = fieldFrame(clock.now(), effects, reduced);
    drawField(context, drawn, { x, y, width, height, side }, themeColours());
  }

  function everyFrame() {
    paint();
    frame = requestAnimationFrame(everyFrame);
  }

  return {
    start: () => (reduced ? paint() : everyFrame()),
    stop: () => cancelAnimationFrame(frame),
    paint,
    /** Shows at once all that was still drawing in. */
    drawWhole() {
      effects.whole = true;
    },
    /** The rings and the arcs clear away, starting `afterMs` from now. */
    clear(afterMs: number, eraseMs: number) {
      effects.clear = { atMs: clock.now() + afterMs, eraseMs };
    },
    /** The page colour opens up from the field's centre. */
    openHole() {
      effects.hole = { atMs: clock.now() };
    },
    /** Resolves once all that was asked of it is over. */
    settled: () => clock.wait(Math.max(0, effectsEndMs(effects) - clock.now())),
  };
}

export type FieldCanvas = ReturnType<typeof createFieldCanvas>;
