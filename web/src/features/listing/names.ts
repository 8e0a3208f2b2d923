// How the page orders and filters the names of a unit's lists.

// One collator for every comparison: building one per call would slow a long sort.
const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

/** Track 2 before Track 10; names that differ only in case or accents compare equal. */
export function compareNames(a: string, b: string): number {
  return collator.compare(a, b);
}

export function sortByName<T extends { name: string }>(list: readonly T[]): T[] {
  return [...list].sort((a, b) => compareNames(a.name, b.name));
}

/** Whether any of the texts holds the filter, without regard to case; an empty filter holds all. */
export function matchesFilter(filter: string, ...texts: (string | null | undefined)[]): boolean {
  const wanted = filter.trim().toLowerCase();
  return wanted === '' || texts.some((text) => !!text && text.toLowerCase().includes(wanted));
}
