type Plain = Record<string, unknown>;

const isPlain = (value: unknown): value is Plain =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/**
 * `next`, with every part that equals the same part of `previous` replaced by that part of
 * `previous`. A status poll that changes one field then changes nothing else that the page
 * watches, and a poll that changes nothing gives back `previous` itself.
 */
export function shareUnchanged<T>(previous: T, next: T): T {
  if (Object.is(previous, next)) return previous;
  if (Array.isArray(previous) && Array.isArray(next)) {
    const shared = next.map((element, i) => shareUnchanged(previous[i], element));
    const same =
      shared.length === previous.length && shared.every((element, i) => element === previous[i]);
    return (same ? previous : shared) as T;
  }
  if (isPlain(previous) && isPlain(next)) {
    const keys = Object.keys(next);
    const shared: Plain = {};
    for (const key of keys) shared[key] = shareUnchanged(previous[key], next[key]);
    const previousKeys = Object.keys(previous);
    // The order of the keys counts too: the core writes them in a fixed order.
    const same =
      keys.length === previousKeys.length &&
      keys.every((key, i) => key === previousKeys[i] && shared[key] === previous[key]);
    return (same ? previous : shared) as T;
  }
  return next;
}
