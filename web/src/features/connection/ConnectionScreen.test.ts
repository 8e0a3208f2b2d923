import { describe, expect, it, vi } from 'vitest';
import { defineComponent, h, provide } from 'vue';
import type { Candidate, SessionSnapshot } from '@/bridge/records';
import { unitStatus } from '@/bridge/testRecords';
import { firstSnapshot } from '@/store/session';
import { settle } from '@/store/testStore';
import { createLanding, landingKey } from '../opening/useLanding';
import { textsOf, viewTests } from '../testView';
import ConnectionScreen from './ConnectionScreen.vue';

const mount = viewTests();

const searching = (changes: Partial<SessionSnapshot> = {}): SessionSnapshot => ({
  ...firstSnapshot(),
  ...changes,
});

const notFound = (changes: Partial<SessionSnapshot> = {}) =>
  searching({ phase: 'notFound', retryAt: Date.now() + 8000, ...changes });

/** The screen on a store of its own, with a landing of its own that the test steers. */
async function screenOn(snapshot: SessionSnapshot) {
  const landing = createLanding();
  const Screen = defineComponent(() => {
    provide(landingKey, landing);
    return () => h(ConnectionScreen);
  });
  const view = await mount(Screen, {}, { snapshot });
  await settle();
  const show = async (next: SessionSnapshot) => {
    view.emit('helix:state', next);
    await settle();
  };
  const heading = () => textsOf(view.host, 'h1').at(-1);
  const rescans = () => view.names().filter((name) => name === 'helix_rescan').length;
  return { ...view, landing, show, heading, rescans };
}

describe('the search under way', () => {
  it.each([
    [
      { scanned: 3, total: 10, networks: ['10.77.1.0/24', '192.168.1.0/24'] },
      '10.77.1.0/24, 192.168.1.0/24 · 3 / 10',
      '30',
    ],
    [{ scanned: 0, total: 0, networks: [] }, 'local network · 0 / 0', '0'],
    [null, 'Trying its last known address', '0'],
  ])('tells what it searches, and how far it is: %j', async (scan, line, percent) => {
    const { host, heading } = await screenOn(searching({ scan }));
    expect(heading()).toBe('Looking for your Vevidoz');
    expect(textsOf(host, '.body p')).toEqual([line]);
    expect(host.querySelector('[role="progressbar"]')?.getAttribute('aria-valuenow')).toBe(percent);
    // The rings are where the opening lands, and the name is where its name goes.
    expect(host.querySelector('[data-opening="logo"]')).not.toBeNull();
    expect(host.querySelector('[data-opening="title"]')?.textContent).toContain('Corvani');
  });
});

describe('an empty search', () => {
  it.each([
    [null, ['Is the Vevidoz switched on?', 'Is this computer on the same network as it?']],
    ['offline' as const, ['This computer is not connected to a network.']],
  ])('explains itself for the hint %s', async (hint, lines) => {
    const { host, heading } = await screenOn(notFound({ hint }));
    expect(heading()).toBe('No Vevidoz found');
    expect(textsOf(host, '.body > p.muted, .body li').slice(0, lines.length)).toEqual(lines);
    expect(host.querySelector('[data-opening="logo"]')).toBeNull();
  });

  it('names the setting to change when the system keeps it off the network', async () => {
    const { host } = await screenOn(notFound({ hint: 'localNetworkDenied' }));
    expect(textsOf(host, '.denied')).toEqual([
      'macOS appears to be blocking this app from your network. Open System Settings › Privacy & Security › Local Network and switch on Corvani.',
    ]);
    expect(textsOf(host, '.denied strong')).toEqual([
      'System Settings › Privacy & Security › Local Network',
    ]);
  });

  it('counts down to the next search every half second, and never below 0', async () => {
    const { host, show } = await screenOn(notFound({ retryAt: Date.now() + 7200 }));
    const countdown = () => textsOf(host, '.again p');
    expect(countdown()).toEqual(['Trying again in 8 s']);
    await vi.advanceTimersByTimeAsync(500);
    expect(countdown()).toEqual(['Trying again in 7 s']);
    await show(notFound({ retryAt: Date.now() - 1000 }));
    expect(countdown()).toEqual(['Trying again in 0 s']);
    await show(notFound({ retryAt: null }));
    expect(countdown()).toEqual([]);
  });

  it('searches again from its button', async () => {
    const { host, rescans } = await screenOn(notFound());
    [...host.querySelectorAll('button')]
      .find((b) => b.textContent?.includes('Search again'))
      ?.click();
    await settle();
    expect(rescans()).toBe(1);
  });
});

describe('while the opening plays', () => {
  it('answers an empty search with another, at most one a second, until told to stop', async () => {
    const { landing, show, heading, rescans } = await screenOn(searching());
    landing.keepSearchingFor();
    await show(notFound());
    expect([heading(), rescans()]).toEqual(['Looking for your Vevidoz', 1]);

    // The search asked for comes back empty at once: the next waits for the second to be up.
    await show(searching());
    await vi.advanceTimersByTimeAsync(100);
    await show(notFound());
    await vi.advanceTimersByTimeAsync(800);
    expect(rescans()).toBe(1);
    await vi.advanceTimersByTimeAsync(100);
    expect([heading(), rescans()]).toEqual(['Looking for your Vevidoz', 2]);

    landing.keepSearchingFor(0);
    await settle();
    expect(heading()).toBe('No Vevidoz found');
    await vi.advanceTimersByTimeAsync(5000);
    expect(rescans()).toBe(2);
  });

  it('keeps searching for as long as it was told, then shows the empty search', async () => {
    const { landing, show, heading, rescans } = await screenOn(searching());
    landing.keepSearchingFor(5000);
    await show(notFound());
    await vi.advanceTimersByTimeAsync(4999);
    expect(heading()).toBe('Looking for your Vevidoz');
    await vi.advanceTimersByTimeAsync(1);
    expect(heading()).toBe('No Vevidoz found');
    expect(rescans()).toBe(1);
  });

  it('shows a computer without a network at once, since searching again cannot mend it', async () => {
    const { landing, show, heading, rescans } = await screenOn(searching());
    landing.keepSearchingFor();
    await show(notFound({ hint: 'offline' }));
    await vi.advanceTimersByTimeAsync(2000);
    expect([heading(), rescans()]).toEqual(['No Vevidoz found', 0]);
  });

  it('holds what it shows while the opening lands on it', async () => {
    const { landing, show, heading } = await screenOn(searching());
    landing.setLanding(true);
    await show(
      searching({ phase: 'choosing', candidates: [candidate('10.0.0.5'), candidate('10.0.0.6')] }),
    );
    expect(heading()).toBe('Looking for your Vevidoz');
    landing.setLanding(false);
    await settle();
    expect(heading()).toBe('Which Vevidoz?');
  });
});

function candidate(host: string, port = 80, status = unitStatus()): Candidate {
  return { device: { host, port }, status };
}

describe('a choice of units', () => {
  const units = [
    candidate('10.0.0.5', 80, unitStatus({ zone: '<b>Kitchen</b>', track: 'Overture' })),
    candidate('10.0.0.6', 8080, unitStatus({ zone: null, playing: true })),
    candidate('10.0.0.7', 80, unitStatus({ family: 'bSeries', zone: 'Study' })),
  ];

  it('offers each unit by name, family, what it plays and address, names as plain text', async () => {
    const { host, heading } = await screenOn(searching({ phase: 'choosing', candidates: units }));
    expect(heading()).toBe('Which Vevidoz?');
    expect(textsOf(host, '.body > p')).toEqual(['3 answered on your network.']);
    const rows = [...host.querySelectorAll('.candidate')].map((row) =>
      ['.name', '.family', '.line', '.address'].map((part) => row.querySelector(part)?.textContent),
    );
    expect(rows).toEqual([
      ['<b>Kitchen</b>', 'Helix', 'Overture', '10.0.0.5'],
      ['Helix', 'Helix', 'Playing', '10.0.0.6:8080'],
      ['Vevidoz', 'Vevidoz B-series', 'Idle', '10.0.0.7'],
    ]);
    expect(host.querySelector('.candidate b')).toBeNull();
  });

  it('connects to the unit chosen, and says nothing when it cannot be reached', async () => {
    const { host, heading, argsOf, helix, reply } = await screenOn(
      searching({ phase: 'choosing', candidates: units }),
    );
    reply('helix_connect', () => {
      throw { code: 'unreachable', message: 'The Helix at 10.0.0.6:8080 did not answer.' };
    });
    host.querySelectorAll<HTMLButtonElement>('.candidate')[1]?.click();
    await settle();
    expect(argsOf('helix_connect')).toEqual([{ address: '10.0.0.6:8080' }]);
    expect([heading(), helix.notice.value]).toEqual(['Which Vevidoz?', null]);
  });
});
