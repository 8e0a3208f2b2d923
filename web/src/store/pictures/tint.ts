const SAMPLE_SIZE = 12;
const LEAST_SATURATION = 45;

/** The tint of an average colour (each 0 to 255): its hue, at least somewhat saturated. */
export function tintOf(red: number, green: number, blue: number): string {
  const high = Math.max(red, green, blue);
  const spread = high - Math.min(red, green, blue);
  let hue = 0;
  if (spread > 0) {
    if (high === red) hue = ((green - blue) / spread) % 6;
    else if (high === green) hue = (blue - red) / spread + 2;
    else hue = (red - green) / spread + 4;
    hue = (hue * 60 + 360) % 360;
  }
  const saturation = Math.max((spread / 255) * 100, LEAST_SATURATION);
  return `hsl(${Math.round(hue)} ${Math.round(saturation)}% 60%)`;
}

/** The tint of a picture, from the average of its colours; null when it cannot be decoded. */
export async function pictureTint(address: string): Promise<string | null> {
  const image = new Image();
  image.src = address;
  try {
    await image.decode();
  } catch {
    return null;
  }
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = SAMPLE_SIZE;
  const context = canvas.getContext('2d');
  if (!context) return null;
  context.drawImage(image, 0, 0, SAMPLE_SIZE, SAMPLE_SIZE);
  const pixels = context.getImageData(0, 0, SAMPLE_SIZE, SAMPLE_SIZE).data;
  let [red, green, blue] = [0, 0, 0];
  for (let i = 0; i < pixels.length; i += 4) {
    red += pixels[i] ?? 0;
    green += pixels[i + 1] ?? 0;
    blue += pixels[i + 2] ?? 0;
  }
  const count = pixels.length / 4;
  return tintOf(red / count, green / count, blue / count);
}
