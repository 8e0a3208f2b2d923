import { describe, expect, it } from 'vitest';
import { effectScope, ref } from 'vue';
import type { FolderEntry } from '@/bridge/library';
import type { JsonValue } from '@/bridge/records';
import { connectedTo } from '@/bridge/testRecords';
import { deferred } from '@/bridge/testShell';
import { settle, storeTests } from '@/store/testStore';
import { busyText, isScanning, placeText, secondPortName } from './usbPlaces';
import { createUsbView } from './usbView';

const started = storeTests();
const unit = (raw: JsonValue = { background: 'Idle' }) =>
  connectedTo('b', { family: 'bSeries', raw });
const folder = (name: string): FolderEntry => ({ name, folder: true });
const file = (name: string): FolderEntry => ({ name, folder: false });

type Drives = Record<string, FolderEntry[] | Promise<FolderEntry[]>>;

async function usbView(drives: Drives, greeting: string | null = 'Vevidoz B3 Study 2.14.3') {
  const test = started({
    snapshot: unit(),
    before: (shell) => {
      shell.reply('helix_hello', () => greeting);
      shell.reply('vevidoz_usb_folder', ({ path }) => {
        const listed = drives[path];
        if (!listed) throw { code: 'http', message: `No ${path}.` };
        return listed;
      });
    },
  });
  await settle();
  const filter = ref('Gull');
  const scope = effectScope();
  const view = scope.run(() =>
    createUsbView(
      test.helix,
      () => filter.value,
      () => (filter.value = ''),
    ),
  );
  if (!view) throw new Error('No view.');
  await settle();
  return { ...test, view, filter };
}

const music = [folder('Wenna Calloway'), file('readme.txt'), file('.Trashes')];

describe('the USB view', () => {
  it('opens the only drive at once, and goes no higher', async () => {
    const { view, filter } = await usbView({ '/usba': music, '/usbc': [] });
    expect([view.path.value, view.place.value, view.canGoUp.value, filter.value]).toEqual([
      '/usba',
      'USB A',
      false,
      '',
    ]);
    expect(view.rows.value.map((row) => row.path)).toEqual([
      '/usba/Wenna Calloway',
      '/usba/readme.txt',
    ]);
    const [calloway] = view.rows.value;
    if (calloway) view.open(calloway);
    await settle();
    expect([view.place.value, view.canGoUp.value]).toEqual(['USB A / Wenna Calloway', true]);
    view.goUp();
    await settle();
    expect(view.path.value).toBe('/usba');
  });

  it('lists two drives by the names of their ports', async () => {
    const { view, filter } = await usbView({ '/usba': music, '/usbc': [folder('Podcasts')] });
    expect(view.rows.value.map((row) => [row.label, row.path])).toEqual([
      ['USB A', '/usba'],
      ['USB B', '/usbc'],
    ]);
    expect([view.place.value, view.canGoUp.value]).toEqual(['USB drives', false]);
    for (const [typed, shown] of [
      ['usb b', ['USB B']],
      ['usb', ['USB A', 'USB B']],
      ['/usba', []],
    ] as const) {
      filter.value = typed;
      expect(
        view.rows.value.map((row) => row.label),
        typed,
      ).toEqual(shown);
    }
    filter.value = '';
    const [, second] = view.rows.value;
    if (second) view.open(second);
    await settle();
    expect([view.place.value, view.canGoUp.value]).toEqual(['USB B', true]);
    view.goUp();
    await settle();
    expect(view.path.value).toBe('');
  });

  it('fails at the top only when no drive answered and one did not', async () => {
    const { view, reply } = await usbView({ '/usba': [] });
    expect([view.failed.value, view.listing.value]).toEqual([true, []]);
    reply('vevidoz_usb_folder', () => []);
    view.retry();
    await settle();
    expect([view.failed.value, view.listing.value, view.hasEntries.value]).toEqual([
      false,
      [],
      false,
    ]);
  });

  it('drops a folder that answers after another was opened', async () => {
    const slow = deferred<FolderEntry[]>();
    const { view } = await usbView({
      '/usba': [folder('Slow'), folder('Quick')],
      '/usbc': [folder('Other')],
      '/usba/Slow': slow.promise,
      '/usba/Quick': [file('Quick.flac')],
    });
    view.open({
      entry: { name: 'USB A', kind: 'folder' },
      label: 'USB A',
      path: '/usba/Slow',
      folder: true,
    });
    view.open({
      entry: { name: 'USB A', kind: 'folder' },
      label: 'USB A',
      path: '/usba/Quick',
      folder: true,
    });
    await settle();
    slow.resolve([file('Slow.flac')]);
    await settle();
    expect(view.rows.value.map((row) => row.entry.name)).toEqual(['Quick.flac']);
  });

  it('reads the drives again when the unit has finished what kept it busy', async () => {
    const { view, emit, argsOf } = await usbView({ '/usba': music, '/usbc': [] });
    emit('helix:state', unit({ background: 'Importing /usba/Wenna Calloway' }));
    await settle();
    expect(view.busyLine.value).toBe('The Vevidoz is busy: Importing /usba/Wenna Calloway');
    emit('helix:state', unit({ background: 'Idle' }));
    await settle();
    expect(argsOf('vevidoz_usb_folder')).toHaveLength(4);
  });

  it('imports a row and says so', async () => {
    const { view, argsOf, helix } = await usbView({ '/usba': music, '/usbc': [] });
    const [calloway] = view.rows.value;
    if (calloway) await view.importRow(calloway);
    expect(argsOf('vevidoz_usb_import')).toEqual([{ path: '/usba/Wenna Calloway' }]);
    expect(helix.notice.value).toBe(
      "Importing Wenna Calloway onto the Vevidoz. Its library updates when it's done.",
    );
  });
});

describe('the places of the USB drives', () => {
  it.each([
    ['Vevidoz B3 v1', 'USB B'],
    ['Vevidoz B2 Study', 'USB C'],
    ['Vevidoz B30', 'Second USB port'],
    [null, 'Second USB port'],
  ])('a unit greeting with %j names its second port %s', (greeting, name) => {
    expect(secondPortName(greeting)).toBe(name);
  });

  it('are named by port and folder', () => {
    const ports = [
      { path: '/usba', name: 'USB A' },
      { path: '/usbc', name: 'USB C' },
    ];
    expect(
      ['', '/usba', '/usbc/Music/Live', '/usbd'].map((path) => placeText(path, ports)),
    ).toEqual(['USB drives', 'USB A', 'USB C / Music / Live', 'USB drives']);
  });

  it.each<[JsonValue, string | null, boolean]>([
    [{ background: ' Scanning USB drive 2 ' }, 'Scanning USB drive 2', true],
    [{ background: 'Scanning disk' }, 'Scanning disk', false],
    [{ background: 'IDLE' }, null, false],
    [{ background: 'Ripping track 2' }, null, false],
    [{}, null, false],
  ])('the busy line of %j', (raw, busy, scanning) => {
    expect([busyText(raw), isScanning(busyText(raw))]).toEqual([busy, scanning]);
  });
});
