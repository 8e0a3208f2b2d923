import { describe, expect, it } from 'vitest';
import type { LibraryItem } from '@/bridge/library';
import { connectedTo } from '@/bridge/testRecords';
import { settle } from '@/store/testStore';
import { textsOf, viewTests } from '../testView';
import ConfirmRow from './ConfirmRow.vue';
import RenameItem from './RenameItem.vue';
import { renamePlan } from './renamePlan';

const mount = viewTests();
const album: LibraryItem = {
  id: 1_000_002,
  kind: 'album',
  name: 'Inland',
  artist: 'Halden Marsh',
  album: null,
  count: 2,
};
const track: LibraryItem = { ...album, id: 2_000_004, kind: 'track', album: 'Inland', count: null };

describe('what a rename changes', () => {
  it('changes only what differs, and refuses a name left empty', () => {
    for (const [item, name, artist, plan] of [
      [album, ' Inland ', 'Halden Marsh', { name: null, artist: null }],
      [album, 'Inland Sea', ' Mira Olsk ', { name: 'Inland Sea', artist: 'Mira Olsk' }],
      [album, '   ', 'Halden Marsh', null],
      [album, 'Inland', ' ', null],
      // One that the unit lists without an artist of its own keeps it when the box stays empty.
      [{ ...album, artist: null }, 'Inland Sea', '', { name: 'Inland Sea', artist: null }],
      [track, 'Peat Fire', 'ignored for a track', { name: 'Peat Fire', artist: null }],
    ] as const) {
      expect(renamePlan(item, name, artist)).toEqual(plan);
    }
  });
});

describe('the rename form', () => {
  async function renaming(item: LibraryItem) {
    const view = await mount(
      RenameItem,
      { item },
      { snapshot: connectedTo('b', { family: 'bSeries' }) },
    );
    const done: boolean[] = [];
    view.props.onDone = (changed: boolean) => done.push(changed);
    const fields = () => [...view.host.querySelectorAll('input')];
    const type = async (field: HTMLInputElement | undefined, text: string) => {
      if (field) field.value = text;
      field?.dispatchEvent(new Event('input'));
      await settle();
    };
    const save = async () => {
      view.host.querySelector('form')?.requestSubmit();
      await settle();
    };
    return { ...view, done, fields, type, save };
  }

  it('renames an album and moves it, in that order, and says so', async () => {
    const { fields, type, save, calls, done } = await renaming(album);
    expect(fields().map((field) => [field.getAttribute('aria-label'), field.value])).toEqual([
      ['New name for Inland', 'Inland'],
      ['Artist', 'Halden Marsh'],
    ]);
    expect(document.activeElement).toBe(fields()[0]);
    await type(fields()[0], 'Inland Sea');
    await type(fields()[1], 'Mira Olsk');
    await save();
    expect(calls.filter(({ name }) => name.startsWith('vevidoz_'))).toEqual([
      { name: 'vevidoz_rename', args: { id: 1_000_002, name: 'Inland Sea' } },
      { name: 'vevidoz_move_album', args: { album: 1_000_002, artist: 'Mira Olsk' } },
    ]);
    expect(done).toEqual([true]);
  });

  it('stays open after a failure, and counts a rename that went through', async () => {
    const { fields, type, save, reply, done, helix, host } = await renaming(album);
    reply('vevidoz_move_album', () => Promise.reject({ code: 'timeout', message: 'No answer.' }));
    await type(fields()[0], 'Inland Sea');
    await type(fields()[1], 'Mira Olsk');
    await save();
    expect([done, helix.notice.value]).toEqual([[], 'No answer.']);
    host.querySelector('form')?.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect(done).toEqual([true]);
  });

  it('keeps a form whose name was emptied, and leaves unchanged when nothing changed', async () => {
    const { fields, type, save, done, helix, names } = await renaming(track);
    expect(fields()).toHaveLength(1);
    await type(fields()[0], '  ');
    await save();
    expect([done, helix.notice.value]).toEqual([[], "A name can't be empty."]);
    await type(fields()[0], 'Inland ');
    await save();
    expect(done).toEqual([false]);
    expect(names()).not.toContain('vevidoz_rename');
  });
});

describe('the confirm row', () => {
  it('asks, with the focus on the way out, and answers Escape with a cancel', async () => {
    const { host, props } = await mount(ConfirmRow, {
      question: 'Delete the track “Peat Fire”?',
      action: 'Delete',
      busy: false,
    });
    const heard: string[] = [];
    props.onConfirm = () => heard.push('confirm');
    props.onCancel = () => heard.push('cancel');
    await settle();
    expect(host.querySelector('[role=group]')?.getAttribute('aria-label')).toBe(
      'Delete the track “Peat Fire”?',
    );
    expect(document.activeElement?.textContent?.trim()).toBe('Cancel');
    const confirm = [...host.querySelectorAll('button')].find(
      (button) => button.textContent?.trim() === 'Delete',
    );
    confirm?.click();
    props.busy = true;
    await settle();
    expect(confirm?.disabled).toBe(true);
    document.activeElement?.dispatchEvent(
      new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }),
    );
    expect(heard).toEqual(['confirm', 'cancel']);
    expect(textsOf(host, '.question')).toEqual(['Delete the track “Peat Fire”?']);
  });
});
