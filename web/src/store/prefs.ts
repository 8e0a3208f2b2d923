import { useStorage } from '@vueuse/core';

export type Appearance = 'system' | 'light' | 'dark';

export interface Prefs {
  /** Moving bars under the cover. */
  visualiser: boolean;
  /** The visualisers follow the computer's microphone. */
  microphone: boolean;
  /** The keyboard's media keys control the unit. */
  mediaKeys: boolean;
  /** Closing the window keeps the application in the tray. */
  keepInTray: boolean;
  /** The full-window visualiser's style. */
  stage: string;
  stageCycle: boolean;
  stageCycleSeconds: number;
  /** The full-window visualiser opens after a minute without input while music plays. */
  idleVisualiser: boolean;
  /**
   * A wait other than that minute, only where one is stored: Settings offers none and the defaults
   * hold none, so a user's stored preferences never carry it.
   */
  idleVisualiserSeconds?: number;
  appearance: Appearance;
}

export const PREFS_KEY = 'helix-prefs';

export function defaultPrefs(): Prefs {
  return {
    visualiser: true,
    microphone: false,
    mediaKeys: false,
    keepInTray: true,
    stage: 'bloom',
    stageCycle: false,
    stageCycleSeconds: 30,
    idleVisualiser: true,
    appearance: 'system',
  };
}

/** The stored object laid over the defaults key by key; keys the page does not know stay. */
function layOverDefaults(stored: unknown): Prefs {
  const isObject = typeof stored === 'object' && stored !== null && !Array.isArray(stored);
  return { ...defaultPrefs(), ...(isObject ? stored : {}) };
}

/**
 * The user's preferences, the only thing the page stores. Every change is written back whole, and
 * a change that another page of the same storage writes is taken over. A stored text that is no
 * JSON leaves the defaults in force until the next change overwrites it.
 */
export function createPrefs(storage: Storage = localStorage) {
  const prefs = useStorage<Prefs>(PREFS_KEY, defaultPrefs(), storage, {
    serializer: { read: (text) => layOverDefaults(JSON.parse(text)), write: JSON.stringify },
    // An unreadable or unwritable storage changes nothing in the page.
    onError: () => undefined,
  });
  return prefs;
}
