// Gives the page `window.corvaniShell`. Runs before the page's own scripts, beside Qt's web
// channel script, which defines `QWebChannel` and `qt.webChannelTransport`.
(() => {
  'use strict';

  const pending = new Map();
  const listeners = new Map();
  const waiting = [];
  let bridge = null;
  let lastId = 0;

  const isBytes = (value) => value instanceof ArrayBuffer || ArrayBuffer.isView(value);

  function bytesOf(base64) {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
    return bytes.buffer;
  }

  // A handler that throws is reported without keeping the payload from the others.
  function hand(handler, payload) {
    try {
      handler(payload);
    } catch (error) {
      setTimeout(() => {
        throw error;
      });
    }
  }

  function deliver(kind, key, text) {
    if (kind === 'event') {
      const payload = JSON.parse(text);
      for (const handler of [...(listeners.get(key) ?? [])]) hand(handler, payload);
      return;
    }
    const call = pending.get(key);
    if (!call) return;
    pending.delete(key);
    if (kind === 'bytes') call.resolve(bytesOf(text));
    else if (kind === 'answer') call.resolve(JSON.parse(text));
    else call.reject(JSON.parse(text));
  }

  function send(id, name, args) {
    if (bridge) bridge.call(id, name, args);
    else waiting.push([id, name, args]);
  }

  function invoke(name, args = {}) {
    return new Promise((resolve, reject) => {
      let text = '';
      if (!isBytes(args)) {
        try {
          text = JSON.stringify(args);
        } catch (error) {
          reject(String(error));
          return;
        }
      }
      lastId += 1;
      const id = String(lastId);
      pending.set(id, { resolve, reject });
      send(id, String(name), text);
    });
  }

  function listen(event, handler) {
    const name = String(event);
    if (!listeners.has(name)) listeners.set(name, new Set());
    const entry = (payload) => handler(payload);
    listeners.get(name).add(entry);
    return () => listeners.get(name)?.delete(entry);
  }

  new QWebChannel(qt.webChannelTransport, (channel) => {
    bridge = channel.objects.corvaniBridge;
    bridge.delivered.connect(deliver);
    for (const call of waiting.splice(0)) bridge.call(...call);
  });

  Object.defineProperty(window, 'corvaniShell', {
    value: Object.freeze({ invoke, listen }),
    enumerable: true,
  });
})();
