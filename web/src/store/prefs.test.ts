import { describe, expect, it } from 'vitest';
import { nextTick } from 'vue';
import { defaultPrefs, PREFS_KEY } from './prefs';
import { settle, storeTests } from './testStore';

const started = storeTests();
const stored = () => JSON.parse(localStorage.getItem(PREFS_KEY) ?? 'null');

describe('the preferences', () => {
  it('lay what is stored over the defaults, keeping keys the page does not know', () => {
    localStorage.setItem(PREFS_KEY, '{"appearance":"dark","later":1}');
    const { helix } = started({ start: false });
    expect(helix.prefs.value).toEqual({ ...defaultPrefs(), appearance: 'dark', later: 1 });
  });

  it('are written at once when none are stored, and whole on every change', async () => {
    const { helix } = started({ start: false });
    expect(stored()).toEqual(defaultPrefs());
    helix.prefs.value.stage = 'tide';
    await nextTick();
    expect(stored()).toEqual({ ...defaultPrefs(), stage: 'tide' });
  });

  it.each(['', '{"appearance":', 'null', '[1]'])(
    'hold the defaults over a stored %j, until a change overwrites it',
    async (text) => {
      localStorage.setItem(PREFS_KEY, text);
      const { helix } = started({ start: false });
      expect(helix.prefs.value).toEqual(defaultPrefs());
      helix.prefs.value.visualiser = false;
      await nextTick();
      expect(stored()).toEqual({ ...defaultPrefs(), visualiser: false });
    },
  );

  it("take over another page's change", async () => {
    const { helix } = started({ start: false });
    const newValue = '{"microphone":true}';
    localStorage.setItem(PREFS_KEY, newValue);
    window.dispatchEvent(
      new StorageEvent('storage', { key: PREFS_KEY, newValue, storageArea: localStorage }),
    );
    await nextTick();
    expect(helix.prefs.value).toEqual({ ...defaultPrefs(), microphone: true });
  });
});

describe('the theme', () => {
  it('marks the page and tells the window, and follows the system otherwise', async () => {
    localStorage.setItem(PREFS_KEY, '{"appearance":"light"}');
    const { helix, argsOf, reply } = started({
      before: (shell) => shell.reply('shell:set_theme', () => Promise.reject('no frame')),
    });
    await settle();
    expect(document.documentElement.dataset.theme).toBe('light');
    helix.prefs.value.appearance = 'system';
    await settle();
    expect(document.documentElement.dataset.theme).toBeUndefined();
    reply('shell:set_theme', () => null);
    helix.prefs.value.appearance = 'dark';
    await settle();
    expect(document.documentElement.dataset.theme).toBe('dark');
    expect(argsOf('shell:set_theme')).toEqual([
      { theme: 'light' },
      { theme: null },
      { theme: 'dark' },
    ]);
  });
});

describe('the pushes at start', () => {
  it('send nothing while the preferences agree with the core', async () => {
    const { names } = started();
    await settle();
    expect(names()).not.toContain('app_keep_in_tray');
    expect(names()).not.toContain('helix_media_keys');
  });

  it('ask the shell whether a tray shows, and then follow what the core tells', async () => {
    const { helix, emit } = started({
      before: (shell) => shell.reply('shell:is_tray_shown', () => false),
    });
    await settle();
    expect(helix.trayShown.value).toBe(false);
    emit('app:tray', { tray: true });
    expect(helix.trayShown.value).toBe(true);
  });

  it('keep a change of the tray that came before the shell answered', async () => {
    let answer: (shown: boolean) => void = () => undefined;
    const { helix, emit } = started({
      before: (shell) =>
        shell.reply('shell:is_tray_shown', () => new Promise<boolean>((done) => (answer = done))),
    });
    emit('app:tray', { tray: false });
    answer(true);
    await settle();
    expect(helix.trayShown.value).toBe(false);
  });

  it('let the window close and claim the media keys when the user said so', async () => {
    localStorage.setItem(PREFS_KEY, '{"keepInTray":false,"mediaKeys":true}');
    const { argsOf } = started();
    await settle();
    expect(argsOf('app_keep_in_tray')).toEqual([{ keep: false }]);
    expect(argsOf('helix_media_keys')).toEqual([{ enabled: true }]);
  });

  it('turn the media keys off when the core cannot claim them', async () => {
    localStorage.setItem(PREFS_KEY, '{"mediaKeys":true}');
    const { helix } = started({
      before: (shell) =>
        shell.reply('helix_media_keys', () =>
          Promise.reject({ code: 'invalid', message: 'Another player holds the media keys.' }),
        ),
    });
    await settle();
    expect(helix.prefs.value.mediaKeys).toBe(false);
    expect(helix.notice.value).toBe('Another player holds the media keys.');
  });

  it('happen once, however often the store is started', async () => {
    localStorage.setItem(PREFS_KEY, '{"keepInTray":false}');
    const { helix, argsOf } = started();
    helix.start();
    await settle();
    expect(argsOf('app_keep_in_tray')).toHaveLength(1);
    expect(argsOf('helix_snapshot')).toHaveLength(1);
  });
});

describe('setKeepInTray and setMediaKeys', () => {
  it('change the preference only when the core took the change', async () => {
    const { helix, reply } = started();
    reply('app_keep_in_tray', () => Promise.reject({ code: 'invalid', message: 'No.' }));
    await helix.setKeepInTray(false);
    expect(helix.prefs.value.keepInTray).toBe(true);
    reply('app_keep_in_tray', () => null);
    await helix.setKeepInTray(false);
    expect(helix.prefs.value.keepInTray).toBe(false);
    await helix.setMediaKeys(true);
    expect(helix.prefs.value.mediaKeys).toBe(true);
    await helix.setMediaKeys(false);
    expect(helix.prefs.value.mediaKeys).toBe(false);
  });
});
