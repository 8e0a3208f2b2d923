// Versions as releases are numbered: major.minor.patch and an optional pre-release, ordered as
// semantic versions are.
const VERSION = /^\d+\.\d+\.\d+(?:-[0-9A-Za-z]+(?:\.[0-9A-Za-z]+)*)?$/;

export function isVersion(text: unknown): text is string {
  return typeof text === 'string' && VERSION.test(text);
}

const NUMERIC = /^\d+$/;

function compareIdentifiers(a: string, b: string): number {
  const [aNumber, bNumber] = [NUMERIC.test(a), NUMERIC.test(b)];
  if (aNumber && bNumber) return Math.sign(Number(a) - Number(b));
  if (aNumber !== bNumber) return aNumber ? -1 : 1;
  return a < b ? -1 : a > b ? 1 : 0;
}

function split(version: string): [number[], string[] | null] {
  const dash = version.indexOf('-');
  const release = dash < 0 ? version : version.slice(0, dash);
  return [release.split('.').map(Number), dash < 0 ? null : version.slice(dash + 1).split('.')];
}

/** Below 0 when `a` is older than `b`, above 0 when newer, 0 when they are the same release. */
export function compareVersions(a: string, b: string): number {
  const [aRelease, aPre] = split(a);
  const [bRelease, bPre] = split(b);
  for (let i = 0; i < 3; i++) {
    const difference = Math.sign((aRelease[i] ?? 0) - (bRelease[i] ?? 0));
    if (difference !== 0) return difference;
  }
  // A release stands above its pre-releases.
  if (!aPre || !bPre) return aPre ? -1 : bPre ? 1 : 0;
  for (let i = 0; i < Math.min(aPre.length, bPre.length); i++) {
    const difference = compareIdentifiers(aPre[i] ?? '', bPre[i] ?? '');
    if (difference !== 0) return difference;
  }
  return Math.sign(aPre.length - bPre.length);
}
