/** Whether the page runs on a Mac, whose windows keep their buttons at the top left. */
export function isMacHost(): boolean {
  return /Mac/i.test(navigator.platform || navigator.userAgent);
}
