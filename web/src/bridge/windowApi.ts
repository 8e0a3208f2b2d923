import { invoke, type Shell } from './shell';

/** What the page asks of the window it runs in. */
export function createWindowApi(shell: Shell) {
  return {
    /** Opens one of the application's own links in the system's browser. */
    open: (address: string) => invoke(shell, 'shell:open', { address }),
    /** Null follows the system. */
    setTheme: (theme: 'light' | 'dark' | null) => invoke(shell, 'shell:set_theme', { theme }),
    isFullScreen: () => invoke(shell, 'shell:is_full_screen', {}),
    /** Whether the desktop shows the tray now; the event "app:tray" tells of each change. */
    isTrayShown: () => invoke(shell, 'shell:is_tray_shown', {}),
    startDragging: () => invoke(shell, 'shell:start_dragging', {}),
  };
}

export type WindowApi = ReturnType<typeof createWindowApi>;
