import { describe, expect, it, vi } from 'vitest';
import { settle, storeTests } from './testStore';

const started = storeTests();

describe('useFullscreen', () => {
  it('asks once the shell is there, after each resize, and once more when resizing stops', async () => {
    let fullScreen = false;
    const { helix, argsOf } = started({
      start: false,
      before: (shell) => shell.reply('shell:is_full_screen', () => fullScreen),
    });
    const shown = helix.useFullscreen();
    helix.start();
    await settle();
    expect(argsOf('shell:is_full_screen')).toHaveLength(1);
    fullScreen = true;
    window.dispatchEvent(new Event('resize'));
    window.dispatchEvent(new Event('resize'));
    await settle();
    expect([argsOf('shell:is_full_screen').length, shown.value]).toEqual([3, true]);
    await vi.advanceTimersByTimeAsync(800);
    expect(argsOf('shell:is_full_screen')).toHaveLength(4);
  });
});
