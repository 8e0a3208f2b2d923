/**
 * Whether the keyboard's focus has nowhere useful to be: on nothing, on an element that is gone,
 * or on a button that has turned off (which keeps the focus in this engine, doing nothing).
 */
export function focusIsLost(): boolean {
  const held = document.activeElement as HTMLButtonElement | null;
  return !held || held === document.body || !held.isConnected || held.disabled === true;
}

/** Focuses the first element found by the first of the selectors that finds one. */
export function focusFirst(root: Element | null | undefined, ...selectors: string[]): void {
  for (const selector of selectors) {
    const found = root?.querySelector<HTMLElement>(selector);
    if (found) {
      found.focus();
      return;
    }
  }
}
