/** Whether the page runs on a Mac, whose windows keep their buttons at the top left. */
export function isMacHost(): boolean {
  return /Mac/i.test(navigator.platform || navigator.userAgent);
}

/** Whether the page runs on Linux, whose desktops show the player's controls themselves. */
export function isLinuxHost(): boolean {
  return /Linux/i.test(navigator.platform || navigator.userAgent) && !isPhoneOrTablet();
}

/** Whether the page runs on a phone or a tablet, which have no tray. */
export function isPhoneOrTablet(): boolean {
  // An iPad asks for the pages of a Mac, and only its touch screen tells it apart.
  const touchMac = /Mac/i.test(navigator.platform) && navigator.maxTouchPoints > 1;
  return touchMac || /Android|iPhone|iPad|iPod|Mobile/i.test(navigator.userAgent);
}
