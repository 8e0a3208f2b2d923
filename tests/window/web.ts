import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer as createPlainServer, type IncomingMessage, type Server } from 'node:http';
import { createServer as createSecureServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { crc32, deflateSync } from 'node:zlib';

const run = promisify(execFile);

/** An address on the web, as the program's picture client takes only those. */
const webAddress = '100.128.0.1';
const hostsFile = '/etc/hosts';
const authorities = '/etc/ssl/certs/ca-certificates.crt';

/** A reply of the stand-in web: a status, its headers and its body. */
export interface WebReply {
  status?: number;
  headers?: Record<string, string>;
  body?: string | Buffer;
}

export type WebRoute = (request: IncomingMessage, url: URL) => WebReply | undefined;

/**
 * A picture of `size` pixels square whose two colours follow from the text, so that each address
 * has a picture of its own that a person can tell apart from the next.
 */
export function picturePng(text: string, size = 240): Buffer {
  let hash = 2166136261;
  for (const char of text) hash = Math.imul(hash ^ char.charCodeAt(0), 16777619) >>> 0;
  const hue = (shift: number) => {
    const h = ((hash >>> shift) % 360) / 60;
    const x = 1 - Math.abs((h % 2) - 1);
    const [r, g, b] =
      h < 1
        ? [1, x, 0]
        : h < 2
          ? [x, 1, 0]
          : h < 3
            ? [0, 1, x]
            : h < 4
              ? [0, x, 1]
              : h < 5
                ? [x, 0, 1]
                : [1, 0, x];
    return [r, g, b].map((channel) => Math.round(60 + channel * 170));
  };
  const [from, to] = [hue(0), hue(11)];
  const rows: Buffer[] = [];
  for (let y = 0; y < size; y += 1) {
    const row = Buffer.alloc(1 + size * 3);
    for (let x = 0; x < size; x += 1) {
      const mix = (x + y) / (2 * size);
      for (let channel = 0; channel < 3; channel += 1) {
        row[1 + x * 3 + channel] = Math.round(
          (from[channel] ?? 0) * (1 - mix) + (to[channel] ?? 0) * mix,
        );
      }
    }
    rows.push(row);
  }
  const chunk = (type: string, data: Buffer) => {
    const head = Buffer.alloc(4);
    head.writeUInt32BE(data.length);
    const typed = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const check = Buffer.alloc(4);
    check.writeUInt32BE(crc32(typed));
    return Buffer.concat([head, typed, check]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(Buffer.concat(rows))),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

/**
 * The web as the test's network has it: the names given lead to one address of that network,
 * where a server answers over http and https, with a certificate that only this test's authority
 * signed. The system's names and authorities are laid over for this namespace's mounts alone, and
 * put back by `stop`.
 */
export class StandInWeb {
  readonly requests: string[] = [];

  private constructor(
    private readonly folder: string,
    private readonly servers: Server[],
  ) {}

  static async start(names: string[], route: WebRoute): Promise<StandInWeb> {
    const folder = mkdtempSync(join(tmpdir(), 'corvani-web-'));
    const file = (name: string) => join(folder, name);
    await run('openssl', [
      'req',
      '-x509',
      '-newkey',
      'rsa:2048',
      '-nodes',
      '-days',
      '2',
      '-subj',
      '/CN=Test web authority',
      '-keyout',
      file('ca.key'),
      '-out',
      file('ca.pem'),
    ]);
    await run('openssl', [
      'req',
      '-newkey',
      'rsa:2048',
      '-nodes',
      '-subj',
      `/CN=${names[0] ?? 'web'}`,
      '-keyout',
      file('site.key'),
      '-out',
      file('site.csr'),
    ]);
    writeFileSync(
      file('site.ext'),
      `subjectAltName=${names.map((name) => `DNS:${name}`).join(',')}\n`,
    );
    await run('openssl', [
      'x509',
      '-req',
      '-in',
      file('site.csr'),
      '-CA',
      file('ca.pem'),
      '-CAkey',
      file('ca.key'),
      '-CAcreateserial',
      '-days',
      '2',
      '-extfile',
      file('site.ext'),
      '-out',
      file('site.pem'),
    ]);
    writeFileSync(
      file('hosts'),
      `127.0.0.1 localhost\n${names.map((name) => `${webAddress} ${name}`).join('\n')}\n`,
    );
    writeFileSync(
      file('authorities.crt'),
      readFileSync(authorities, 'utf8') + readFileSync(file('ca.pem'), 'utf8'),
    );

    await run('ip', ['address', 'add', `${webAddress}/32`, 'dev', 'lo']);
    await run('mount', ['--bind', file('hosts'), hostsFile]);
    await run('mount', ['--bind', file('authorities.crt'), authorities]);

    const web = new StandInWeb(folder, []);
    const answer = (
      request: IncomingMessage,
      response: import('node:http').ServerResponse,
      secure: boolean,
    ) => {
      const url = new URL(
        request.url ?? '/',
        `${secure ? 'https' : 'http'}://${request.headers.host ?? webAddress}`,
      );
      web.requests.push(`${request.method} ${url.href}`);
      const reply = route(request, url) ?? { status: 404, body: 'Not here.' };
      response.writeHead(reply.status ?? 200, reply.headers);
      response.end(request.method === 'HEAD' ? undefined : reply.body);
    };
    const tls = { key: readFileSync(file('site.key')), cert: readFileSync(file('site.pem')) };
    const servers = [
      createSecureServer(tls, (request, response) => answer(request, response, true)),
      createPlainServer((request, response) => answer(request, response, false)),
    ];
    await Promise.all(
      servers.map(
        (server, n) =>
          new Promise<void>((done) => server.listen(n === 0 ? 443 : 80, webAddress, () => done())),
      ),
    );
    web.servers.push(...servers);
    return web;
  }

  async stop(): Promise<void> {
    await Promise.all(
      this.servers.map((server) => {
        const closed = new Promise((done) => server.close(() => done(undefined)));
        server.closeAllConnections();
        return closed;
      }),
    );
    await run('umount', [authorities]).catch(() => undefined);
    await run('umount', [hostsFile]).catch(() => undefined);
    await run('ip', ['address', 'del', `${webAddress}/32`, 'dev', 'lo']).catch(() => undefined);
    rmSync(this.folder, { recursive: true, force: true });
  }
}
