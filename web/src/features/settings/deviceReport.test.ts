import { describe, expect, it } from 'vitest';
import type { UnitInfo } from '@/bridge/library';
import type { UnitStatus } from '@/bridge/records';
import { unitStatus } from '@/bridge/testRecords';
import { buildSettings } from '@/buildSettings';
import { buildDeviceReport, REPORT_LIMIT, shortenLogLine } from './deviceReport';
import { createRedaction } from './redaction';

const domain = buildSettings.radio_directory_domain;

const report = (
  status: UnitStatus | null,
  {
    log = [] as string[],
    hello = null as string | null,
    info = null as UnitInfo | null,
    unitLog = [] as string[],
  } = {},
) => buildDeviceReport(status, '1.0.0-beta.5', log, hello, info, unitLog);

const info = (raw: UnitInfo['raw']): UnitInfo => ({
  version: '2.14.3',
  tracks: 1,
  albums: 12,
  artists: null,
  formats: [],
  capacityGb: null,
  usedGb: null,
  usbTracks: null,
  usbAlbums: null,
  usbArtists: null,
  raw,
});

describe('redaction', () => {
  const redact = createRedaction(['Larkspur']);
  it.each([
    ['at 192.168.1.50 now', 'at <address> now'],
    ['link 00:1A:2b:3C:4d:5E up, or 00-1a-2b-3c-4d-5e', 'link <mac> up, or <mac>'],
    [`from a1-B2_c3.${domain}/x`, `from <id>.${domain}/x`],
    [`from A1.${domain.toUpperCase()}.`, `from <id>.${domain}.`],
    [
      '/ask?id=3&MAC=00aa11bb&x=1 or ;mac=zz "q"',
      '/ask?id=3&MAC=<removed>&x=1 or ;mac=<removed> "q"',
    ],
    ['joined Larkspur, not Larkspurs', 'joined <network>, not Larkspurs'],
  ])('%s', (text, redacted) => expect(redact(text)).toBe(redacted));
});

describe('log lines', () => {
  it.each([
    ['[2026-01-31][09:05:07][corvani_lib][INFO] Up', '2026-01-31 09:05:07 Up'],
    [
      '[2026-01-31][09:05:07][corvani_lib::helix][WARN]   Lost it',
      '2026-01-31 09:05:07 WARN Lost it',
    ],
    ['[09:05:07][x][ERROR] No date', '09:05:07 ERROR No date'],
    ['free text [x]', 'free text [x]'],
  ])('%s', (line, short) => expect(shortenLogLine(line)).toBe(short));
});

describe('the device report', () => {
  it('holds no network name, address or identifier of the status', () => {
    const status = unitStatus({
      ssid: 'Larkspur',
      version: '3.4.1',
      raw: {
        ssid: 'Larkspur',
        ssids: ['Larkspur', 'Oak Lane'],
        ip: '10.1.2.3',
        mac: '00:11:22:33:44:55',
        note: 'seen 10.1.2.3, ?mac=abc&x',
        nested: [{ ip: '10.0.0.1', hw: '00-11-22-33-44-55' }],
        favourites: ['Jazz &amp; Blues', { name: 'R&amp;B &lt;FM&gt;', logo: 'x' }, 3],
        station: 'Caf&eacute; &quot;One&quot; &#39;n&apos; &amp;lt;',
      },
    });
    const text = report(status, {
      log: ['[2026-01-31][09:05:07][corvani_lib::helix::session][INFO] Connected to 10.1.2.3'],
      hello: 'Vevidoz Helix at 10.1.2.3 on Oak Lane',
      unitLog: ['wifi: joined Larkspur as 10.1.2.3 (00:11:22:33:44:55)'],
    });
    expect(text.split('\n').slice(0, 5)).toEqual([
      'Corvani 1.0.0-beta.5',
      'Device: Helix',
      'Search reply: Vevidoz Helix at <address> on <network>',
      'Firmware: 3.4.1',
      "Status (network names, addresses and the unit's identifiers removed):",
    ]);
    const statusText = text.slice(text.indexOf('{'), text.indexOf('\nRecent log'));
    expect(JSON.parse(statusText)).toEqual({
      note: 'seen <address>, ?mac=<removed>&x',
      nested: [{ hw: '<mac>' }],
      favourites: ['Jazz & Blues', 'R&B <FM>', 3],
      station: 'Caf&eacute; "One" \'n\' &lt;',
    });
    expect(statusText).toContain('\n  "note"');
    expect(text).toContain('2026-01-31 09:05:07 Connected to <address>');
    expect(text).toContain(
      "The unit's own log (addresses removed):\nwifi: joined <network> as <address> (<mac>)",
    );
    expect(text).not.toMatch(/Larkspur|Oak Lane|10\.\d|00[:-]11/);
  });

  it('writes the unit information compactly, and the B-series family', () => {
    const text = report(unitStatus({ family: 'bSeries', version: null, raw: {} }), {
      info: info({ version: '2.14.3', ip: '10.1.2.3', flacs: 15 }),
    });
    expect(text).toContain('Device: Vevidoz B-series\nFirmware: 2.14.3\n');
    expect(text).toContain('Unit information: {"version":"2.14.3","flacs":15}\n');
  });

  it('without a unit tells only the program and its own log', () => {
    expect(report(null, { hello: 'x', unitLog: ['u'], log: ['a'] })).toBe(
      'Corvani 1.0.0-beta.5\nDevice: none connected\nRecent log (addresses removed):\na',
    );
    expect(report(null)).toBe('Corvani 1.0.0-beta.5\nDevice: none connected');
  });

  it('says the program log is empty when only the unit has lines', () => {
    expect(report(unitStatus({ raw: {} }), { unitLog: ['u'] })).toContain(
      'Recent log (addresses removed):\n(nothing yet)\nThe unit',
    );
  });

  it('redacts a long unit line before cutting it, so that no part of an address is left', () => {
    const line = `${'x'.repeat(230)} 192.168.100.200 00:11:22:33:44:55 tail`;
    const text = report(unitStatus({ raw: {} }), { unitLog: [line] });
    const shown = text.split('\n').at(-1) ?? '';
    expect(shown).toBe(`${'x'.repeat(230)} <address>…`);
    expect(shown).toHaveLength(241);
    expect(text).not.toMatch(/192|168/);
  });

  it('keeps the last 15 lines of each log', () => {
    const lines = (prefix: string, count: number) =>
      Array.from({ length: count }, (_, n) => `${prefix}${n + 1}`);
    const text = report(unitStatus({ raw: {} }), { log: lines('a', 20), unitLog: lines('u', 18) });
    expect(text).toContain('Recent log (addresses removed):\na6\n');
    expect(text).toContain('own log (addresses removed):\nu4\n');
    expect(text.endsWith('u18')).toBe(true);
  });

  const linesOf = (prefix: string, count: number, length: number) =>
    Array.from({ length: count }, (_, n) => `${prefix}${n + 1}:`.padEnd(length, '.'));
  const kept = (text: string, prefix: string) =>
    text
      .split('\n')
      .filter((line) => line.startsWith(prefix))
      .map((line) => line.split(':')[0]);

  it.each([
    ['alternately, a unit line first', 15, 400, ['a10', 'a15'], ['u11', 'u15']],
    [
      'unit lines first until both hold as many, then alternately',
      5,
      559,
      ['a2', 'a5'],
      ['u12', 'u15'],
    ],
  ])('drops lines over the limit %s', (_, appCount, appLength, app, unit) => {
    const text = report(unitStatus({ raw: {} }), {
      log: linesOf('a', appCount, appLength),
      unitLog: linesOf('u', 15, 240),
    });
    expect(text.length).toBeLessThanOrEqual(REPORT_LIMIT);
    const [appKept, unitKept] = [kept(text, 'a'), kept(text, 'u')];
    expect([appKept[0], appKept.at(-1)]).toEqual(app);
    expect([unitKept[0], unitKept.at(-1)]).toEqual(unit);
  });

  it('never cuts a character that takes two code units in half', () => {
    const emoji = '🎵';
    // Placed so that the cut of an over-long head falls between the two halves of an emoji.
    const start = report(unitStatus({ raw: { long: '' } })).indexOf('""') + 1;
    const before = REPORT_LIMIT - '\n… (cut short)'.length - 1 - start - 10;
    const long = `${'y'.repeat(before)}${emoji.repeat(20)}`;
    const head = report(unitStatus({ raw: { long } }));
    const line = report(unitStatus({ raw: {} }), { unitLog: [`${'x'.repeat(239)}${emoji}x`] });
    for (const text of [head, line]) {
      expect(text).not.toMatch(/[\ud800-\udbff](?![\udc00-\udfff])/);
    }
    expect(head).toHaveLength(REPORT_LIMIT - 1);
    expect(head.endsWith(`${emoji.repeat(5)}\n… (cut short)`)).toBe(true);
    expect(line.endsWith(`${'x'.repeat(239)}…`)).toBe(true);
  });

  it('cuts a head over the limit to exactly the limit', () => {
    const text = report(unitStatus({ raw: { long: 'y'.repeat(5000) } }), { log: ['a'] });
    expect(text).toHaveLength(REPORT_LIMIT);
    expect(text.endsWith('y\n… (cut short)')).toBe(true);
    expect(text).not.toContain('Recent log');
  });
});
