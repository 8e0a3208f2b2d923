/** Which side of the program a package is built into. */
export const PACKAGE_GROUPS = [
  { from: 'c++', name: 'C++ libraries' },
  { from: 'javascript', name: 'JavaScript packages' },
] as const;

export type PackageFrom = (typeof PACKAGE_GROUPS)[number]['from'];

export interface OpenSourcePackage {
  name: string;
  version: string;
  licence: string;
  from: PackageFrom;
  /** The licence's words, when the package carries them. */
  text: string | null;
}

const froms: readonly string[] = PACKAGE_GROUPS.map(({ from }) => from);

/**
 * The packages of "open-source.json", each with its licence text; null when the file lacks either
 * list. Packages without a name, a version or a known side are left out.
 */
export function readOpenSource(json: unknown): OpenSourcePackage[] | null {
  if (typeof json !== 'object' || json === null) return null;
  const { packages, texts } = json as Record<string, unknown>;
  if (!Array.isArray(packages) || !Array.isArray(texts)) return null;
  const words = texts.map((text: unknown) => (typeof text === 'string' ? text : ''));
  return packages.flatMap((entry: unknown) => {
    if (typeof entry !== 'object' || entry === null) return [];
    const { name, version, licence, from, text } = entry as Record<string, unknown>;
    if (typeof name !== 'string' || typeof version !== 'string') return [];
    if (typeof from !== 'string' || !froms.includes(from)) return [];
    const licenceText = typeof text === 'number' ? words[text] : undefined;
    return [
      {
        name,
        version,
        licence: typeof licence === 'string' ? licence : 'Unknown',
        from: from as PackageFrom,
        text: licenceText ? licenceText : null,
      },
    ];
  });
}

const LINES_A_PIECE = 200;

/**
 * A licence text in pieces of at most 200 lines, without the line break between two pieces. Some
 * texts run to tens of thousands of lines, and the page lays out only the pieces in sight.
 */
export function textPieces(text: string): string[] {
  const lines = text.split('\n');
  const pieces: string[] = [];
  for (let at = 0; at < lines.length; at += LINES_A_PIECE) {
    pieces.push(lines.slice(at, at + LINES_A_PIECE).join('\n'));
  }
  return pieces;
}
