import { describe, expect, it } from 'vitest';
import type { FolderEntry } from '@/bridge/library';
import { connectedTo } from '@/bridge/testRecords';
import { settle } from '@/store/testStore';
import { rendered, textsOf, viewTests } from '../testView';
import VevidozUsb from './VevidozUsb.vue';

const mount = viewTests();

async function usbOn(drives: Record<string, FolderEntry[]>, background = 'Idle') {
  const view = await mount(
    VevidozUsb,
    { filter: '' },
    {
      snapshot: connectedTo('b', { family: 'bSeries', raw: { background } }),
      before: (shell) => {
        shell.reply('helix_hello', () => 'Vevidoz B2 Study 2.14.3');
        shell.reply('vevidoz_usb_folder', ({ path }) => {
          const listed = drives[path];
          if (!listed)
            throw { code: 'http', message: 'The Vevidoz answered with an error (HTTP 404).' };
          return listed;
        });
      },
    },
  );
  await settle();
  await rendered();
  return view;
}

describe('the USB view', () => {
  it('lists two drives by their ports, and what is on one with its import buttons', async () => {
    const { host } = await usbOn({
      '/usba': [{ name: 'Music', folder: true }],
      '/usbc': [
        { name: 'Podcasts', folder: true },
        { name: 'notes.txt', folder: false },
      ],
    });
    expect(textsOf(host, 'li .name')).toEqual(['USB A', 'USB C']);
    host.querySelectorAll<HTMLButtonElement>('li .main')[1]?.click();
    await settle();
    await rendered();
    expect(textsOf(host, '.crumb')).toEqual(['USB C']);
    expect(
      [...host.querySelectorAll('li button')].map((button) => [
        button.getAttribute('aria-label') ?? button.textContent?.trim(),
        (button as HTMLButtonElement).disabled,
      ]),
    ).toEqual([
      ['Podcasts', false],
      ['Import Podcasts', false],
      ['notes.txt', true],
      ['Import notes.txt', false],
    ]);
  });

  it.each([
    [
      { '/usba': [], '/usbc': [] },
      'Idle',
      'No USB drive',
      'Plug a FAT32 drive into USB A or USB C to import its music.',
    ],
    [
      { '/usba': [], '/usbc': [] },
      'Scanning USB drive 1',
      'Scanning the USB drive',
      'Its folders appear here when the Vevidoz has finished.',
    ],
  ])('without a drive says so', async (drives, background, title, text) => {
    const { host } = await usbOn(drives, background);
    expect(textsOf(host, 'h2, .empty-state p')).toEqual([title, text]);
    expect(host.querySelector('.busy')).toBeNull();
  });

  it('offers to read the drives again when they could not be read', async () => {
    const { host, reply } = await usbOn({});
    expect(textsOf(host, 'h2')).toEqual(['Couldn’t read the USB drives']);
    reply('vevidoz_usb_folder', ({ path }) =>
      path === '/usba' ? [{ name: 'Music', folder: true }] : [],
    );
    [...host.querySelectorAll('button')]
      .find((button) => button.textContent?.trim() === 'Try again')
      ?.click();
    await settle();
    await rendered();
    expect(textsOf(host, 'li .name')).toEqual(['Music']);
  });
});
