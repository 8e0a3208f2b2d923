import { describe, expect, it } from 'vitest';
import { paintBlurred, shrunk } from './blurredPicture';

/** A context that notes where the picture went and with which filter. */
function drawingContext() {
  const drawn: { filter: string; at: number[] }[] = [];
  const context = {
    filter: 'none',
    clearRect: () => undefined,
    drawImage(_picture: unknown, ...at: number[]) {
      drawn.push({ filter: context.filter, at });
    },
  };
  return { context: context as unknown as CanvasRenderingContext2D, drawn };
}

describe('the blurred picture behind the page', () => {
  it('is painted at an eighth of its box, never empty', () => {
    expect(shrunk({ width: 980, height: 740 })).toEqual({ width: 123, height: 93 });
    expect(shrunk({ width: 3, height: 0 })).toEqual({ width: 1, height: 1 });
  });

  it.each([
    ['a wide picture loses its sides', { width: 200, height: 100 }, [-50, 0, 200, 100]],
    ['a tall picture loses its top and bottom', { width: 50, height: 100 }, [0, -50, 100, 200]],
    ['a square picture fills a square', { width: 32, height: 32 }, [0, 0, 100, 100]],
  ])('covers its canvas as the page would: %s', (_, picture, at) => {
    const { context, drawn } = drawingContext();
    paintBlurred(context, {} as CanvasImageSource, picture, { width: 100, height: 100 });
    expect(drawn).toEqual([{ filter: 'blur(8px) saturate(150%)', at }]);
    expect(context.filter).toBe('none');
  });
});
