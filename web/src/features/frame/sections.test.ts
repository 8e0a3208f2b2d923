import { describe, expect, it } from 'vitest';
import { sectionsOf } from './sections';

describe('sectionsOf', () => {
  it.each([
    [true, true, 'now cd sd radio history settings'],
    [true, false, 'now cd sd history settings'],
    [false, true, 'now library playlists cd usb radio history settings'],
  ])('lists a Helix (%s) with radio (%s) as %s', (isHelix, radio, ids) => {
    expect(sectionsOf(isHelix, radio).map(({ id }) => id)).toEqual(ids.split(' '));
  });
});
