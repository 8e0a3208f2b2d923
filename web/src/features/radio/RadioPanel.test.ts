import { describe, expect, it, vi } from 'vitest';
import type { RadioEntry } from '@/bridge/records';
import { connectedTo, preset, station } from '@/bridge/testRecords';
import { deferred } from '@/bridge/testShell';
import { settle } from '@/store/testStore';
import { buttonNamed, rendered, textsOf, viewTests } from '../testView';
import RadioPanel from './RadioPanel.vue';

const mount = viewTests();

const click = async (element: Element | null | undefined) => {
  (element as HTMLElement | null)?.click();
  // Long enough for the tab that leaves to have faded out.
  await vi.advanceTimersByTimeAsync(500);
  await rendered();
};

describe('the radio panel', () => {
  it('lists the directory with its folders, and a station starting on a Helix unit', async () => {
    const { host, emit } = await mount(
      RadioPanel,
      {},
      {
        snapshot: connectedTo('h', { station: 'Radio Wren', breadcrumbs: 'Top>Genres' }),
        before: (shell) =>
          shell.reply('helix_radio_top', () => [
            { name: 'Jazz', desc: null, logo: null, kind: 'folder' },
            station('Radio Wren', { desc: 'Talk & music' }),
            station('Harbour FM'),
          ]),
      },
    );
    await settle();
    await rendered();
    expect(textsOf(host, '[role=tab]')).toEqual(['Favourites', 'Browse', 'Search']);
    expect(textsOf(host, '.path-bar .crumb')).toEqual(['Top', 'Genres']);
    expect(textsOf(host, 'li .name')).toEqual(['Jazz', 'Radio Wren', 'Harbour FM']);
    expect(host.querySelector('[aria-current=true]')?.textContent).toContain('Radio Wren');
    const addLabels = () =>
      [...host.querySelectorAll('[aria-label^="Add "]')].map((button) =>
        button.getAttribute('aria-label'),
      );
    expect(addLabels()).toEqual(['Add Radio Wren to favourites', 'Add Harbour FM to favourites']);
    // A favourite already is not offered again: the unit would hold it twice.
    emit(
      'helix:state',
      connectedTo('h', {
        station: 'Radio Wren',
        breadcrumbs: 'Top>Genres',
        favourites: [station('Harbour FM')],
      }),
    );
    await settle();
    await rendered();
    expect(addLabels()).toEqual(['Add Radio Wren to favourites']);
    await click(host.querySelectorAll('li .main')[2]);
    expect(textsOf(host, '[role=status]')).toContain('Starting… a station takes about 25 seconds');
  });

  it("opens a B-series unit's preset picker under the station, and closes it on Escape", async () => {
    const { host, argsOf } = await mount(
      RadioPanel,
      {},
      {
        snapshot: connectedTo('b', { family: 'bSeries' }),
        before: (shell) => {
          shell.reply('vevidoz_presets', () => [preset(0, 'Radio Wren'), preset(1, '')]);
          shell.reply('helix_radio_top', () => [station('Radio Wren'), station('Harbour FM')]);
        },
      },
    );
    await settle();
    await rendered();
    expect(textsOf(host, 'ol li .name')).toEqual(['Radio Wren', 'Empty']);
    await click(host.querySelectorAll('[role=tab]')[1]);
    const save = host.querySelector('[aria-label="Save Harbour FM to a preset"]');
    await click(save);
    expect(save?.getAttribute('aria-expanded')).toBe('true');
    const picker = host.querySelector('[aria-label="Save Harbour FM to a preset"].preset-picker');
    expect(textsOf(host, '.preset-picker .preset')).toEqual(['1Radio Wren', '2Empty']);
    expect(picker?.closest('li')?.textContent).toContain('Harbour FM');
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    await rendered();
    expect(host.querySelector('.preset-picker')).toBeNull();
    await click(save);
    await click(host.querySelectorAll('.preset-picker .preset')[1]);
    expect(argsOf('vevidoz_save_preset')).toEqual([{ fromSearch: false, index: 1, slot: 1 }]);
  });

  it("says that a B-series unit's presets could not be read, rather than none, and reads them again", async () => {
    const { host, reply } = await mount(
      RadioPanel,
      {},
      {
        snapshot: connectedTo('b', { family: 'bSeries' }),
        before: (shell) => {
          shell.reply('vevidoz_presets', () =>
            Promise.reject({ code: 'timeout', message: 'The Vevidoz did not answer.' }),
          );
          shell.reply('helix_radio_top', () => [station('Radio Wren')]);
        },
      },
    );
    await settle();
    await rendered();
    // The panel goes on to the directory, as it does for a unit without presets.
    expect(textsOf(host, '[role=tab][aria-selected=true]')).toEqual(['Browse']);
    await click(host.querySelectorAll('[role=tab]')[0]);
    await settle();
    await rendered();
    expect(textsOf(host, '.empty-state h2')).toEqual(['Couldn’t read the presets']);
    reply('vevidoz_presets', () => [preset(0, 'Jazz FM'), preset(1, '')]);
    buttonNamed('Try again')?.click();
    await settle();
    await rendered();
    expect([textsOf(host, 'ol li .name'), textsOf(host, '.empty-state h2')]).toEqual([
      ['Jazz FM', 'Empty'],
      [],
    ]);
  });

  it('tells what a search found', async () => {
    const { host, reply } = await mount(
      RadioPanel,
      {},
      {
        snapshot: connectedTo('h', { favourites: [station('Radio Wren')] }),
      },
    );
    await click(host.querySelectorAll('[role=tab]')[2]);
    expect(textsOf(host, '.list-note')).toEqual([
      'Search thousands of stations by name, place or style.',
    ]);
    reply('helix_radio_search', () => []);
    const input = host.querySelector('input');
    if (input) {
      input.value = 'Nowhere';
      input.dispatchEvent(new Event('input'));
    }
    await rendered();
    host.querySelector('form')?.dispatchEvent(new Event('submit'));
    await settle();
    await rendered();
    expect(textsOf(host, '.list-note')).toEqual(['No stations found.']);
  });

  it('moves through the directory one listing at a time', async () => {
    const level = deferred<RadioEntry[]>();
    const { argsOf } = await mount(
      RadioPanel,
      {},
      {
        snapshot: connectedTo('h', { breadcrumbs: 'Top>Jazz>UK' }),
        before: (shell) => {
          shell.reply('helix_radio_top', () => [station('Radio Wren')]);
          shell.reply('helix_radio_back', () => level.promise);
        },
      },
    );
    await settle();
    await rendered();
    const up = buttonNamed('Up a level');
    const home = buttonNamed('Back to the top');
    expect([up?.disabled, home?.disabled]).toEqual([false, false]);
    up?.click();
    await rendered();
    expect([up?.disabled, home?.disabled]).toEqual([true, true]);
    up?.click();
    home?.click();
    level.resolve([station('Harbour FM')]);
    await settle();
    await rendered();
    expect([up?.disabled, home?.disabled]).toEqual([false, false]);
    expect(argsOf('helix_radio_back')).toHaveLength(1);
    expect(argsOf('helix_radio_top')).toHaveLength(1);
  });

  it('says that the directory could not be read, rather than empty, and reads it again', async () => {
    const { host, reply } = await mount(
      RadioPanel,
      {},
      {
        snapshot: connectedTo('h'),
        before: (shell) =>
          shell.reply('helix_radio_top', () =>
            Promise.reject({ code: 'timeout', message: 'The Helix did not answer.' }),
          ),
      },
    );
    await settle();
    await rendered();
    expect([textsOf(host, 'h2'), textsOf(host, '.list-note')]).toEqual([
      ['Couldn’t read the station directory'],
      [],
    ]);
    reply('helix_radio_top', () => [station('Radio Wren')]);
    buttonNamed('Try again')?.click();
    await settle();
    await rendered();
    expect([textsOf(host, 'li .name'), textsOf(host, 'h2')]).toEqual([['Radio Wren'], []]);
  });
});
