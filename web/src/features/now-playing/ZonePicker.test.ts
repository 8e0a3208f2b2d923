import { describe, expect, it } from 'vitest';
import { connectedTo } from '@/bridge/testRecords';
import { settle } from '@/store/testStore';
import { textsOf, viewTests } from '../testView';
import ZonePicker from './ZonePicker.vue';

const mount = viewTests();

async function picker(zone: string | null = 'Sitting Room') {
  const zones = ['Sitting Room', 'Kitchen', 'A Very Long Name for the Room over the Garage'];
  const view = await mount(ZonePicker, {}, { snapshot: connectedTo('unit', { zone, zones }) });
  const trigger = () => view.host.querySelector<HTMLButtonElement>('button[aria-haspopup]');
  const list = () => view.host.querySelector('[role="listbox"]:not(.pop-leave-active)');
  const option = (name: string) =>
    [...(list()?.querySelectorAll<HTMLButtonElement>('[role="option"]') ?? [])].find(
      (found) => found.textContent?.trim() === name,
    );
  const open = async () => {
    trigger()?.click();
    await settle();
  };
  return { ...view, trigger, list, option, open };
}

describe('the zone menu', () => {
  it('lists the zones to play to, the current one checked', async () => {
    const view = await picker();
    expect(textsOf(view.host, 'button[aria-haspopup]')).toEqual(['Sitting Room']);
    await view.open();
    expect(view.list()?.getAttribute('aria-label')).toBe('Zone');
    expect(textsOf(view.host, '.heading')).toEqual(['Play to']);
    expect(
      [...view.host.querySelectorAll('[role="option"]')].map((option) => [
        option.textContent?.trim(),
        option.getAttribute('aria-selected'),
        !!option.querySelector('.check'),
      ]),
    ).toEqual([
      ['Sitting Room', 'true', true],
      ['Kitchen', 'false', false],
      ['A Very Long Name for the Room over the Garage', 'false', false],
    ]);
  });

  it('plays to the zone chosen, and sends nothing for the one already current', async () => {
    const view = await picker();
    await view.open();
    view.option('Sitting Room')?.click();
    await settle();
    expect(view.list()).toBeNull();
    await view.open();
    view.option('Kitchen')?.click();
    await settle();
    expect(view.argsOf('helix_pick_zone')).toEqual([{ zone: 'Kitchen' }]);
    expect(view.list()).toBeNull();
  });

  it('closes on Escape and on a click outside', async () => {
    const view = await picker();
    await view.open();
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    await settle();
    expect(view.list()).toBeNull();
    await view.open();
    document.body.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
    document.body.dispatchEvent(new PointerEvent('click', { bubbles: true }));
    await settle();
    expect(view.list()).toBeNull();
    expect(view.argsOf('helix_pick_zone')).toEqual([]);
  });

  it('says so when the unit names no zone', async () => {
    const view = await picker(null);
    expect(textsOf(view.host, 'button[aria-haspopup]')).toEqual(['No zone']);
  });
});
