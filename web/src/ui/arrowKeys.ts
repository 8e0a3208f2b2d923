const STEPS: Record<string, number> = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1 };

/**
 * Moves the focus round the enabled buttons of `group` for a plain arrow key, and gives the button
 * that took it. Keys typed into a field are left alone.
 */
export function focusByArrowKey(event: KeyboardEvent, group: Element): HTMLElement | undefined {
  const step = STEPS[event.key];
  if (!step || event.ctrlKey || event.metaKey || event.target instanceof HTMLInputElement) return;
  event.preventDefault();
  const buttons = [...group.querySelectorAll<HTMLElement>('button:not(:disabled)')];
  const current = buttons.findIndex((button) => button === document.activeElement);
  const next = buttons.at((current < 0 ? Math.min(step, 0) : current + step) % buttons.length);
  next?.focus();
  return next;
}
