import { useDocumentVisibility, useEventListener } from '@vueuse/core';
import { watch } from 'vue';

/**
 * After a click with the pointer, a button gives up the focus, so that Space goes on playing and
 * stopping instead of pressing that button again. One used from the keyboard keeps it.
 */
export function useButtonFocusRule(): void {
  useEventListener(document, 'click', (event: MouseEvent) => {
    if (event.detail === 0 || !(event.target instanceof Element)) return;
    const button = event.target.closest('button');
    if (button && button === document.activeElement) button.blur();
  });
}

/** Links to the web open in the system's browser; the page itself never leaves. */
export function useLinkOpener(open: (address: string) => void): void {
  useEventListener(document, 'click', (event: MouseEvent) => {
    if (!(event.target instanceof Element)) return;
    const link = event.target.closest('a[href]');
    const address = link?.getAttribute('href') ?? '';
    if (!/^https?:\/\//i.test(address)) return;
    event.preventDefault();
    open(address);
  });
}

/** Marks the page while it is hidden, so that its animations rest (the style sheets pause them). */
export function useRestWhileHidden(): void {
  const visibility = useDocumentVisibility();
  watch(
    visibility,
    (now) => {
      if (now === 'hidden') document.documentElement.dataset.pageHidden = '';
      else delete document.documentElement.dataset.pageHidden;
    },
    { immediate: true },
  );
}
