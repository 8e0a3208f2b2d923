/**
 * Writes a text that is still being made to the clipboard. Where the web view takes a clipboard
 * item whose content comes later, the write starts at once, while the click still counts as the
 * user's; elsewhere the text is awaited first.
 */
export async function copyText(text: Promise<string>): Promise<void> {
  const clipboard = navigator.clipboard;
  if (typeof ClipboardItem === 'function' && typeof clipboard.write === 'function') {
    const blob = text.then((made) => new Blob([made], { type: 'text/plain' }));
    await clipboard.write([new ClipboardItem({ 'text/plain': blob })]);
    return;
  }
  await clipboard.writeText(await text);
}
