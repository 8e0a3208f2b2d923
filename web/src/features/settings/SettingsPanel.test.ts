import { describe, expect, it, vi } from 'vitest';
import type { UnitInfo } from '@/bridge/library';
import type { UnitStatus } from '@/bridge/records';
import { connectedTo, unitStatus } from '@/bridge/testRecords';
import { settle } from '@/store/testStore';
import { rendered, textsOf, viewTests } from '../testView';
import ComputerPrefs from './ComputerPrefs.vue';
import ConnectionTools from './ConnectionTools.vue';
import HelixPlayback from './HelixPlayback.vue';
import SettingsPanel from './SettingsPanel.vue';
import UnitDetails from './UnitDetails.vue';
import { RESCAN_QUIET_MS } from './useDiskRescan';

vi.mock('@/bridge/pageFiles', () => ({ loadPageJson: () => Promise.reject(new Error('none')) }));

const mount = viewTests();

const info = (changes: Partial<UnitInfo> = {}): UnitInfo => ({
  version: '2.14.3',
  tracks: 2371,
  albums: 1,
  artists: null,
  formats: [
    ['FLAC', 2000],
    ['WAV', 0],
    ['MP3', 371],
  ],
  capacityGb: 1863.02,
  usedGb: 1234.56,
  usbTracks: 0,
  usbAlbums: 1,
  usbArtists: 1,
  raw: {},
  ...changes,
});

const bSeries = (changes: Partial<UnitStatus> = {}) =>
  connectedTo('10.0.0.7', { family: 'bSeries', version: null, ssid: 'Larkspur', ...changes });

const rowsOf = (host: Element) =>
  [...host.querySelectorAll('.row')].map((row) =>
    [...row.children].map((cell) => cell.textContent?.trim()).join(': '),
  );

function buttonOf(host: Element, text: string) {
  return [...host.querySelectorAll('button')].find(
    (button) => button.textContent?.trim() === text || button.getAttribute('aria-label') === text,
  );
}

describe('the unit in Settings', () => {
  it('tells what the B-series unit holds, each known value on its row', async () => {
    const { host } = await mount(
      UnitDetails,
      {},
      {
        snapshot: bSeries({ qfdMs: 12.5, update: 'none' }),
        before: ({ reply }) => reply('vevidoz_unit_info', () => info()),
      },
    );
    await settle();
    expect(rowsOf(host)).toEqual([
      'Address: 10.0.0.7',
      'Wi-Fi: Larkspur',
      'Firmware: 2.14.3',
      'Library: 2,371 tracks · 1 album',
      'Files: 2,000 FLAC · 371 MP3',
      'Disk: 1,234.6 GB of 1,863 GB used',
      'QFD: 12.5 ms',
      'Update: none',
    ]);
    expect(buttonOf(host, 'Rescan the disk')).toBeDefined();
  });

  it('leaves out what a Helix unit does not tell, and offers no rescan', async () => {
    const { host, names } = await mount(UnitDetails, {}, { snapshot: connectedTo('a', {}) });
    await settle();
    expect(rowsOf(host)).toEqual(['Address: a', 'Firmware: 2.1']);
    expect(names()).not.toContain('vevidoz_unit_info');
    expect(buttonOf(host, 'Rescan the disk')).toBeUndefined();
  });

  it('loads the information again for another unit', async () => {
    const { emit, names } = await mount(
      UnitDetails,
      {},
      {
        snapshot: bSeries(),
        before: ({ reply }) => reply('vevidoz_unit_info', () => info()),
      },
    );
    await settle();
    emit('helix:state', bSeries({ playing: true }));
    await settle();
    emit('helix:state', { ...bSeries(), device: { host: '10.0.0.8', port: 80 } });
    await settle();
    expect(names().filter((name) => name === 'vevidoz_unit_info')).toHaveLength(2);
  });
});

describe('the disk rescan', () => {
  async function rescanView(status: Partial<UnitStatus> = {}) {
    const view = await mount(
      UnitDetails,
      {},
      {
        snapshot: bSeries({ raw: { background: 'idle' }, ...status }),
        before: ({ reply }) => reply('vevidoz_unit_info', () => info()),
      },
    );
    await settle();
    const button = () => buttonOf(view.host, 'Rescan the disk');
    const line = () => view.host.querySelector('[role="status"]')?.textContent?.trim();
    const infoLoads = () => view.names().filter((name) => name === 'vevidoz_unit_info').length;
    const background = async (text: string) => {
      view.emit('helix:state', bSeries({ raw: { background: text } }));
      await settle();
    };
    return { ...view, button, line, infoLoads, background };
  }

  it('follows the unit until its activity ends, then reads the information again', async () => {
    const { button, line, infoLoads, background, names } = await rescanView();
    expect(line()).toBe('For music copied onto its disk over the network.');
    button()?.click();
    await settle();
    expect(names()).toContain('vevidoz_rescan_disk');
    expect([line(), button()?.disabled]).toEqual(['Starting…', true]);
    await background('Scanning disk');
    expect(line()).toBe('Scanning disk…');
    await vi.advanceTimersByTimeAsync(RESCAN_QUIET_MS);
    expect(infoLoads()).toBe(1);
    await background('IDLE');
    expect([line(), button()?.disabled, infoLoads()]).toEqual([
      'For music copied onto its disk over the network.',
      false,
      2,
    ]);
  });

  it('gives up waiting after 15 s when the unit never says it is busy', async () => {
    const { button, line, infoLoads } = await rescanView();
    button()?.click();
    await vi.advanceTimersByTimeAsync(RESCAN_QUIET_MS - 1);
    expect([line(), infoLoads()]).toEqual(['Starting…', 1]);
    await vi.advanceTimersByTimeAsync(1);
    expect([line(), infoLoads()]).toEqual(['For music copied onto its disk over the network.', 2]);
  });

  it('shows a refusal and stays as it was', async () => {
    const { button, line, reply, helix } = await rescanView();
    reply('vevidoz_rescan_disk', () => {
      throw { code: 'invalid', message: 'Wait for the rip to finish before rescanning the disk.' };
    });
    button()?.click();
    await settle();
    expect(helix.notice.value).toBe('Wait for the rip to finish before rescanning the disk.');
    expect([line(), button()?.disabled]).toEqual([
      'For music copied onto its disk over the network.',
      false,
    ]);
  });

  it.each([
    ['busy', { raw: { background: ' Importing USB ' } }, 'The Vevidoz is busy: Importing USB'],
    [
      'ripping',
      { raw: { cdstatus: 'Ripping track 4 of 12' } },
      'Wait for the rip to finish to rescan.',
    ],
  ])('is not offered while the unit is %s', async (_, status, text) => {
    const { button, line } = await rescanView(status);
    expect([button()?.disabled, line()]).toEqual([true, text]);
  });
});

describe('the Helix playback settings', () => {
  const settings = [
    { key: 'bass', label: 'Bass', text: null, value: 0, min: -6, max: 6, step: 1 },
    {
      key: 'standby',
      label: 'Standby',
      text: 'Minutes',
      value: 30,
      min: null,
      max: null,
      step: null,
    },
  ];

  it('sets the snippet, and a setting when its slider is let go', async () => {
    const { host, argsOf, reply } = await mount(
      HelixPlayback,
      {},
      {
        snapshot: connectedTo('a', { snippetSeconds: 4 }),
        before: ({ reply }) => reply('helix_settings', () => settings),
      },
    );
    await settle();
    const chosen = host.querySelector('[role="radio"][aria-checked="true"]');
    expect(chosen?.textContent?.trim()).toBe('4 s');
    buttonOf(host, '8 s')?.click();
    const [, standby] = host.querySelectorAll<HTMLInputElement>('input[type="range"]');
    expect([
      standby?.min,
      standby?.max,
      standby?.step,
      standby?.style.getPropertyValue('--fill'),
    ]).toEqual(['0', '100', '1', '30%']);
    reply('helix_set_setting', ({ value }) => [settings[0], { ...settings[1], value }] as never);
    if (standby) {
      standby.value = '45';
      standby.dispatchEvent(new Event('input'));
      await rendered();
      expect(textsOf(host, '.slider .figures')).toEqual(['0', '45']);
      standby.dispatchEvent(new Event('change'));
    }
    await settle();
    expect(argsOf('helix_set_snippet')).toEqual([{ seconds: 8 }]);
    expect(argsOf('helix_set_setting')).toEqual([{ key: 'standby', value: 45 }]);
    expect(textsOf(host, '.slider .figures')).toEqual(['0', '45']);
    expect(textsOf(host, '.slider p')).toEqual(['Minutes']);
  });
});

describe('this computer', () => {
  it.each([
    ['the media keys stay off when they cannot be claimed', 'helix_media_keys', 'mediaKeys', false],
    ['keep-in-tray stays on when the core refuses', 'app_keep_in_tray', 'keepInTray', true],
  ] as const)('%s', async (_, command, pref, stays) => {
    const { host, helix, reply } = await mount(ComputerPrefs, {}, { snapshot: connectedTo('a') });
    reply(command, () => {
      throw { code: 'invalid', message: 'Refused.' };
    });
    const switches = [...host.querySelectorAll<HTMLElement>('[role="switch"]')];
    const toggle = switches[pref === 'mediaKeys' ? 0 : 1];
    toggle?.click();
    await settle();
    expect([helix.prefs.value[pref], toggle?.getAttribute('aria-checked')]).toEqual([
      stays,
      String(stays),
    ]);
    expect(helix.notice.value).toBe('Refused.');
  });

  it('offers keep-in-tray only while the desktop shows a tray', async () => {
    const { host, emit } = await mount(
      ComputerPrefs,
      {},
      {
        snapshot: connectedTo('a'),
        before: ({ reply }) => reply('shell:is_tray_shown', () => false),
      },
    );
    const row = () =>
      host.querySelector(
        '[role="switch"][aria-label="Keep Corvani in the tray when its window closes"]',
      );
    expect(row()).toBeNull();
    emit('app:tray', { tray: true });
    await rendered();
    expect(row()).not.toBeNull();
    emit('app:tray', { tray: false });
    await rendered();
    expect(row()).toBeNull();
  });

  it('turns the media keys on when they are claimed, and sets the appearance', async () => {
    const { host, helix, argsOf } = await mount(ComputerPrefs, {}, { snapshot: connectedTo('a') });
    host
      .querySelector<HTMLElement>('[role="switch"][aria-label="Media keys control the Helix"]')
      ?.click();
    buttonOf(host, 'Light')?.click();
    await settle();
    expect(argsOf('helix_media_keys')).toEqual([{ enabled: true }]);
    expect([helix.prefs.value.mediaKeys, helix.prefs.value.appearance]).toEqual([true, 'light']);
  });
});

describe('copying the device details', () => {
  function clipboard(write: (items: ClipboardItem[]) => Promise<void>) {
    vi.stubGlobal('navigator', { ...navigator, clipboard: { write, writeText: vi.fn() } });
  }

  it('puts the report on the clipboard and says so for 2 s', async () => {
    const written: Promise<string>[] = [];
    clipboard(async ([item]) => {
      written.push((await item?.getType('text/plain'))?.text() ?? Promise.resolve(''));
    });
    const { host } = await mount(
      ConnectionTools,
      {},
      {
        snapshot: connectedTo('192.168.1.50', { raw: { ip: '192.168.1.50', name: 'Den' } }),
        before: ({ reply }) => {
          reply('app_log_tail', () => [
            '[2026-01-31][09:05:07][corvani_lib][INFO] At 192.168.1.50',
          ]);
          reply('helix_hello', () => 'Helix 192.168.1.50');
        },
      },
    );
    buttonOf(host, 'Copy device details')?.click();
    await settle();
    expect(buttonOf(host, 'Copied')).toBeDefined();
    const report = await written[0];
    expect(report).toContain('Search reply: Helix <address>');
    expect(report).toContain('"name": "Den"');
    expect(report).toContain('2026-01-31 09:05:07 At <address>');
    expect(report).not.toContain('192.168');
    await vi.advanceTimersByTimeAsync(2000);
    expect(buttonOf(host, 'Copy device details')).toBeDefined();
  });

  it('writes the report as text where the clipboard takes no item still being made', async () => {
    const writeText = vi.fn(async (_text: string) => undefined);
    vi.stubGlobal('ClipboardItem', undefined);
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
    const { host } = await mount(ConnectionTools, {}, { snapshot: connectedTo('a') });
    buttonOf(host, 'Copy device details')?.click();
    await settle();
    expect(writeText.mock.calls[0]?.[0]).toMatch(/^Corvani .*\nDevice: Helix\n/);
    expect(buttonOf(host, 'Copied')).toBeDefined();
  });

  it('says so when the clipboard refuses', async () => {
    clipboard(() => Promise.reject(new Error('denied')));
    const { host, helix } = await mount(ConnectionTools, {}, { snapshot: connectedTo('a') });
    buttonOf(host, 'Copy device details')?.click();
    await settle();
    expect(helix.notice.value).toBe('The device details could not be copied.');
    expect(buttonOf(host, 'Copied')).toBeUndefined();
  });
});

describe('the settings panel', () => {
  it.each([
    [
      'Helix',
      connectedTo('a'),
      ['Helix', 'Playback', 'Visualiser', 'This computer', 'Connection', 'Keyboard'],
    ],
    ['B-series', bSeries(), ['Vevidoz', 'Visualiser', 'This computer', 'Connection', 'Keyboard']],
  ])('holds the groups for a %s unit', async (_, snapshot, groups) => {
    const { host } = await mount(SettingsPanel, {}, { snapshot });
    await settle();
    expect(textsOf(host, 'h2')).toEqual(groups);
    expect(textsOf(host, 'kbd')).toContain('Ctrl →');
  });

  it('shows the style choice only while the style changes by itself', async () => {
    const { host, helix } = await mount(SettingsPanel, {}, { snapshot: connectedTo('a') });
    const periods = () => host.querySelector('[role="radiogroup"][aria-label="Change every"]');
    expect(periods()).toBeNull();
    helix.prefs.value.stageCycle = true;
    await rendered();
    expect(textsOf(host, '[aria-label="Change every"] [role="radio"]')).toEqual([
      '15 s',
      '30 s',
      '1 min',
      '2 min',
    ]);
    expect(textsOf(host, '[aria-label="Full-window style"] [role="radio"]')).toHaveLength(15);
  });

  it('opens no page itself: its links are left to the system browser', async () => {
    const { host } = await mount(SettingsPanel, {}, { snapshot: connectedTo('a') });
    const links = [...host.querySelectorAll('a')].map((link) => [
      link.getAttribute('aria-label') ?? link.textContent?.trim(),
      link.getAttribute('href'),
    ]);
    expect(links.every(([, href]) => href?.startsWith('https://'))).toBe(true);
    expect(links.map(([name]) => name)).toEqual(
      expect.arrayContaining(['News on Reddit', 'Help on Discord', 'Privacy', 'Terms', 'Figtree']),
    );
  });
});

describe('the unit rows', () => {
  it('leave the USB drive out when it has no tracks', async () => {
    const { unitRows } = await import('./unitRows');
    const rows = unitRows(
      null,
      unitStatus({ version: null }),
      info({ usbTracks: 3, capacityGb: 0 }),
    );
    expect(rows.map(({ label }) => label)).toEqual(['Firmware', 'Library', 'Files', 'USB drive']);
    expect(rows.at(-1)?.value).toBe('3 tracks · 1 album · 1 artist');
  });
});
