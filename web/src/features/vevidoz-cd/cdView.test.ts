import { describe, expect, it, vi } from 'vitest';
import { effectScope } from 'vue';
import type { DiscMatch, RipStarted } from '@/bridge/library';
import type { JsonValue } from '@/bridge/records';
import { connectedTo } from '@/bridge/testRecords';
import { deferred } from '@/bridge/testShell';
import { settle, storeTests } from '@/store/testStore';
import type { RipWatch } from '../rip-watch/useRipWatch';
import { createCdView } from './cdView';

const started = storeTests();
const disc = (cdReady = true) => connectedTo('b', { family: 'bSeries', cdReady });

const slipway = {
  artist: 'Wenna Calloway',
  album: 'Songs from the Slipway',
  art: 'http://covers.example/slipway.jpg',
  tracks: ['Overture', 'Cartwheels'],
};
const harbour: DiscMatch = {
  artist: 'Kell Quartet',
  album: 'Harbour Lights',
  year: '2004',
  tracks: ['Lamp', 'Quay'],
  cover: 'https://covers.example/harbour.jpg',
};

function cdView(...options: Parameters<typeof started>) {
  const test = started(...options);
  const coverAfterRip = vi.fn();
  const ripWatch = { coverAfterRip } as unknown as RipWatch;
  const scope = effectScope();
  const view = scope.run(() => createCdView(test.helix, ripWatch));
  if (!view) throw new Error('No view.');
  return { ...test, notice: test.helix.notice, view, coverAfterRip, leave: () => scope.stop() };
}

describe('the releases of the disc', () => {
  it("come from the unit at once, and then with MusicBrainz's after them", async () => {
    const lookup = deferred<DiscMatch[]>();
    const { view } = cdView({
      snapshot: disc(),
      before: (shell) => {
        shell.reply('vevidoz_cd_matches', () => [slipway]);
        shell.reply('vevidoz_disc_lookup', () => lookup.promise);
      },
    });
    await settle();
    expect(view.matches.value.map((match) => match.album)).toEqual(['Songs from the Slipway']);
    lookup.resolve([harbour]);
    await settle();
    expect(view.matches.value.map((match) => match.source)).toEqual(['Vevidoz', 'MusicBrainz']);
  });

  it('of a disc taken out are dropped when they answer late, and the new disc is ripped by its own', async () => {
    const units = [deferred<JsonValue>(), deferred<JsonValue>()];
    const lookups = [deferred<DiscMatch[]>(), deferred<DiscMatch[]>()];
    const [firstUnit, secondUnit] = units;
    const [firstLookup, secondLookup] = lookups;
    const { view, emit, argsOf } = cdView({
      snapshot: disc(false),
      before: (shell) => {
        shell.reply('vevidoz_cd_matches', () => units.shift()?.promise ?? null);
        shell.reply('vevidoz_disc_lookup', () => lookups.shift()?.promise ?? []);
      },
    });
    await settle();
    emit('helix:state', disc());
    await settle();
    firstUnit?.resolve([slipway]);
    await settle();
    emit('helix:state', disc(false));
    await settle();
    emit('helix:state', disc());
    await settle();
    firstLookup?.resolve([harbour]);
    await settle();
    expect(view.match.value).toBeNull();
    secondUnit?.resolve([{ ...slipway, album: 'Second Disc', art: null }]);
    await settle();
    secondLookup?.resolve([]);
    await settle();
    expect(view.matches.value.map((match) => match.album)).toEqual(['Second Disc']);
    await view.rip();
    expect(argsOf('vevidoz_rip')).toMatchObject([{ rip: { album: 'Second Disc' } }]);
  });

  it('are forgotten, with the edit, when the disc comes out', async () => {
    const { view, emit } = cdView({
      snapshot: disc(),
      before: (shell) => shell.reply('vevidoz_cd_matches', () => [slipway, { album: 'Other' }]),
    });
    await settle();
    view.choose(1);
    view.startEditing();
    emit('helix:state', disc(false));
    await settle();
    expect([view.matches.value, view.edit.value, view.chosen.value]).toEqual([[], null, 0]);
  });
});

describe('a rip', () => {
  async function ready(started: RipStarted | Promise<RipStarted> = { withNames: true }) {
    const test = cdView({
      snapshot: disc(),
      before: (shell) => {
        shell.reply('vevidoz_cd_matches', () => [slipway]);
        shell.reply('vevidoz_disc_lookup', () => [harbour]);
        shell.reply('vevidoz_rip', () => started);
      },
    });
    await settle();
    return test;
  }

  it('needs an artist and an album', async () => {
    const { view, names, notice } = await ready();
    view.startEditing();
    if (view.edit.value) view.edit.value.album = '   ';
    await view.rip();
    expect(names()).not.toContain('vevidoz_rip');
    expect(notice.value).toBe('Add an artist and an album name first.');
  });

  it("sends the names as typed, with the chosen release's art and place", async () => {
    const { view, argsOf, notice, coverAfterRip } = await ready();
    view.startEditing();
    if (view.edit.value) view.edit.value.tracks[1] = ' Cartwheels (Reprise) ';
    await view.rip();
    expect(argsOf('vevidoz_rip')).toEqual([
      {
        rip: {
          artist: 'Wenna Calloway',
          album: 'Songs from the Slipway',
          art: 'http://covers.example/slipway.jpg',
          tracks: ['Overture', ' Cartwheels (Reprise) '],
          index: 0,
        },
      },
    ]);
    expect(notice.value).toBe(
      "Ripping Songs from the Slipway onto the Vevidoz. It appears in the library when it's done.",
    );
    // The unit was handed that picture already.
    expect(coverAfterRip).toHaveBeenLastCalledWith(null);
    expect(view.edit.value).toBeNull();
  });

  it("from the unit's own lookup says that changed names were not used", async () => {
    const { view, notice } = await ready({ withNames: false });
    view.startEditing();
    if (view.edit.value) view.edit.value.album = 'My Own Name';
    await view.rip();
    expect(notice.value).toBe(
      "This Vevidoz named the rip from its own lookup, so your changes weren't used. You can rename Songs from the Slipway in the Library once it's there.",
    );
    await view.rip();
    expect(notice.value).toBe(
      "Ripping Songs from the Slipway onto the Vevidoz. It appears in the library when it's done.",
    );
  });

  it('of a MusicBrainz release leaves its cover for the album', async () => {
    const { view, coverAfterRip } = await ready();
    view.choose(1);
    view.startEditing();
    if (view.edit.value) view.edit.value.artist = 'The Kell Quartet';
    await view.rip();
    expect(coverAfterRip).toHaveBeenLastCalledWith({
      artist: 'The Kell Quartet',
      album: 'Harbour Lights',
      url: 'https://covers.example/harbour.jpg',
    });
  });

  it('that fails keeps the edit, and only one is sent at a time', async () => {
    const answer = deferred<RipStarted>();
    const { view, argsOf, notice } = await ready(answer.promise);
    view.startEditing();
    const first = view.rip();
    await view.rip();
    answer.reject({ code: 'http', message: 'The Vevidoz answered with an error (HTTP 409).' });
    await first;
    expect(argsOf('vevidoz_rip')).toHaveLength(1);
    expect([notice.value, view.edit.value?.album, view.sending.value]).toEqual([
      'The Vevidoz answered with an error (HTTP 409).',
      'Songs from the Slipway',
      false,
    ]);
  });
});
