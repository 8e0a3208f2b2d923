import { describe, expect, it, vi } from 'vitest';
import { connectedTo, unitStatus } from '@/bridge/testRecords';
import { settle } from '@/store/testStore';
import { rendered, textsOf, viewTests } from '../testView';
import NowPlaying from './NowPlaying.vue';
import { lineBelow, titleOf } from './nowPlayingText';

const mount = viewTests();
const bSeries = { family: 'bSeries', zone: null } as const;
const playingTrack = {
  playing: true,
  track: 'Folded Boats',
  artist: 'Mira Olsk & the Tovelings',
  album: 'Paper Harbour',
} as const;

async function shown(changes: Parameters<typeof unitStatus>[0] = {}) {
  const view = await mount(NowPlaying, {}, { snapshot: connectedTo('unit', changes) });
  const button = (label: string) =>
    view.host.querySelector<HTMLButtonElement>(`button[aria-label="${label}"]`);
  const slider = (label: string) =>
    view.host.querySelector<HTMLInputElement>(`input[aria-label="${label}"]`);
  return { ...view, button, slider };
}

describe('the line under the title', () => {
  const status = unitStatus;
  it.each([
    ['the artist', status({ artist: 'Halden Marsh', station: 'Radio Wren' }), true, 'Halden Marsh'],
    [
      'the station under its song',
      status({ station: 'Radio Wren', track: 'Ropewalk' }),
      true,
      'Radio Wren',
    ],
    [
      'a station with no song of its own',
      status({ station: 'Radio Wren', track: 'Radio Wren' }),
      true,
      'Internet radio',
    ],
    [
      'a stream that plays',
      status({ source: 'Internet RADIO', playing: true }),
      true,
      'Internet radio',
    ],
    ['a stream with a title', status({ source: 'radio', track: 'News' }), true, 'Internet radio'],
    [
      'a track of its own',
      status({
        source: 'Radio',
        track: 'News',
        station: null,
        artist: null,
        playing: false,
        cdReady: true,
      }),
      true,
      'Internet radio',
    ],
    ['a bare track', status({ track: 'Bramley', cdReady: true }), true, ''],
    [
      'a B-series with a disc',
      status({ cdReady: true }),
      false,
      'Disc ready. Play it from the CD tab.',
    ],
    ['a B-series without', status({ source: 'Radio' }), false, 'Pick something from the library.'],
    [
      'a Helix with a disc',
      status({ cdReady: true, sdMounted: true }),
      true,
      'Disc ready. Pick a track or press play.',
    ],
    ['a Helix with a card', status({ sdMounted: true }), true, 'Pick something from the SD card.'],
    ['a Helix with neither', status(), true, 'Insert a disc or an SD card.'],
  ])('names %s', (_case, unit, isHelix, line) => {
    expect(lineBelow(unit, isHelix)).toBe(line);
  });

  it('comes under the track, else the station, else "Nothing playing"', () => {
    expect(titleOf(status({ track: 'Ropewalk', station: 'Radio Wren' }))).toBe('Ropewalk');
    expect(titleOf(status({ station: 'Radio Wren' }))).toBe('Radio Wren');
    expect(titleOf(status())).toBe('Nothing playing');
  });
});

describe('now playing', () => {
  it('shows the titles as text, whatever markup they carry', async () => {
    const view = await shown({
      ...playingTrack,
      track: '<img src=x onerror="alert(1)"><b>Loud</b>',
    });
    expect(textsOf(view.host, 'h2')).toEqual(['<img src=x onerror="alert(1)"><b>Loud</b>']);
    expect(view.host.querySelector('h2 b, h2 img')).toBeNull();
    expect(textsOf(view.host, '.track-titles p')).toEqual([
      'Mira Olsk & the Tovelings',
      'Paper Harbour',
    ]);
    expect(view.host.querySelector('section')?.getAttribute('aria-label')).toBe('Now playing');
  });

  it('presses the unit’s keys, and plays or stops by the one button', async () => {
    const view = await shown(playingTrack);
    for (const label of ['Eject', 'Back', 'Stop', 'Next']) view.button(label)?.click();
    await rendered();
    expect(view.argsOf('helix_press').map(({ key }) => key)).toEqual([
      'eject',
      'back',
      'play',
      'next',
    ]);
    expect(view.button('Stop')?.title).toBe('Play / Stop (Space)');
    view.emit('helix:state', connectedTo('unit', { ...playingTrack, playing: false }));
    await rendered();
    expect(view.button('Play')).not.toBeNull();
  });

  it('leaves a station no tracks to skip, and while it starts only the eject', async () => {
    const favourite = { name: 'Radio Wren', desc: null, logo: null, kind: 'station' } as const;
    const view = await shown({ source: 'Radio', station: 'Radio Wren', favourites: [favourite] });
    for (const label of ['Back', 'Next']) {
      expect(view.button(label)?.disabled).toBe(true);
      expect(view.button(label)?.title).toBe('Not available on radio');
    }
    expect(view.button('Remove from favourites')?.classList.contains('accent')).toBe(true);
    expect(view.button('Random play')).toBeNull();

    void view.helix.radioPlayListed(0, 'Harbour FM');
    await rendered();
    expect(view.button('Play')?.disabled).toBe(true);
    view.button('Eject')?.click();
    await settle();
    expect(view.argsOf('helix_press')).toEqual([{ key: 'eject' }]);
  });

  it('turns random play over, and shows the unit’s answer rather than its own guess', async () => {
    const view = await shown({ ...bSeries, ...playingTrack, shuffle: false });
    const random = () => view.button('Random play');
    expect(random()?.getAttribute('role')).toBe('switch');
    expect(random()?.title).toBe('Random play is off');
    view.reply('vevidoz_set_shuffle', () => {
      throw { code: 'invalid', message: 'This zone has no random play.' };
    });
    random()?.click();
    await settle();
    expect(view.argsOf('vevidoz_set_shuffle')).toEqual([{ on: true }]);
    expect(view.helix.notice.value).toBe('This zone has no random play.');
    expect(random()?.getAttribute('aria-checked')).toBe('false');

    view.emit('helix:state', connectedTo('unit', { ...bSeries, ...playingTrack, shuffle: true }));
    await rendered();
    expect(random()?.title).toBe('Random play is on');
    expect(random()?.classList.contains('accent')).toBe(true);
  });

  it('keeps the place of random play on a unit without it', async () => {
    const view = await shown(playingTrack);
    expect(view.button('Random play')).toBeNull();
    expect(view.host.querySelector('.transport-controls .room')).not.toBeNull();
  });

  it('sets the volume from its slider', async () => {
    const view = await shown({ ...playingTrack, volume: 30 });
    const volume = view.slider('Volume');
    expect(volume?.style.getPropertyValue('--fill')).toBe('30%');
    if (volume) volume.value = '70';
    volume?.dispatchEvent(new Event('input'));
    await settle();
    expect(textsOf(view.host, '.volume-row .figures')).toEqual(['70']);
    await vi.advanceTimersByTimeAsync(120);
    expect(view.argsOf('helix_set_volume')).toEqual([{ volume: 70 }]);
  });

  it.each([
    [
      'a track it can move through',
      { position: 30, length: 200, seekable: true },
      { label: 'Position in the track', value: '150', said: '0:30 of 3:20', disabled: false },
    ],
    [
      'a track on another zone',
      { position: 30, length: 200, seekable: false },
      { label: 'How far into the track', value: '150', said: '0:30 of 3:20', disabled: true },
    ],
  ])('puts the clock of %s on its slider', async (_case, times, slider) => {
    const view = await shown({ ...bSeries, ...playingTrack, ...times });
    const input = view.slider(slider.label);
    expect(input?.value).toBe(slider.value);
    expect(input?.getAttribute('aria-valuetext')).toBe(slider.said);
    expect(input?.style.getPropertyValue('--fill')).toBe('15%');
    expect(input?.disabled).toBe(slider.disabled);
    expect(input?.title).toBe(
      slider.disabled ? "Moving through a track works on the Vevidoz's own speakers" : '',
    );
    expect(textsOf(view.host, '.track-time > span')).toEqual(['0:30', '3:20']);
  });

  it('seeks where the slider is let go', async () => {
    const view = await shown({
      ...bSeries,
      ...playingTrack,
      position: 30,
      length: 200,
      seekable: true,
    });
    const input = view.slider('Position in the track');
    if (input) input.value = '500';
    input?.dispatchEvent(new Event('input'));
    await settle();
    expect(textsOf(view.host, '.track-time > span')).toEqual(['1:40', '3:20']);
    expect(view.argsOf('vevidoz_seek')).toEqual([]);
    input?.dispatchEvent(new Event('change'));
    await settle();
    expect(view.argsOf('vevidoz_seek')).toEqual([{ fraction: 0.5 }]);
  });

  it('shows the time left when that is all the unit says, and no clock without it', async () => {
    const view = await shown({ ...bSeries, ...playingTrack, remaining: 95 });
    const left = view.host.querySelector('[role="timer"]');
    expect(left?.getAttribute('aria-label')).toBe('Time left in the track');
    expect(left?.textContent?.trim()).toBe('1:35 left');
    view.emit('helix:state', connectedTo('unit', { ...bSeries, ...playingTrack }));
    await rendered();
    expect(view.host.querySelector('.track-time')).toBeNull();
  });

  it('redraws only what a poll changed', async () => {
    const view = await shown({
      ...bSeries,
      ...playingTrack,
      position: 30,
      length: 200,
      volume: 30,
    });
    await vi.advanceTimersByTimeAsync(1000);
    const parts = '.cover-art, .track-titles, .track-time, .transport-controls, .volume-row';
    const touched = new Set<string>();
    const watcher = new MutationObserver((changes) => {
      for (const { target } of changes) {
        const element = target instanceof Element ? target : target.parentElement;
        touched.add(element?.closest(parts)?.classList[0] ?? 'elsewhere');
      }
    });
    watcher.observe(view.host, {
      subtree: true,
      childList: true,
      attributes: true,
      characterData: true,
    });
    view.emit(
      'helix:state',
      connectedTo('unit', { ...bSeries, ...playingTrack, position: 31, length: 200, volume: 44 }),
    );
    await rendered();
    watcher.disconnect();
    expect([...touched]).toEqual(['volume-row']);
  });

  it('shows the picture of what plays, and the disc where the picture cannot be drawn', async () => {
    const view = await mount(
      NowPlaying,
      {},
      {
        snapshot: connectedTo('unit', { ...playingTrack, artPath: '/sdcard/Music/cover.jpg' }),
        before: (shell) => shell.reply('helix_art', () => new Uint8Array([0x89, 0x50, 1]).buffer),
      },
    );
    await settle();
    const picture = view.host.querySelector('img');
    expect(picture?.alt).toBe('Cover art');
    expect(picture?.getAttribute('src')).toBe(view.helix.artUrl.value);
    picture?.dispatchEvent(new Event('error'));
    await rendered();
    expect(view.host.querySelector('img:not(.cover-leave-active)')).toBeNull();
    expect(view.host.querySelector('svg.disc')?.classList.contains('turning')).toBe(true);
  });
});
