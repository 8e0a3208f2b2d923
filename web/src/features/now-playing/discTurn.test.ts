import { describe, expect, it } from 'vitest';
import { restingTurn, turnOf } from './discTurn';

describe('the disc at rest', () => {
  it.each([
    ['none', 0, 0],
    ['matrix(0, 1, -1, 0, 0, 0)', 90, 0],
    ['matrix(-1, 0, 0, -1, 0, 0)', 180, 360],
    ['matrix(0, -1, 1, 0, 0, 0)', 270, 360],
  ])('turned by %s stands at %s° and rests at %s°', (transform, turn, rest) => {
    expect(turnOf(transform)).toBeCloseTo(turn);
    expect(restingTurn(turnOf(transform))).toBe(rest);
  });
});
