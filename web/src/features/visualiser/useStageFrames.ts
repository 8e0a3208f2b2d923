import { onScopeDispose, type Ref } from 'vue';
import { drawStageFrame } from './stageFrame';
import { displayFrames, type Frames } from './frames';
import type { VisualiserStyle } from './visualiserStyles';

export interface StageFramesOptions {
  canvas: Readonly<Ref<HTMLCanvasElement | null>>;
  style: () => VisualiserStyle;
  levels: readonly number[];
  baseHue: () => number;
  frames?: Frames;
}

/**
 * Paints the stage once a display frame for as long as the calling component lives. It reads
 * what it needs at each frame and draws straight onto the canvas, past the page's reactivity.
 */
export function useStageFrames({
  canvas,
  style,
  levels,
  baseHue,
  frames = displayFrames,
}: StageFramesOptions) {
  let handle = frames.request(frame);

  function frame(now: number) {
    if (canvas.value) {
      drawStageFrame({
        canvas: canvas.value,
        style: style(),
        levels,
        now,
        baseHue: baseHue(),
        devicePixelRatio: window.devicePixelRatio,
      });
    }
    handle = frames.request(frame);
  }

  onScopeDispose(() => frames.cancel(handle));
}
