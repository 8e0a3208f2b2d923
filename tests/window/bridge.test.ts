import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, test } from 'vitest';

// The page's side of the bridge, on a stand-in for Qt's web channel: what the core sends is handed
// over as the channel would, and what the page calls is recorded.
type Delivered = (kind: string, key: string, text: string) => void;
interface Shell {
  invoke(name: string, args?: unknown): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): () => void;
}

function loadBridge() {
  const calls: [string, string, string][] = [];
  const deliver: Delivered[] = [];
  let connect: () => void = () => undefined;
  class QWebChannel {
    constructor(_transport: unknown, ready: (channel: unknown) => void) {
      connect = () =>
        ready({
          objects: {
            corvaniBridge: {
              call: (...call: [string, string, string]) => calls.push(call),
              delivered: { connect: (handler: Delivered) => deliver.push(handler) },
            },
          },
        });
    }
  }
  // What the page would see reported as uncaught.
  const reported: unknown[] = [];
  const later = (work: () => void) => {
    try {
      work();
    } catch (error) {
      reported.push(error);
    }
  };
  const window = {} as { corvaniShell: Shell };
  const source = readFileSync(join(process.cwd(), 'src/shell/qt/bridge.js'), 'utf8');
  new Function('window', 'QWebChannel', 'qt', 'setTimeout', source)(window, QWebChannel, {}, later);
  const send = (kind: string, key: string, text: string) =>
    deliver.forEach((d) => d(kind, key, text));
  return { shell: window.corvaniShell, calls, send, reported, connect: () => connect() };
}

describe('the page side of the bridge', () => {
  test('sends calls made before the channel is ready once it is', () => {
    const { shell, calls, connect } = loadBridge();
    void shell.invoke('helix_snapshot');
    void shell.invoke('vevidoz_search', { kind: 'albums', text: 'x' });
    void shell.invoke('vevidoz_rip', new Uint8Array([1, 2]));
    expect(calls).toEqual([]);
    connect();
    expect(calls).toEqual([
      ['1', 'helix_snapshot', '{}'],
      ['2', 'vevidoz_search', '{"kind":"albums","text":"x"}'],
      ['3', 'vevidoz_rip', ''],
    ]);
  });

  test('settles each call with its own answer, whatever the order', async () => {
    const { shell, connect, send } = loadBridge();
    connect();
    const json = shell.invoke('a');
    const bytes = shell.invoke('b');
    const failed = shell.invoke('c');
    send('failure', '3', '{"code":"notConnected","message":"No."}');
    send('bytes', '2', Buffer.from([0, 255, 7]).toString('base64'));
    send('answer', '1', '{"z":1,"a":[2.5,null]}');
    send('answer', '1', '"a second answer is dropped"');
    expect(JSON.stringify(await json)).toBe('{"z":1,"a":[2.5,null]}');
    const buffer = await bytes;
    expect(buffer).toBeInstanceOf(ArrayBuffer);
    expect([...new Uint8Array(buffer as ArrayBuffer)]).toEqual([0, 255, 7]);
    await expect(failed).rejects.toEqual({ code: 'notConnected', message: 'No.' });
  });

  test('hands each event to the handlers listening at the time', () => {
    const { shell, connect, send, reported } = loadBridge();
    connect();
    const seen: unknown[] = [];
    const stop = shell.listen('helix:state', (payload) => seen.push(payload));
    shell.listen('helix:state', () => {
      throw new Error('A handler that throws keeps the payload from no other.');
    });
    shell.listen('other', (payload) => seen.push(['other', payload]));
    send('event', 'helix:state', '{"phase":"searching"}');
    stop();
    send('event', 'helix:state', '{"phase":"connected"}');
    expect(seen).toEqual([{ phase: 'searching' }]);
    expect(reported).toHaveLength(2);
  });

  test('offers the page nothing but invoke and listen', () => {
    const { shell } = loadBridge();
    expect(Object.isFrozen(shell)).toBe(true);
    expect(Object.keys(shell).sort()).toEqual(['invoke', 'listen']);
  });
});
