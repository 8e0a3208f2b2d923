/**
 * Tickets for loads of which only the latest counts. A load takes a ticket when it starts and looks
 * at it when its answer comes: the answer is dropped once a later load has started, or once the
 * loads were called off (when the unit changes, say).
 */
export function createLatest() {
  let last = 0;
  return {
    /** Starts a load; the function tells whether it is still the latest. */
    begin(): () => boolean {
      const mine = ++last;
      return () => mine === last;
    },
    /** Makes every load under way out of date. */
    cancel(): void {
      last += 1;
    },
  };
}
