// A menu keeps this far from the window's edges, and this far from its button.
const EDGE = 8;
const GAP = 6;
// A button low in the window opens its menu upwards, where there is room for it.
const LOW_SHARE = 0.6;

export interface MenuPlace {
  right: number;
  top: number | null;
  bottom: number | null;
  /** The room there is between the menu's edge by the button and the window's far edge. */
  maxHeight: number;
}

/** Where the menu of a button stands in a window of the given size, in pixels from its edges. */
export function placeMenu(
  button: Pick<DOMRect, 'top' | 'bottom' | 'right'>,
  window: { width: number; height: number },
): MenuPlace {
  const right = Math.max(EDGE, window.width - button.right);
  if (button.bottom > window.height * LOW_SHARE) {
    const bottom = Math.max(EDGE, window.height - button.top + GAP);
    return { right, top: null, bottom, maxHeight: window.height - bottom - EDGE };
  }
  const top = Math.max(EDGE, button.bottom + GAP);
  return { right, top, bottom: null, maxHeight: window.height - top - EDGE };
}
