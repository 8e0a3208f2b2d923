// The desktop's media controls, driven through the session bus alone, as a desktop drives them.
import { describe, expect, test } from 'vitest';
import {
  callPlayer,
  PlayerWatch,
  playerProperty,
  playersOnTheBus,
  rootInterface,
  withoutSessionBus,
} from './bus.ts';
import { eventually, sleep } from './desktop.ts';
import { invoke, snapshot, type Snapshot } from './page.ts';
import { Run, stoppedAfterEach, User } from './program.ts';
import { SimulatedUnit } from './unit.ts';

const keep = stoppedAfterEach();

/** Corvani on a unit of the family, once it is connected to it. */
async function connectedTo(family: 'helix' | 'b3'): Promise<Run> {
  const unit = keep(await SimulatedUnit.start(family));
  const run = keep(Run.start(new User(), { HELIX_ADDRESS: unit.address }));
  await eventually(async () => (await snapshot(run)).phase === 'connected', 'the connection');
  return run;
}

type Metadata = Record<string, unknown>;
const metadata = async () => (await playerProperty('Metadata')) as Metadata;
const status = async (run: Run) =>
  (await snapshot(run)).status as Snapshot['status'] & {
    artist: string | null;
    album: string | null;
  };

/** Waits until the controls show what the session says. */
async function following(run: Run, playback: string): Promise<Metadata> {
  return eventually(async () => {
    const now = await status(run);
    const shown = await metadata();
    const playing = now?.playing ? 'Playing' : 'Paused';
    return (
      playing === playback &&
      (await playerProperty('PlaybackStatus')) === playback &&
      shown['xesam:title'] === now?.track &&
      shown
    );
  }, `${playback} with what the unit plays`);
}

describe("the desktop's media controls", () => {
  test.each(['helix', 'b3'] as const)(
    'show what a %s unit plays, follow it, and drive it',
    async (family) => {
      const run = await connectedTo(family);
      expect(await playersOnTheBus()).toEqual([]);
      expect(await invoke(run, 'helix_media_keys', { enabled: true })).toEqual({ resolved: null });
      expect(await playersOnTheBus()).toEqual(['org.mpris.MediaPlayer2.corvani']);
      // The keys' grab on X11 is only for a desktop where nothing hands them on; under Wayland an
      // X11 program sees a key only while it has the focus, so the grab is not tried there.
      const grab = /MediaPlayPause is not available here: (.*)/.exec(run.output.join(''))?.[1];
      if (process.env.CORVANI_TEST_DESKTOP === 'weston') {
        expect(grab).toBe('a Wayland desktop gives X11 programs no keys of their own');
      } else {
        expect(grab).toBeUndefined();
      }
      const watch = keep(await PlayerWatch.start());
      const told = (what: string, change: (changed: Metadata) => boolean) =>
        eventually(async () => watch.changes.some(change), `the desktop told of ${what}`);

      expect(await playerProperty('Identity', rootInterface)).toBe('Corvani');
      expect(await playerProperty('CanRaise', rootInterface)).toBe(true);
      for (const [name, truth] of [
        ['CanControl', true],
        ['CanPlay', true],
        ['CanGoNext', true],
        ['CanSeek', false],
      ] as const) {
        expect(await playerProperty(name)).toBe(truth);
      }

      // The unit stands still on a track: the controls show it paused, with its names and cover.
      const paused = await following(run, 'Paused');
      const now = await status(run);
      expect(paused).toMatchObject({
        'xesam:title': now?.track,
        'xesam:artist': [now?.artist],
        'xesam:album': now?.album,
      });
      // A B-series unit says how long the track is, and a Helix unit does not.
      const length = (now as { length?: number | null } | null)?.length ?? null;
      if (family === 'helix') {
        expect(length).toBeNull();
        expect(paused).not.toHaveProperty('mpris:length');
      } else {
        expect(length).toBeGreaterThan(0);
        expect(paused['mpris:length']).toBe(Math.round((length ?? 0) * 1_000_000));
      }
      const cover = await fetch(String(paused['mpris:artUrl']));
      expect(cover.status).toBe(200);
      expect((await cover.arrayBuffer()).byteLength).toBeGreaterThan(0);

      // Play starts it, and Play again leaves it playing, where a press of the unit's one
      // play key would stop it.
      await callPlayer('Player.Play');
      const playing = await following(run, 'Playing');
      await told('playing', (changed) => changed.PlaybackStatus === 'Playing');
      await callPlayer('Player.Play');
      await sleep(1500);
      expect((await status(run))?.playing).toBe(true);

      // Next moves on, and a step forward does as the fast-forward key does.
      await callPlayer('Player.Next');
      const next = await eventually(async () => {
        const shown = await following(run, 'Playing');
        return shown['xesam:title'] !== playing['xesam:title'] && shown;
      }, 'the next track');
      expect(next['mpris:trackid']).not.toBe(playing['mpris:trackid']);
      await told('the next track', (changed) => {
        const shown = changed.Metadata as Metadata | undefined;
        return shown?.['xesam:title'] === next['xesam:title'];
      });
      await callPlayer('Player.Previous');
      await eventually(
        async () => (await following(run, 'Playing'))['xesam:title'] === playing['xesam:title'],
        'the track before',
      );
      await callPlayer('Player.Seek', '10000000');
      await eventually(
        async () => (await following(run, 'Playing'))['xesam:title'] === next['xesam:title'],
        'the next track again',
      );

      // Pause stops it, and Pause again leaves it so.
      await callPlayer('Player.Pause');
      await following(run, 'Paused');
      await told('the pause', (changed) => changed.PlaybackStatus === 'Paused');
      await callPlayer('Player.Pause');
      await sleep(1500);
      expect((await status(run))?.playing).toBe(false);
      await callPlayer('Player.PlayPause');
      await following(run, 'Playing');

      // Turned off, Corvani is no player any more.
      expect(await invoke(run, 'helix_media_keys', { enabled: false })).toEqual({ resolved: null });
      await eventually(async () => (await playersOnTheBus()).length === 0, 'the player gone');
      expect(run.output.join('')).not.toMatch(/was not sent/);
    },
    90_000,
  );

  test('say what they cannot do', async () => {
    const run = await connectedTo('b3');
    expect(await invoke(run, 'helix_media_keys', { enabled: true })).toEqual({ resolved: null });
    await expect(callPlayer('Player.OpenUri', 'file:///music/song.flac')).rejects.toThrow(
      /NotSupported/,
    );
    // Nowhere to be sent in a track: the desktop is told it cannot seek, and the unit stays.
    const before = await following(run, 'Paused');
    const position = async () => ((await status(run)) as { position?: number } | null)?.position;
    const at = await position();
    await callPlayer('Player.SetPosition', String(before['mpris:trackid']), '30000000');
    await sleep(1500);
    expect(await position()).toBe(at);
    expect((await metadata())['xesam:title']).toBe(before['xesam:title']);
  });

  test('say that nothing takes a request while no unit is connected, and log what went nowhere', async () => {
    const run = keep(Run.start(new User()));
    await eventually(async () => (await snapshot(run)).phase === 'notFound', 'no unit found');
    expect(await invoke(run, 'helix_media_keys', { enabled: true })).toEqual({ resolved: null });
    expect(await playerProperty('PlaybackStatus')).toBe('Stopped');
    for (const name of ['CanPlay', 'CanPause', 'CanGoNext', 'CanGoPrevious']) {
      expect(await playerProperty(name)).toBe(false);
    }
    await callPlayer('Player.PlayPause');
    await callPlayer('Player.Next');
    await eventually(
      async () => (run.output.join('').match(/was not sent/g) ?? []).length === 2,
      'both requests logged',
    );
    expect(run.output.join('')).toContain(
      '[corvani_lib][WARN] play was not sent: Not connected to a Vevidoz.',
    );
    expect(run.output.join('')).toContain(
      '[corvani_lib][WARN] next was not sent: Not connected to a Vevidoz.',
    );
  });

  test('cannot be joined on a desktop without a session bus, and the keys stay off', async () => {
    const run = keep(Run.start(new User(), withoutSessionBus()));
    expect(await invoke(run, 'helix_media_keys', { enabled: true })).toEqual({
      rejected: {
        code: 'invalid',
        message: 'The media keys could not be claimed. Another app may be holding them.',
      },
    });
    expect(run.output.join('')).toMatch(
      /\[corvani_lib::commands\]\[WARN\] Could not claim the media keys: there is no session bus: /,
    );
  });
});
