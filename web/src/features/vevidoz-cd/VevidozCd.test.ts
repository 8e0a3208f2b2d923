import { describe, expect, it, vi } from 'vitest';
import type { DiscMatch } from '@/bridge/library';
import type { JsonValue } from '@/bridge/records';
import { connectedTo } from '@/bridge/testRecords';
import { settle } from '@/store/testStore';
import { InSight, rendered, textsOf, viewTests } from '../testView';
import VevidozCd from './VevidozCd.vue';

const mount = viewTests();

const unit = (changes = {}) => connectedTo('b', { family: 'bSeries', cdReady: true, ...changes });
const release: DiscMatch = {
  artist: 'Kell Quartet',
  album: 'Harbour Lights',
  year: '2004',
  tracks: ['Lamp', '', 'Quay'],
  cover: null,
};

async function cdOn(unitMatches: JsonValue, found: DiscMatch[] = [], changes = {}, filter = '') {
  const view = await mount(
    VevidozCd,
    { filter },
    {
      snapshot: unit(changes),
      before: (shell) => {
        shell.reply('vevidoz_cd_matches', () => unitMatches);
        shell.reply('vevidoz_disc_lookup', () => found);
      },
    },
  );
  await settle();
  await rendered();
  const button = (name: string) =>
    [...view.host.querySelectorAll('button')].find((each) => each.textContent?.trim() === name);
  return { ...view, button };
}

describe('the B-series CD view', () => {
  it('says when there is no disc', async () => {
    const { host } = await cdOn([], [], { cdReady: false });
    expect(textsOf(host, 'h2, p')).toEqual([
      'No disc',
      'Put a CD in the Vevidoz and it will appear here.',
    ]);
  });

  it('offers a choice only between two releases or more, and names empty titles', async () => {
    const one = await cdOn([], [release]);
    expect(one.host.querySelector('fieldset')).toBeNull();
    expect(textsOf(one.host, 'h2')).toEqual(['Harbour Lights']);
    expect(textsOf(one.host, 'ol .name')).toEqual(['Lamp', 'Track 2', 'Quay']);

    const two = await cdOn([{ album: 'Slipway', tracks: ['A', 'B', 'C'] }], [release]);
    expect(textsOf(two.host, 'legend')).toEqual(['Which release is this?']);
    expect(textsOf(two.host, '.release .small')).toEqual([
      '3 tracks',
      'Kell Quartet · 2004 · 3 tracks · MusicBrainz',
    ]);
    const second = two.host.querySelectorAll<HTMLInputElement>('input[name=cd-match]')[1];
    if (second) {
      second.checked = true;
      second.dispatchEvent(new Event('change'));
    }
    await rendered();
    expect(textsOf(two.host, 'h2')).toEqual(['Harbour Lights']);
  });

  it('shows the disc for a release whose cover could not be loaded, as for one without', async () => {
    vi.stubGlobal('IntersectionObserver', InSight);
    const { host, names } = await mount(
      VevidozCd,
      { filter: '' },
      {
        snapshot: unit(),
        before: (shell) => {
          shell.reply('vevidoz_cd_matches', () => [{ album: 'Slipway', tracks: ['A', 'B'] }]);
          shell.reply('vevidoz_disc_lookup', () => [
            { ...release, cover: 'https://covers.example/harbour.jpg' },
            { ...release, album: 'Quay' },
          ]);
          shell.reply('web_image', () => Promise.reject({ code: 'invalid', message: 'None.' }));
        },
      },
    );
    await settle();
    await rendered();
    await settle();
    await rendered();
    expect(names()).toContain('web_image');
    // The header's tile, then one a release.
    const tiles = [...host.querySelectorAll('.icon-tile')];
    expect(tiles.map((tile) => tile.querySelector('svg') !== null)).toEqual([
      true,
      true,
      true,
      true,
    ]);
  });

  it('edits the names in fields, which every track shows whatever the filter', async () => {
    const { host, button } = await cdOn([], [release], {}, 'Quay');
    expect(textsOf(host, 'ol .name')).toEqual(['Quay']);
    button('Edit')?.click();
    await rendered();
    const labels = [...host.querySelectorAll('input')].map((input) =>
      input.getAttribute('aria-label'),
    );
    expect(labels).toEqual(['Album', 'Artist', 'Track 1', 'Track 2', 'Track 3']);
    expect(button('Edit')).toBeUndefined();
    button('Cancel')?.click();
    await rendered();
    expect(host.querySelectorAll('input')).toHaveLength(0);
  });

  it('shows the rip under way and keeps the disc from being played', async () => {
    const { host, button } = await cdOn([], [release], {
      raw: { cdstatus: 'Ripping track 2 of 3', background: 'Idle' },
    });
    expect(textsOf(host, '[role=status]')).toEqual(['Ripping track 2 of 3']);
    expect([
      button('Play CD')?.disabled,
      button('Rip')?.disabled,
      button('Edit')?.disabled,
    ]).toEqual([true, true, true]);
    expect(button('Play CD')?.title).toBe("The disc can't be played while it's being ripped");
    expect(
      [...host.querySelectorAll<HTMLButtonElement>('ol button')].every((row) => row.disabled),
    ).toBe(true);
    vi.clearAllTimers();
  });
});
