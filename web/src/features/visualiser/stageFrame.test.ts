import { describe, expect, it, vi } from 'vitest';
import { baseHueOf, drawStageFrame } from './stageFrame';
import { recordingContext } from './testCanvas';
import { visualiserStyles, type VisualiserStyle } from './visualiserStyles';

function canvasOf(
  clientWidth: number,
  clientHeight: number,
  context: CanvasRenderingContext2D | null,
  scratch: CanvasRenderingContext2D | null = recordingContext().context,
) {
  const sizes: [string, number][] = [];
  let width = 300;
  let height = 150;
  const canvas = {
    clientWidth,
    clientHeight,
    ownerDocument: { createElement: () => ({ width: 0, height: 0, getContext: () => scratch }) },
    get width() {
      return width;
    },
    set width(value: number) {
      sizes.push(['width', value]);
      width = value;
    },
    get height() {
      return height;
    },
    set height(value: number) {
      sizes.push(['height', value]);
      height = value;
    },
    getContext: () => context,
  };
  return { canvas: canvas as unknown as HTMLCanvasElement, sizes };
}

const levels = Array<number>(40).fill(0.4);

function frame(canvas: HTMLCanvasElement, style: VisualiserStyle, now = 0, devicePixelRatio = 2) {
  drawStageFrame({ canvas, style, levels, now, baseHue: 200, devicePixelRatio });
}

describe('a frame of the full-window visualiser', () => {
  it('carries the last frame on, faded, turned and grown, darkens it, then paints', () => {
    const recording = recordingContext();
    const scratch = recordingContext();
    const { canvas } = canvasOf(800, 600, recording.context, scratch.context);
    const paint = vi.fn();
    const style = {
      ...visualiserStyles[3],
      id: 'test',
      name: 'Test',
      trail: { zoom: 0.03, turn: 0.006, keep: 0.94 },
      paint,
    };
    frame(canvas, style, 8600);

    // The last frame goes by way of a second canvas, and comes back onto the cleared one faded.
    expect(scratch.named('drawImage')[0]?.args[0]).toBe(canvas);
    const names = recording.calls.map((call) => call.name);
    expect(names.indexOf('clearRect')).toBeLessThan(names.indexOf('drawImage'));
    expect(recording.named('clearRect')[0]?.args).toEqual([0, 0, 1000, 750]);
    const back = recording.named('drawImage');
    expect(back.length).toBeGreaterThan(1);
    for (const copy of back) {
      expect(copy.state).toMatchObject({
        globalCompositeOperation: 'source-over',
        globalAlpha: 0.94,
      });
    }

    const [darken] = recording.named('fillRect');
    expect(darken?.args).toEqual([0, 0, 1000, 750]);
    expect(darken?.state).toMatchObject({
      fillStyle: 'rgba(0, 0, 0, 0.07)',
      globalCompositeOperation: 'source-over',
      globalAlpha: 1,
    });

    expect(paint).toHaveBeenCalledWith(
      expect.objectContaining({
        width: 1000,
        height: 750,
        scale: 1.25,
        seconds: 8.6,
        loudness: expect.closeTo(0.4),
      }),
    );
    expect(paint.mock.calls[0]?.[0].hue).toBeCloseTo(200 + 40 * Math.sin(2));
  });

  it("ends each style's glow with its frame", () => {
    const recording = recordingContext();
    const { canvas } = canvasOf(800, 600, recording.context);
    for (const style of visualiserStyles) {
      frame(canvas, style);
      expect(recording.state()).toMatchObject({
        shadowBlur: 0,
        globalAlpha: 1,
        globalCompositeOperation: 'source-over',
      });
    }
  });

  it('sizes the canvas at most 1.25 device pixels a pixel, and only when its box changed', () => {
    const recording = recordingContext();
    const { canvas, sizes } = canvasOf(801, 601, recording.context);
    frame(canvas, visualiserStyles[0] as VisualiserStyle, 0, 3);
    frame(canvas, visualiserStyles[0] as VisualiserStyle, 16, 3);
    expect(sizes).toEqual([
      ['width', 1001],
      ['height', 751],
    ]);
    const { canvas: plain } = canvasOf(800, 600, recordingContext().context);
    frame(plain, visualiserStyles[0] as VisualiserStyle, 0, 1);
    expect([plain.width, plain.height]).toEqual([800, 600]);
  });

  it('skips the frame of an empty box or a missing drawing surface', () => {
    const recording = recordingContext();
    frame(canvasOf(0, 600, recording.context).canvas, visualiserStyles[0] as VisualiserStyle);
    expect(recording.calls).toEqual([]);
    expect(() =>
      frame(canvasOf(800, 600, null).canvas, visualiserStyles[0] as VisualiserStyle),
    ).not.toThrow();
    const noScratch = canvasOf(800, 600, recording.context, null).canvas;
    frame(noScratch, visualiserStyles[0] as VisualiserStyle);
    expect(recording.calls).toEqual([]);
  });

  it("takes its hue from the cover's tint, else a warm one", () => {
    expect(baseHueOf('hsl(212 60% 60%)')).toBe(212);
    expect(baseHueOf(null)).toBe(36);
  });
});
