import { describe, expect, it } from 'vitest';
import { connectedTo } from '@/bridge/testRecords';
import { settle } from '@/store/testStore';
import { buttonNamed, textsOf, viewTests } from '../testView';
import HelixCd from './HelixCd.vue';

const mount = viewTests();
const titles = ['Low Tide', 'Ropewalk', 'Gull Rock', 'Slipway'];

async function discIn(changes = {}, filter = '') {
  const view = await mount(
    HelixCd,
    { filter },
    {
      snapshot: connectedTo('helix', { cdReady: true, ...changes }),
      before: ({ reply }) => reply('helix_tracks', () => titles),
    },
  );
  return view;
}

describe('the disc view', () => {
  it('asks for a disc while the drive is empty', async () => {
    const { host } = await discIn({ cdReady: false });
    expect(textsOf(host, 'h2')).toEqual(['No disc']);
  });

  it('numbers the tracks from 01 and plays each by its place on the disc, filtered or not', async () => {
    const { host, props, argsOf } = await discIn();
    expect(textsOf(host, 'li .rest')).toEqual(['01', '02', '03', '04']);
    props.filter = '  ROCK ';
    await settle();
    expect(textsOf(host, 'li .name')).toEqual(['Gull Rock']);
    host.querySelector<HTMLButtonElement>('li button')?.click();
    await settle();
    expect(argsOf('helix_play_track')).toEqual([{ index: 2 }]);
  });

  it('marks the track that plays from the disc', async () => {
    const { host, emit } = await discIn({ source: 'CD', track: 'Ropewalk', playing: true });
    expect(textsOf(host, '[aria-current=true] .name')).toEqual(['Ropewalk']);
    expect(host.querySelector('[aria-current=true] .eq-bars.active')).not.toBeNull();
    emit(
      'helix:state',
      connectedTo('helix', { cdReady: true, source: 'SD Card', track: 'Ropewalk' }),
    );
    await settle();
    expect(host.querySelector('[aria-current=true]')).toBeNull();
  });

  it('says that the titles could not be read, rather than nothing, and reads them again', async () => {
    const { host, reply, argsOf } = await mount(
      HelixCd,
      { filter: 'low' },
      {
        snapshot: connectedTo('helix', { cdReady: true }),
        before: ({ reply }) =>
          reply('helix_tracks', () => Promise.reject({ code: 'timeout', message: 'No answer.' })),
      },
    );
    await settle();
    expect([textsOf(host, 'h2'), textsOf(host, '.list-note')]).toEqual([
      ['Couldn’t read the tracks of this disc'],
      [],
    ]);
    reply('helix_tracks', () => titles);
    buttonNamed('Try again')?.click();
    await settle();
    expect([textsOf(host, 'li .name'), textsOf(host, 'h2')]).toEqual([['Low Tide'], []]);
    expect(argsOf('helix_tracks')).toHaveLength(2);
  });

  it('says when no track holds the filter, as it was typed', async () => {
    const { host } = await discIn({}, 'Jazz ');
    expect(textsOf(host, '.list-note')).toEqual(['No track matches “Jazz ”.']);
  });
});
