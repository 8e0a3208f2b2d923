import { describe, expect, it } from 'vitest';
import { appVersion } from '@/buildSettings';
import { dateText, entriesUpTo, readChangelog, showMoreText } from './changelog';
import shipped from '../../../public/changelog.json?raw';
import { compareVersions } from './versions';

describe('the changelog', () => {
  it('keeps only entries with a version, and reads what is missing as empty', () => {
    expect(
      readChangelog([
        { version: '1.0.0', date: '2026-12-20', notes: '  Done  ' },
        { version: '1.0', date: '2026-12-01' },
        { version: 'a1.0.0' },
        { version: '0.9.0' },
        'nonsense',
      ]),
    ).toEqual([
      { version: '1.0.0', date: '2026-12-20', notes: 'Done' },
      { version: '0.9.0', date: '', notes: '' },
    ]);
    expect(readChangelog({ version: '1.0.0' })).toEqual([]);
  });

  it('hides the versions newer than the running one', () => {
    const entries = ['1.0.0', '1.0.0-beta.6', '1.0.0-beta.5', '1.0.0-beta.3.1'].map((version) => ({
      version,
      date: '',
      notes: '',
    }));
    expect(entriesUpTo(entries, '1.0.0-beta.5').map(({ version }) => version)).toEqual([
      '1.0.0-beta.5',
      '1.0.0-beta.3.1',
    ]);
  });

  it.each([
    ['2026-12-16', '16 December 2026'],
    ['2026-01-01', '1 January 2026'],
    ['2026-02-30', ''],
    ['16/12/2026', ''],
    ['', ''],
  ])('writes %s as "%s"', (date, text) => expect(dateText(date)).toBe(text));

  it.each([
    [7, 'Show 7 older versions'],
    [15, 'Show 10 older versions of 15'],
    [1, 'Show 1 older version'],
    [0, null],
  ])('offers %i hidden entries as "%s"', (hidden, text) => expect(showMoreText(hidden)).toBe(text));

  it('ships every version up to this one, newest first, each dated and described', () => {
    const file: unknown = JSON.parse(shipped);
    const entries = readChangelog(file);
    expect(entries).toHaveLength((file as unknown[]).length);
    expect(entries[0]?.version).toBe(appVersion);
    expect(entries.at(-1)).toMatchObject({ version: '0.1.0', date: '2026-11-21' });
    for (const [newer, older] of entries
      .slice(0, -1)
      .map((entry, at) => [entry, entries[at + 1]])) {
      expect(compareVersions(newer?.version ?? '', older?.version ?? '')).toBe(1);
      expect((newer?.date ?? '') > (older?.date ?? '')).toBe(true);
    }
    expect(entries.every(({ date, notes }) => dateText(date) !== '' && notes !== '')).toBe(true);
  });
});
