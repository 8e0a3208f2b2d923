const TRIES = 20;
const TRY_EVERY_MS = 50;

function scrollingAncestor(element: Element): Element | undefined {
  for (let node = element.parentElement; node; node = node.parentElement) {
    const { overflowY } = getComputedStyle(node);
    if (node.scrollHeight > node.clientHeight && overflowY !== 'visible') return node;
  }
  return undefined;
}

/**
 * Brings the address form of Settings into the middle of its list and puts the cursor in it. The
 * form appears only once Settings has been drawn, so it is looked for a few times.
 */
export function revealAddressForm(reducedMotion: boolean, tries = TRIES): void {
  const form = document.getElementById('connect-by-address');
  if (!form) {
    if (tries > 1) setTimeout(() => revealAddressForm(reducedMotion, tries - 1), TRY_EVERY_MS);
    return;
  }
  const list = scrollingAncestor(form);
  if (list) {
    const box = list.getBoundingClientRect();
    const place = form.getBoundingClientRect();
    const middle = place.top - box.top + list.scrollTop - (list.clientHeight - place.height) / 2;
    list.scrollTo({ top: middle, behavior: reducedMotion ? 'auto' : 'smooth' });
  }
  form.querySelector('input')?.focus({ preventScroll: true });
}
