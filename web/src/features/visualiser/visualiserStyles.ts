import { paintAurora } from './styles/aurora';
import { paintBloom } from './styles/bloom';
import { paintConstellation } from './styles/constellation';
import { paintFlower } from './styles/flower';
import { paintKaleidoscope } from './styles/kaleidoscope';
import { paintLights } from './styles/lights';
import { paintOrbit } from './styles/orbit';
import type { Paint } from './styles/paint';
import { paintRibbons } from './styles/ribbons';
import { paintRipples } from './styles/ripples';
import { paintScope } from './styles/scope';
import { paintSpectrum } from './styles/spectrum';
import { paintSpiral } from './styles/spiral';
import { paintStarfield } from './styles/starfield';
import { paintSunburst } from './styles/sunburst';
import { paintTunnel } from './styles/tunnel';

/**
 * How the last frame is carried into the next: grown by `zoom` and turned by `turn` radians (both
 * more when it is loud), and kept at the opacity `keep`.
 */
export interface Trail {
  zoom: number;
  turn: number;
  keep: number;
}

export interface VisualiserStyle {
  id: string;
  name: string;
  trail: Trail;
  paint: Paint;
}

const style = (id: string, name: string, zoom: number, turn: number, keep: number, paint: Paint) =>
  ({ id, name, trail: { zoom, turn, keep }, paint }) satisfies VisualiserStyle;

const bloom = style('bloom', 'Bloom', 0.012, 0.004, 0.93, paintBloom);

/** The full-window visualiser's styles, in the order that the arrow keys go through them. */
export const visualiserStyles: readonly VisualiserStyle[] = [
  bloom,
  style('spectrum', 'Spectrum', 0.006, 0, 0.9, paintSpectrum),
  style('ribbons', 'Ribbons', 0.01, -0.0015, 0.92, paintRibbons),
  style('starfield', 'Starfield', 0.03, 0.006, 0.94, paintStarfield),
  style('kaleidoscope', 'Kaleidoscope', 0.009, 0.003, 0.93, paintKaleidoscope),
  style('aurora', 'Aurora', 0.004, 0, 0.95, paintAurora),
  style('spiral', 'Spiral', 0.004, 0.012, 0.92, paintSpiral),
  style('orbit', 'Orbit', 0.006, 0.002, 0.9, paintOrbit),
  style('lights', 'Lights', 0, 0, 0.55, paintLights),
  style('tunnel', 'Tunnel', 0.045, 0.012, 0.95, paintTunnel),
  style('scope', 'Scope', 0, 0, 0.72, paintScope),
  style('ripples', 'Ripples', 0.02, 0, 0.9, paintRipples),
  style('flower', 'Flower', 0.007, -0.004, 0.92, paintFlower),
  style('sunburst', 'Sunburst', 0.003, 0.002, 0.86, paintSunburst),
  style('constellation', 'Constellation', 0.002, 0, 0.8, paintConstellation),
];

/** The place of the style with this id; an id that no style has gives the first. */
export function styleIndexOf(id: string): number {
  return Math.max(
    0,
    visualiserStyles.findIndex((entry) => entry.id === id),
  );
}

/** The place `by` steps on from `index`, round the table either way. */
export function stepStyle(index: number, by: 1 | -1): number {
  const count = visualiserStyles.length;
  return (((index + by) % count) + count) % count;
}

export function styleAt(index: number): VisualiserStyle {
  return visualiserStyles[index] ?? bloom;
}
