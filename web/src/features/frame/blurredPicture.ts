/**
 * The picture behind the page is blurred so far that it holds nothing finer than a few dozen
 * pixels. Painting it blurred at an eighth of the window's size and letting the engine stretch it
 * looks the same as blurring it at full size, and spares the engine a window-sized filtered layer,
 * which held some 70 MB of the renderer's memory for as long as a cover showed.
 */
const SHRINK = 8;
const BLUR_PX = 64;
const SATURATION = 1.5;

export interface Size {
  width: number;
  height: number;
}

/** The canvas's own size for a box of this size in the page's pixels. */
export function shrunk(box: Size): Size {
  return {
    width: Math.max(1, Math.ceil(box.width / SHRINK)),
    height: Math.max(1, Math.ceil(box.height / SHRINK)),
  };
}

/**
 * Paints the picture over the whole canvas as `object-fit: cover` lays it, cropped and centred,
 * and blurred as much, once the canvas is stretched to its box, as the box would blur it.
 */
export function paintBlurred(
  context: CanvasRenderingContext2D,
  picture: CanvasImageSource,
  pictureSize: Size,
  canvas: Size,
): void {
  const scale = Math.max(canvas.width / pictureSize.width, canvas.height / pictureSize.height);
  const width = pictureSize.width * scale;
  const height = pictureSize.height * scale;
  context.clearRect(0, 0, canvas.width, canvas.height);
  context.filter = `blur(${BLUR_PX / SHRINK}px) saturate(${SATURATION * 100}%)`;
  context.drawImage(
    picture,
    (canvas.width - width) / 2,
    (canvas.height - height) / 2,
    width,
    height,
  );
  context.filter = 'none';
}
