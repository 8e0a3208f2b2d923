/** How far an element is turned, from its computed transform, in degrees from 0 to 360. */
export function turnOf(transform: string): number {
  const [a = 1, b = 0] = /matrix\(([^)]+)\)/.exec(transform)?.[1]?.split(',').map(Number) ?? [];
  const degrees = (Math.atan2(b, a) * 180) / Math.PI;
  return degrees < 0 ? degrees + 360 : degrees;
}

/** The nearer of the two ways back to rest, so that a disc that stops never turns a long way. */
export const restingTurn = (turn: number): number => (turn < 180 ? 0 : 360);
