/**
 * The `message` of a failure, when it has one that is a text. A command may also fail with a plain
 * text (an argument it could not read, or the updater's own words), which has none.
 */
export function messageOf(failure: unknown): string | undefined {
  if (typeof failure !== 'object' || failure === null || !('message' in failure)) return undefined;
  return typeof failure.message === 'string' ? failure.message : undefined;
}
