import { cubicBezier } from 'motion-v';

/**
 * The field behind the record: 26 rings, two accent arcs, a glow, and the page colour that opens
 * up on the connection screen at the end. It is one drawing, made afresh each frame from the time,
 * so that the window has one layer to show instead of several turning ones.
 */

/** The rings sit in a square of 2000 units, drawn at 260 % of the window's larger side. */
const FIELD_UNITS = 2000;
const FIELD_OF_LARGER_SIDE = 2.6;
const RING_COUNT = 26;
const ringRadius = (index: number) => 96 + 24 * index;
const RING_WIDTH = 1.2;

const glide = cubicBezier(0.22, 0.7, 0.15, 1);
const holeEasing = cubicBezier(0.5, 0, 0.3, 1);
const easeOut = cubicBezier(0, 0, 0.58, 1);
const easeInOut = cubicBezier(0.42, 0, 0.58, 1);

export interface FieldRing {
  radius: number;
  /** Every third ring, from the second on, is dashed and turns. */
  dashed: boolean;
  opacity: number;
  /** Where a solid ring starts drawing, clockwise from the top. */
  turnDeg: number;
  delayMs: number;
  durationMs: number;
}

export const fieldRings: FieldRing[] = Array.from({ length: RING_COUNT }, (_, index) => {
  const dashed = index % 3 === 1;
  return {
    radius: ringRadius(index),
    dashed,
    opacity: dashed ? 0.14 : index % 2 === 0 ? 0.07 : 0.12,
    turnDeg: dashed ? 0 : 47 * index,
    delayMs: (dashed ? 400 : 150) + 50 * index,
    durationMs: dashed ? 900 : 1300,
  };
});
const DASHED_TURN_MS = 40_000;

// Each a quarter of its ring; angles clockwise from the right, so −90° is the top.
const accentArcs = [
  { radius: ringRadius(10), fromDeg: -90, width: 4, opacity: 0.5, delayMs: 1000 },
  { radius: ringRadius(19), fromDeg: 90, width: 2.5, opacity: 0.22, delayMs: 1300 },
];
const ARC_DRAW_MS = 1200;
const ARC_TURN_MS = 14_000;

const GLOW = {
  /** Across, of the larger side; it fades to nothing at 55 % of its radius. */
  size: 1.4,
  reach: 0.55,
  strength: 0.22,
  bloomMs: 2200,
  fromScale: 0.4,
  breathMs: 3000,
  breathOpacity: 0.75,
  breathScale: 1.06,
  fadeMs: 880,
};

const RING_CLEAR = { ms: 600, staggerMs: 400, grow: 1.08 };
const ARCS_AFTER_MS = 150;
const HOLE = { ms: 1100, from: -0.2, to: 1.6, edge: 0.18, backdropHeld: 0.6 };

/** What the landing has asked of the field, at times of the opening's clock. */
export interface FieldEffects {
  /** Whatever was still drawing in stands drawn: the user asked to get on with it. */
  whole?: boolean;
  clear?: { atMs: number; eraseMs: number };
  hole?: { atMs: number };
}

/** When the effects asked for are over. */
export function effectsEndMs({ clear, hole }: FieldEffects): number {
  const cleared = clear
    ? clear.atMs + Math.max(clear.eraseMs + ARCS_AFTER_MS, RING_CLEAR.staggerMs + RING_CLEAR.ms)
    : 0;
  return Math.max(cleared, hole ? hole.atMs + HOLE.ms : 0);
}

export interface FieldFrame {
  /** Radii in field units; angles in radians, clockwise from the right. */
  rings: { radius: number; alpha: number; from: number; sweep: number; dash: number[] }[];
  arcs: { radius: number; width: number; alpha: number; from: number; sweep: number }[];
  glow: { alpha: number; scale: number };
  /** The page colour over everything behind: its opacity, and the hole's radius in sides. */
  backdrop: { alpha: number; hole: number | null };
}

const progress = (now: number, start: number, duration: number) =>
  Math.min(1, Math.max(0, (now - start) / duration));
const radians = (deg: number) => (deg * Math.PI) / 180;
const TURN = 2 * Math.PI;

/** The field at `now` ms of the opening; with less motion, as it stands once drawn. */
export function fieldFrame(now: number, effects: FieldEffects, reduced: boolean): FieldFrame {
  const at = reduced || effects.whole ? Infinity : now;
  const { clear, hole } = effects;
  const cleared = (startMs: number, ms: number) =>
    clear ? easeOut(progress(now, clear.atMs + startMs, ms)) : 0;

  const rings = fieldRings.map((ring, i) => {
    const drawn = glide(progress(at, ring.delayMs, ring.durationMs));
    const gone = cleared((RING_CLEAR.staggerMs * i) / RING_COUNT, RING_CLEAR.ms);
    const radius = ring.radius * (1 + (RING_CLEAR.grow - 1) * gone);
    const alpha = ring.opacity * (ring.dashed ? drawn : 1) * (1 - gone);
    if (ring.dashed) {
      const turn = reduced ? 0 : (TURN * now) / DASHED_TURN_MS;
      return { radius, alpha, from: turn, sweep: TURN, dash: [0.9 * radius, 0.35 * radius] };
    }
    return { radius, alpha, from: radians(ring.turnDeg), sweep: TURN * drawn, dash: [] };
  });

  const arcTurn = reduced ? 0 : (TURN * now) / ARC_TURN_MS;
  const eraseMs = clear?.eraseMs ?? 0;
  // The arcs' group fades over their erasing and a little more, in its last 30 %.
  const groupFade = clear
    ? progress(now, clear.atMs + 0.7 * (eraseMs + ARCS_AFTER_MS), 0.3 * (eraseMs + ARCS_AFTER_MS))
    : 0;
  const arcs = accentArcs.map((arc, n) => {
    const drawn = glide(progress(at, arc.delayMs, ARC_DRAW_MS));
    const erased = clear ? easeInOut(progress(now, clear.atMs + n * ARCS_AFTER_MS, eraseMs)) : 0;
    const quarter = Math.PI / 2;
    return {
      radius: arc.radius,
      width: arc.width,
      alpha: arc.opacity * (1 - groupFade),
      from: radians(arc.fromDeg) + arcTurn + quarter * erased,
      sweep: Math.max(0, quarter * (drawn - erased)),
    };
  });

  const bloom = easeOut(progress(now, 0, GLOW.bloomMs));
  const breath = (1 - Math.cos((TURN * Math.max(0, now - GLOW.bloomMs)) / GLOW.breathMs)) / 2;
  const glowFade = hole ? progress(now, hole.atMs, GLOW.fadeMs) : 0;
  const glow = reduced
    ? { alpha: 0, scale: 1 }
    : {
        alpha: bloom * (1 - (1 - GLOW.breathOpacity) * breath) * (1 - glowFade),
        scale:
          (GLOW.fromScale + (1 - GLOW.fromScale) * bloom) * (1 + (GLOW.breathScale - 1) * breath),
      };

  const opened = hole ? progress(now, hole.atMs, HOLE.ms) : 0;
  const backdrop = {
    alpha: 1 - progress(opened, HOLE.backdropHeld, 1 - HOLE.backdropHeld),
    hole: hole ? HOLE.from + (HOLE.to - HOLE.from) * holeEasing(opened) : null,
  };
  return { rings, arcs, glow, backdrop };
}

export interface FieldColours {
  page: string;
  ink: string;
  accent: string;
}

/** "13 14 17" and an opacity as a colour that a canvas takes. */
const tint = (triplet: string, alpha: number) => `rgb(${triplet} / ${alpha})`;

/**
 * Draws a frame centred on (x, y) of a canvas of the window's size, in CSS pixels, for a window
 * whose larger side is `side`. Colours are the theme's triplets.
 */
export function drawField(
  context: CanvasRenderingContext2D,
  frame: FieldFrame,
  {
    x,
    y,
    width,
    height,
    side,
  }: { x: number; y: number; width: number; height: number; side: number },
  colours: FieldColours,
): void {
  const unit = (FIELD_OF_LARGER_SIDE * side) / FIELD_UNITS;
  context.clearRect(0, 0, width, height);

  const { alpha, hole } = frame.backdrop;
  if (alpha > 0) {
    context.globalAlpha = alpha;
    context.fillStyle =
      hole === null
        ? tint(colours.page, 1)
        : holeFill(context, x, y, hole * side, HOLE.edge * side, colours.page);
    context.fillRect(0, 0, width, height);
  }

  if (frame.glow.alpha > 0) {
    const radius = ((GLOW.size * GLOW.reach) / 2) * side * frame.glow.scale;
    const glow = context.createRadialGradient(x, y, 0, x, y, radius);
    glow.addColorStop(0, tint(colours.accent, GLOW.strength));
    glow.addColorStop(1, tint(colours.accent, 0));
    context.globalAlpha = frame.glow.alpha;
    context.fillStyle = glow;
    context.fillRect(x - radius, y - radius, 2 * radius, 2 * radius);
  }

  context.lineWidth = RING_WIDTH * unit;
  context.lineCap = 'butt';
  for (const ring of frame.rings) {
    if (ring.alpha <= 0 || ring.sweep <= 0) continue;
    context.globalAlpha = ring.alpha;
    context.strokeStyle = tint(colours.ink, 1);
    context.setLineDash(ring.dash.map((length) => length * unit));
    context.beginPath();
    context.arc(x, y, ring.radius * unit, ring.from, ring.from + ring.sweep);
    context.stroke();
  }
  context.setLineDash([]);

  context.lineCap = 'round';
  for (const arc of frame.arcs) {
    if (arc.alpha <= 0 || arc.sweep <= 0) continue;
    context.globalAlpha = arc.alpha;
    context.strokeStyle = tint(colours.accent, 1);
    context.lineWidth = arc.width * unit;
    context.beginPath();
    context.arc(x, y, arc.radius * unit, arc.from, arc.from + arc.sweep);
    context.stroke();
  }
  context.globalAlpha = 1;
}

/** The page colour with a hole of `radius` px, soft over `edge` px, which may not be open yet. */
function holeFill(
  context: CanvasRenderingContext2D,
  x: number,
  y: number,
  radius: number,
  edge: number,
  page: string,
): CanvasGradient | string {
  const outer = radius + edge;
  if (outer <= 0) return tint(page, 1);
  const fill = context.createRadialGradient(x, y, 0, x, y, outer);
  if (radius > 0) {
    fill.addColorStop(0, tint(page, 0));
    fill.addColorStop(radius / outer, tint(page, 0));
  } else {
    // Not open yet in the middle: only a part of the soft edge lies this side of the centre.
    fill.addColorStop(0, tint(page, -radius / edge));
  }
  fill.addColorStop(1, tint(page, 1));
  return fill;
}
