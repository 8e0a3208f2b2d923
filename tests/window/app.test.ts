import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { describe, expect, test } from 'vitest';
import {
  closeWindow,
  dialogShown,
  dismiss,
  eventually,
  holdKey,
  notices,
  pickFromTray,
  trayPopupWidth,
  screenshot,
  sleep,
  typeAndEnter,
  windowsNamed,
} from './desktop.ts';
import {
  begin,
  invoke,
  recordedStates,
  recordStates,
  settled,
  snapshot,
  type Snapshot,
} from './page.ts';
import { BusTray, callPlayer, playerInterface, playerName, shownLabel } from './bus.ts';
import { Run, stoppedAfterEach, User } from './program.ts';
import { SimulatedUnit } from './unit.ts';

const run$ = promisify(execFile);

const keep = stoppedAfterEach();

async function unit(
  family: 'helix' | 'b3' = 'helix',
  options: string[] = [],
): Promise<SimulatedUnit> {
  return keep(await SimulatedUnit.start(family, options));
}

function start(user: User, environment: Record<string, string> = {}): Run {
  return keep(Run.start(user, environment));
}

/** Corvani, told of the unit, once it is connected to it. */
async function connectedTo(target: SimulatedUnit, user = new User()): Promise<Run> {
  const run = start(user, { HELIX_ADDRESS: target.address });
  await eventually(async () => (await snapshot(run)).phase === 'connected', 'the connection');
  return run;
}

/** A unit that writes down every request's target, and how many of them pressed its play key. */
async function recordingUnit(): Promise<{ target: SimulatedUnit; playPresses: () => number }> {
  const record = join(mkdtempSync(join(tmpdir(), 'corvani-record-')), 'requests');
  const target = await unit('helix', ['--record', record]);
  const playPresses = () =>
    readFileSync(record, 'utf8')
      .split('\n')
      .filter((line) => line.includes('key=play')).length;
  return { target, playPresses };
}

const shown = async () => (await windowsNamed('Corvani')).length === 1;
const hidden = async () =>
  (await windowsNamed('Corvani')).length === 0 &&
  (await windowsNamed('Corvani', { shown: false })).length > 0;

describe('the application', () => {
  test('connects to the unit in HELIX_ADDRESS and tells the page every change in order', async () => {
    const target = await unit();
    const run = await connectedTo(target);
    expect(await snapshot(run)).toMatchObject({
      phase: 'connected',
      device: { host: '127.0.0.1', port: target.port },
      status: { playing: false },
    });

    // A search afresh skips the unit that it has just left, finds nothing on this machine's
    // networks, and takes the unit again when it answers the next look at the known addresses.
    await recordStates(run);
    expect(await invoke(run, 'helix_rescan')).toEqual({ resolved: null });
    await eventually(
      async () => (await recordedStates(run)).at(-1)?.phase === 'connected',
      'the unit again',
    );
    const states = await recordedStates(run);
    expect(states.map((state) => state.phase)).toEqual(['searching', 'notFound', 'connected']);
    expect(states[1]).toMatchObject({ hint: 'offline', device: null, status: null });
    expect(states[1]?.retryAt).toBeGreaterThan(Date.now());
  });

  test('answers with JSON, with bytes, and with both kinds of failure', async () => {
    const run = await connectedTo(await unit('b3'));
    const found = await invoke(run, 'vevidoz_search', {
      kind: 'albums',
      text: '',
      offset: 0,
      count: 1,
    });
    expect(found).toEqual({ resolved: [expect.objectContaining({ kind: 'album' })] });
    const [album] = (found as { resolved: { id: number }[] }).resolved;

    const page = await run.page();
    const cover = await page.evaluate(
      (album) =>
        window.corvaniShell
          .invoke('vevidoz_album_art', { album })
          .then((bytes) => (bytes instanceof ArrayBuffer ? bytes.byteLength : 'not bytes')),
      album?.id,
    );
    expect(cover).toBeGreaterThan(0);

    // The unit's side refuses with its code and a sentence for the user.
    expect(await invoke(run, 'helix_settings')).toEqual({
      rejected: { code: 'invalid', message: "Corvani can't do that on this Vevidoz yet." },
    });
    // An argument that cannot be read is the shell's plain text.
    expect(await invoke(run, 'app_keep_in_tray', { keep: 'no' })).toEqual({
      rejected:
        'invalid args `keep` for command `app_keep_in_tray`: expected true or false, found "no"',
    });
    expect(await invoke(run, 'app_log_tail')).toEqual({
      resolved: expect.arrayContaining([
        expect.stringMatching(/\[INFO\] Connected to the Helix at /),
      ]),
    });
  });

  test("Play / Stop in the tray and the keyboard's play key reach the unit, each press once", async () => {
    const { target, playPresses } = await recordingUnit();
    const run = await connectedTo(target);
    const playing = async (wanted: boolean) =>
      eventually(async () => (await snapshot(run)).status?.playing === wanted, `playing ${wanted}`);

    // The first item only says what plays, so the first that can be picked is Play / Stop.
    await pickFromTray('corvani', ['Down', 'Return']);
    await playing(true);

    expect(await invoke(run, 'helix_media_keys', { enabled: true })).toEqual({ resolved: null });
    await run$('xdotool', ['key', 'XF86AudioPlay']);
    await playing(false);
    await run$('xdotool', ['key', 'XF86AudioPlay']);
    await playing(true);

    // Let go, the key reaches the program no more.
    expect(await invoke(run, 'helix_media_keys', { enabled: false })).toEqual({ resolved: null });
    await run$('xdotool', ['key', 'XF86AudioPlay']);
    await sleep(1500);
    expect((await snapshot(run)).status?.playing).toBe(true);
    // The tray's item and the two presses of the grabbed key, though the player was on the bus.
    expect(playPresses()).toBe(3);
  });

  test('leaves a play key that the desktop holds to it, and each press it hands on reaches the unit once', async () => {
    // As a desktop's settings daemon does: it holds the key and hands each press to the player of
    // its media controls.
    keep({
      stop: await holdKey(
        'XF86AudioPlay',
        `gdbus call --session --dest ${playerName} --object-path /org/mpris/MediaPlayer2 ` +
          `--method ${playerInterface}.PlayPause`,
      ),
    });
    const { target, playPresses } = await recordingUnit();
    const run = await connectedTo(target);
    expect(await invoke(run, 'helix_media_keys', { enabled: true })).toEqual({ resolved: null });
    expect(run.output.join('')).toContain(
      '[corvani_lib::commands][INFO] MediaPlayPause is not available here: another program holds the key',
    );
    for (const [count, playing] of [
      [1, true],
      [2, false],
    ] as const) {
      await run$('xdotool', ['key', 'XF86AudioPlay']);
      await eventually(
        async () => (await snapshot(run)).status?.playing === playing,
        `playing ${playing}`,
      );
      await sleep(1000);
      expect(playPresses()).toBe(count);
    }
  });
});

const cardFile = '/sdcard/Music/Salt Roads/02 Ropewalk.flac';
const cardFileBytes = 48 * 1024;

/** Asks for a place to save the card's file, and picks `destination` in the real dialog. */
async function chooseInDialog(run: Run, destination: string): Promise<void> {
  await begin(run, 'helix_choose_file', { name: cardFile });
  await dialogShown();
  await screenshot('save-dialog');
  await typeAndEnter(destination);
  expect(await settled(run, 'helix_choose_file')).toEqual({ resolved: destination });
}

describe('the tray', () => {
  test("shows a unit's names in its menu and tooltip as text, never as markup", async () => {
    const run = await connectedTo(await unit('b3'));
    const playing = 2_000_004; // What the unit shows at start.
    const widthsWith = async (name: string, shot: string) => {
      expect(await invoke(run, 'vevidoz_rename', { id: playing, name })).toEqual({
        resolved: null,
      });
      // The unit names what plays as it was when the track started.
      expect(await invoke(run, 'vevidoz_play_item', { id: playing })).toEqual({ resolved: null });
      const track = async () => (await snapshot(run)).status?.track;
      await eventually(async () => (await track()) === name, `${name}, not ${await track()}`);
      return {
        tooltip: await trayPopupWidth('corvani', 'tooltip', `tray-tooltip-${shot}`),
        menu: await trayPopupWidth('corvani', 'menu', `tray-menu-${shot}`),
      };
    };
    // Taken as markup, the first would look as the second does.
    const marked = await widthsWith('<b>x</b> &amp; <i>y</i> &lt;z&gt;', 'marked');
    const looksAlike = await widthsWith('x & y <z>', 'alike');
    // As text, the tags and the entity take some twenty characters more.
    expect(marked.tooltip - looksAlike.tooltip).toBeGreaterThan(60);
    expect(marked.menu - looksAlike.menu).toBeGreaterThan(60);
  });

  test("shows a unit's names as text also in a tray on the bus, whose menus mark keys with _", async () => {
    const tray = keep(await BusTray.start());
    const run = await connectedTo(await unit('b3'));
    const icon = await eventually(async () => tray.icons()[0], 'the icon on the bus');
    const playing = 2_000_004; // What the unit shows at start.
    for (const name of ['a_b <b>x</b> &amp; A && B', 'Rock & Roll_', '__ & _']) {
      expect(await invoke(run, 'vevidoz_rename', { id: playing, name })).toEqual({
        resolved: null,
      });
      expect(await invoke(run, 'vevidoz_play_item', { id: playing })).toEqual({ resolved: null });
      const status = async () => (await snapshot(run)).status;
      await eventually(async () => (await status())?.track === name, name);
      const artist = (await status())?.artist;
      const now = artist ? `${name} — ${artist}` : name;
      const label = async () => (await tray.menuLabels(icon))[0] ?? '';
      const shown = async () => shownLabel(await label());
      await eventually(async () => (await shown()).text === now, `${now}, not ${await label()}`);
      // A key the panel underlines may fall on a sign, never on a letter of the name.
      expect((await shown()).key ?? '').not.toMatch(/\p{L}/u);
      expect(await tray.tooltip(icon)).toEqual({ title: `Corvani\n${now}`, text: '' });
    }
    expect(tray.icons()).toHaveLength(1);
  });
});

describe('saving a file of the card', () => {
  test('writes it where the user chose in the save dialog, and nowhere else', async () => {
    const user = new User();
    const run = await connectedTo(await unit(), user);
    const destination = join(user.home, 'Ropewalk.flac');
    await chooseInDialog(run, destination);
    expect(await invoke(run, 'helix_download', { path: cardFile, dest: destination })).toEqual({
      resolved: cardFileBytes,
    });
    expect(statSync(destination).size).toBe(cardFileBytes);

    expect(
      await invoke(run, 'helix_download', { path: cardFile, dest: join(user.home, 'elsewhere') }),
    ).toEqual({
      rejected: { code: 'invalid', message: 'Corvani can only save to a place you chose.' },
    });
  });

  test("opens in the user's home with the file's name filled in", async () => {
    const user = new User();
    const run = start(user);
    await begin(run, 'helix_choose_file', { name: cardFile });
    await dialogShown();
    await run$('xdotool', ['key', 'Return']);
    expect(await settled(run, 'helix_choose_file')).toEqual({
      resolved: join(user.home, '02 Ropewalk.flac'),
    });
  });
});

describe('closing the window', () => {
  test('hides it in the tray, with a notice the first time only', async () => {
    const user = new User();
    const run = start(user);
    await run.page();
    await closeWindow('Corvani');
    await eventually(hidden, 'the window to hide');
    const [notice = ''] = await eventually(
      async () => (await notices('corvani')).length === 1 && notices('corvani'),
      'the notice',
    );
    await screenshot('tray-notice');
    expect(existsSync(join(user.configuration, 'tray-notice-given'))).toBe(true);
    await dismiss(notice);
    await eventually(async () => (await notices('corvani')).length === 0, 'the notice to go');

    await pickFromTray('corvani', ['Up', 'Up', 'Return']); // Show Corvani
    await eventually(shown, 'the window to come back');
    await closeWindow('Corvani');
    await eventually(hidden, 'the window to hide again');
    await sleep(500);
    expect(await notices('corvani')).toEqual([]);
    expect(run.process.exitCode).toBeNull();

    // A second start brings it back too, and ends.
    const second = start(user);
    expect(await second.exitCode()).toBe(0);
    await eventually(shown, 'the window to come back');

    // And so do the desktop's media controls.
    expect(await invoke(run, 'helix_media_keys', { enabled: true })).toEqual({ resolved: null });
    await closeWindow('Corvani');
    await eventually(hidden, 'the window to hide once more');
    await callPlayer('Raise');
    await eventually(shown, 'the window raised by the controls');

    expect(await invoke(run, 'app_keep_in_tray', { keep: false })).toEqual({ resolved: null });
    await closeWindow('Corvani');
    expect(await run.exitCode()).toBe(0);
  });
});

describe('quitting', () => {
  test('ends the program at once in the middle of a search', async () => {
    // A network that nothing answers on, so that the sweep of it waits out its time-outs.
    // Its far end has no address, so no host of it ever answers.
    const link = `quiet${process.pid % 10000}`;
    await run$('ip', ['link', 'add', link, 'type', 'veth', 'peer', 'name', `${link}-far`]);
    keep({ stop: () => run$('ip', ['link', 'del', link]) });
    await run$('ip', ['address', 'add', '10.213.7.1/16', 'dev', link]);
    await run$('ip', ['link', 'set', `${link}-far`, 'up']);
    await run$('ip', ['link', 'set', link, 'up']);

    const run = start(new User());
    await eventually(async () => {
      const state: Snapshot = await snapshot(run);
      return state.phase === 'searching' && (state.scan?.total ?? 0) > 0;
    }, 'the search to sweep the network');
    await pickFromTray('corvani', ['Up', 'Return']);
    expect(await run.exitCode()).toBe(0);
  });

  test('ends the program at once in the middle of a download, and leaves no part behind', async () => {
    const user = new User();
    const run = await connectedTo(await unit('helix', ['--hold-card-files', '4096']), user);
    const destination = join(user.home, 'Ropewalk.flac');
    await chooseInDialog(run, destination);
    await begin(run, 'helix_download', { path: cardFile, dest: destination });
    // What has come so far is written beside the destination.
    const part = `${destination}.part`;
    await eventually(async () => existsSync(part) && statSync(part).size > 0, 'the download');

    await pickFromTray('corvani', ['Up', 'Return']);
    expect(await run.exitCode()).toBe(0);
    expect(readdirSync(user.home).filter((name) => name.startsWith('Ropewalk'))).toEqual([]);
  });
});
