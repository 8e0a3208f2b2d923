const SVG_SNIFF_BYTES = 256;

/** The type of a picture, told from its first bytes, since units and the web name it loosely. */
export function pictureType(bytes: Uint8Array): string {
  const text = (from: number, to: number) => String.fromCharCode(...bytes.subarray(from, to));
  if (bytes[0] === 0x89 && bytes[1] === 0x50) return 'image/png';
  if (text(0, 3) === 'GIF') return 'image/gif';
  if (text(0, 2) === 'RI' && text(8, 10) === 'WE') return 'image/webp';
  const start = new TextDecoder().decode(bytes.subarray(0, SVG_SNIFF_BYTES));
  if (start.trimStart().startsWith('<')) return 'image/svg+xml';
  return 'image/jpeg';
}

/** Raw bytes of a picture as something the page can show. */
export function pictureOf(buffer: ArrayBuffer): Blob {
  return new Blob([buffer], { type: pictureType(new Uint8Array(buffer)) });
}
