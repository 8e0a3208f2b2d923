import { describe, expect, it } from 'vitest';
import type { FileEntry } from '@/bridge/records';
import { unitStatus } from '@/bridge/testRecords';
import {
  cardCrumbs,
  isPlayableEntry,
  isPlayingEntry,
  parentCardPath,
  visibleEntries,
} from './cardEntries';

const file = (name: string): FileEntry => ({ name, kind: 'file' });
const folder = (name: string): FileEntry => ({ name, kind: 'folder' });
const names = (list: FileEntry[]) => list.map((entry) => entry.name);

describe('a card folder as listed', () => {
  it('puts folders first, then names without regard to case, and hides system files and covers', () => {
    const listing = [
      file('Art.JPG'),
      file('.hidden'),
      file('b.mp3'),
      file('A.mp3'),
      folder('System Volume Information'),
      folder('z'),
      folder('.Trashes'),
      folder('LOST.DIR'),
    ];
    expect(names(visibleEntries(listing, ''))).toEqual(['z', 'A.mp3', 'b.mp3']);
  });

  it('orders numbers as numbers and letters without their accents', () => {
    const listing = [
      file('Track 10.flac'),
      file('Track 2.flac'),
      file('Été.mp3'),
      file('ete 1.mp3'),
    ];
    expect(names(visibleEntries(listing, ''))).toEqual([
      'ete 1.mp3',
      'Été.mp3',
      'Track 2.flac',
      'Track 10.flac',
    ]);
  });

  it('keeps the names that hold the filter, trimmed and in any case', () => {
    const listing = [folder('Rockabilly'), folder('Jazz'), file('rock.mp3')];
    expect(names(visibleEntries(listing, '  ROCK '))).toEqual(['Rockabilly', 'rock.mp3']);
    expect(names(visibleEntries(listing, '  '))).toEqual(['Jazz', 'Rockabilly', 'rock.mp3']);
  });

  it.each([
    [file('notes.TXT'), false],
    [file('cover.jpeg'), false],
    [file('README'), true],
    [file('.flac'), true],
    [file('live.set.flac'), true],
    [file('a.b.json'), false],
    [folder('notes.txt'), true],
  ])('tells whether %o can be played', (entry, playable) => {
    expect(isPlayableEntry(entry)).toBe(playable);
  });
});

describe('the way through the card', () => {
  it.each([
    ['/sdcard', '/sdcard'],
    ['/sdcard/Music', '/sdcard'],
    ['/sdcard/Music/Salt Roads', '/sdcard/Music'],
    ['/elsewhere/Music', '/sdcard'],
    ['/sdcardx/Music', '/sdcard'],
  ])('goes up from %s to %s', (path, parent) => {
    expect(parentCardPath(path)).toBe(parent);
  });

  it('names each step down from the top, skipping empty ones', () => {
    expect(cardCrumbs('/sdcard/Music//Café #1/')).toEqual([
      { name: 'SD Card', path: '/sdcard' },
      { name: 'Music', path: '/sdcard/Music' },
      { name: 'Café #1', path: '/sdcard/Music/Café #1' },
    ]);
    expect(cardCrumbs('/sdcard')).toEqual([{ name: 'SD Card', path: '/sdcard' }]);
  });
});

describe('what plays from the card', () => {
  it.each([
    ['03 Blue.mp3', 'Blue', 'SD Card', true],
    ['Blue.mp3', 'Blue', 'SD Card', true],
    ['Blue', 'Blue', null, true],
    ['Bluebird.mp3', 'Blue', 'SD Card', false],
    ['03 Blue.mp3', 'Blue', 'CD', false],
    ['03 Blue.mp3', null, 'SD Card', false],
  ])('marks %s while %s plays from %s: %s', (name, track, source, playing) => {
    expect(isPlayingEntry(file(name), unitStatus({ track, source }))).toBe(playing);
  });
});
