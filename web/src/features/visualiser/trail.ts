import type { Trail } from './visualiserStyles';

// Where the web engine has no graphics card to draw with, its canvas turns a whole picture several
// times slower than it slides or scales one, and fades one through any blending but plain "over"
// as slowly. So the last frame is carried on without either: a turn is a sideways shear followed by
// an upright one, and each shear is a strip of plain scaled copies, bands of rows slid sideways,
// then bands of columns slid up or down, the second onto the cleared canvas at the trail's opacity.
// Within a band the slide is the one of its middle line, which puts no point more than a quarter
// of a pixel away from its exact place even at the fastest turn.
const BAND = 8;

/** One copy of a part of a picture: the part, and where it lands, as x, y, width and height. */
export interface Band {
  from: readonly [number, number, number, number];
  to: readonly [number, number, number, number];
}

/** How far the trail turns (radians) and how much it grows at this loudness. */
export function carryOf({ zoom, turn }: Trail, loudness: number) {
  const push = 1 + 2.5 * loudness;
  return { turn: turn * push, grow: 1 + zoom * push };
}

/**
 * The two passes that turn a picture of this size by `turn` and grow it by `grow`, both about its
 * middle. The first slides and widens rows, x' = a x + b y; the second slides and heightens
 * columns, y' = c x' + d y. Together they give the turn: a = g cos, b = −g sin, c = tan, d = g/cos.
 */
export function shearBands(width: number, height: number, turn: number, grow: number) {
  const [cos, sin] = [Math.cos(turn), Math.sin(turn)];
  const [a, b, c, d] = [grow * cos, -grow * sin, sin / cos, grow / cos];
  const [midX, midY] = [width / 2, height / 2];
  const rows: Band[] = [];
  for (let y = 0; y < height; y += BAND) {
    const tall = Math.min(BAND, height - y);
    const slide = b * (y + tall / 2 - midY);
    rows.push({ from: [0, y, width, tall], to: [midX - a * midX + slide, y, a * width, tall] });
  }
  const columns: Band[] = [];
  for (let x = 0; x < width; x += BAND) {
    const wide = Math.min(BAND, width - x);
    const slide = c * (x + wide / 2 - midX);
    columns.push({
      from: [x, 0, wide, height],
      to: [x, midY - d * midY + slide, wide, d * height],
    });
  }
  return { rows, columns };
}

// A second canvas of the stage's size holds the picture between the two passes.
const scratches = new WeakMap<HTMLCanvasElement, HTMLCanvasElement>();

function scratchFor(canvas: HTMLCanvasElement): CanvasRenderingContext2D | null {
  let scratch = scratches.get(canvas);
  if (!scratch) {
    scratch = canvas.ownerDocument.createElement('canvas');
    scratches.set(canvas, scratch);
  }
  if (scratch.width !== canvas.width) scratch.width = canvas.width;
  if (scratch.height !== canvas.height) scratch.height = canvas.height;
  return scratch.getContext('2d');
}

function copyBands(
  context: CanvasRenderingContext2D,
  picture: CanvasImageSource,
  bands: readonly Band[],
) {
  for (const { from, to } of bands) context.drawImage(picture, ...from, ...to);
}

/**
 * Carries the canvas's last frame into the next: turned and grown about the middle as the trail
 * says for this loudness, at the trail's opacity, and nothing outside it.
 */
export function carryTrail(
  canvas: HTMLCanvasElement,
  context: CanvasRenderingContext2D,
  trail: Trail,
  loudness: number,
): boolean {
  const scratch = scratchFor(canvas);
  if (!scratch) return false;
  const { width, height } = canvas;
  const { turn, grow } = carryOf(trail, loudness);
  const bands = turn === 0 ? null : shearBands(width, height, turn, grow);
  if (bands) {
    scratch.clearRect(0, 0, width, height);
    copyBands(scratch, canvas, bands.rows);
  } else {
    scratch.globalCompositeOperation = 'copy';
    scratch.drawImage(canvas, 0, 0);
    scratch.globalCompositeOperation = 'source-over';
  }

  context.save();
  context.clearRect(0, 0, width, height);
  context.globalAlpha = trail.keep;
  if (bands) {
    copyBands(context, scratch.canvas, bands.columns);
  } else {
    // Growing alone is one plain scaled copy, and no growth at all a plain one.
    context.translate(width / 2, height / 2);
    context.scale(grow, grow);
    context.drawImage(scratch.canvas, -width / 2, -height / 2);
  }
  context.restore();
  return true;
}
