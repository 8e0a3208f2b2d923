import { describe, expect, it, vi } from 'vitest';
import { effectScope } from 'vue';
import type { LibraryItem } from '@/bridge/library';
import type { UnitStatus } from '@/bridge/records';
import { connectedTo, preset, station } from '@/bridge/testRecords';
import { settle, storeTests } from '@/store/testStore';
import { breadcrumbTitles, createRadioPanel } from './panelState';

const started = storeTests();
const listing = [station('Radio Wren'), station('Harbour FM'), station('Blue Lantern')];

async function panel(status: Partial<UnitStatus>, ...[options]: Parameters<typeof started>) {
  const test = started({ snapshot: connectedTo('u', status), ...options });
  test.reply('helix_radio_top', () => [...listing]);
  await settle();
  const scope = effectScope();
  const radio = scope.run(() => createRadioPanel(test.helix));
  if (!radio) throw new Error('No panel.');
  await settle();
  return { ...test, radio };
}

describe('the radio panel opens', () => {
  it("on a Helix unit's favourites, asking nothing, or else on the directory's top", async () => {
    const withFavourites = await panel({ favourites: [station('Radio Wren')] });
    expect(withFavourites.radio.tab.value).toBe('favourites');
    expect(withFavourites.names()).not.toContain('helix_radio_top');
    const without = await panel({});
    expect(without.radio.tab.value).toBe('browse');
    expect(without.argsOf('helix_radio_top')).toHaveLength(1);
  });

  it('on the presets of a B-series unit, unless none holds a station', async () => {
    const named = await panel(
      { family: 'bSeries' },
      { before: (shell) => shell.reply('vevidoz_presets', () => [preset(0, 'Radio Wren')]) },
    );
    expect([named.radio.tab.value, named.radio.tabs.value.map((tab) => tab.id)]).toEqual([
      'presets',
      ['presets', 'browse', 'search'],
    ]);
    const empty = await panel(
      { family: 'bSeries' },
      { before: (shell) => shell.reply('vevidoz_presets', () => [preset(0, ''), preset(1, '')]) },
    );
    expect([empty.radio.tab.value, empty.argsOf('helix_radio_top')]).toEqual(['browse', [{}]]);
  });
});

it.each([
  ['Top>Jazz>UK', ['Top', 'Jazz', 'UK'], false],
  [' Top > ', ['Top'], true],
  [null, [], true],
])('the way through the directory %j reads %j', async (breadcrumbs, titles, atTop) => {
  expect(breadcrumbTitles(breadcrumbs)).toEqual(titles);
  const { radio } = await panel({ breadcrumbs });
  expect(radio.atTop.value).toBe(atTop);
});

describe('a favourite', () => {
  it('is removed by a second click within 3 s, and only armed by one after that', async () => {
    const { radio, argsOf } = await panel({ favourites: [station('A'), station('B')] });
    radio.removeFavourite(1);
    expect([radio.armed.value, argsOf('helix_radio_act')]).toEqual([1, []]);
    await vi.advanceTimersByTimeAsync(3000);
    radio.removeFavourite(1);
    expect(radio.armed.value).toBe(1);
    radio.removeFavourite(0);
    await vi.advanceTimersByTimeAsync(2999);
    radio.removeFavourite(0);
    expect(argsOf('helix_radio_act')).toEqual([{ act: 'deleteFavourite', index: 0 }]);
    expect(radio.armed.value).toBeNull();
  });

  it('is not removed by a second click once the favourites have changed under it', async () => {
    const { radio, argsOf, emit } = await panel({ favourites: [station('A'), station('B')] });
    radio.removeFavourite(1);
    emit('helix:state', connectedTo('u', { favourites: [station('B')] }));
    await settle();
    expect(radio.armed.value).toBeNull();
    radio.removeFavourite(1);
    expect(argsOf('helix_radio_act')).toEqual([]);
  });

  it('is added from the listing, and the favourites shown', async () => {
    const { radio, argsOf } = await panel({});
    await radio.add(false, 2);
    expect([argsOf('helix_radio_act'), radio.tab.value]).toEqual([
      [{ act: 'addBrowsed', index: 2 }],
      'favourites',
    ]);
  });
});

describe('a preset', () => {
  async function bSeries() {
    let presets = [preset(0, 'Radio Wren'), preset(1, '')];
    const test = await panel(
      { family: 'bSeries' },
      { before: (shell) => shell.reply('vevidoz_presets', () => presets) },
    );
    test.radio.tab.value = 'browse';
    await settle();
    return { ...test, change: (next: LibraryItem[]) => (presets = next) };
  }

  it('takes the station picked, is named in the notice and shown', async () => {
    const { radio, argsOf, change, helix } = await bSeries();
    await radio.add(false, 2);
    expect(radio.picker.value).toEqual({ fromSearch: false, position: 2 });
    change([preset(0, 'Radio Wren'), preset(1, 'Blue Lantern')]);
    await radio.saveToPreset(1);
    expect(argsOf('vevidoz_save_preset')).toEqual([{ fromSearch: false, index: 2, slot: 1 }]);
    expect(helix.notice.value).toBe('Blue Lantern saved to preset 2.');
    expect([radio.tab.value, radio.presets.value[1]?.name, radio.picker.value]).toEqual([
      'presets',
      'Blue Lantern',
      null,
    ]);
  });

  it('is not picked for a station of a listing that has changed since', async () => {
    const { radio, helix, names } = await bSeries();
    await radio.add(false, 1);
    await radio.add(false, 1);
    expect(radio.picker.value).toBeNull();
    await radio.add(false, 1);
    await helix.radioTop();
    await settle();
    expect(radio.picker.value).toBeNull();
    await radio.saveToPreset(0);
    expect(names()).not.toContain('vevidoz_save_preset');
  });
});

it('searches only for something', async () => {
  const { radio, argsOf } = await panel({});
  radio.search('   ');
  radio.search(' Jazz ');
  expect(argsOf('helix_radio_search')).toEqual([{ text: ' Jazz ' }]);
});

it('keeps a logo that failed from being shown again', async () => {
  const { radio } = await panel({});
  const wren = station('Radio Wren', { logo: 'http://radio.example/wren.png' });
  expect(radio.showsLogo(wren)).toBe(true);
  radio.logoFailed(wren.logo);
  expect(radio.showsLogo(wren)).toBe(false);
});
