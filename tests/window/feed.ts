import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { StandInWeb } from './web.ts';

const run = promisify(execFile);

/** Where the updating build looks for its feed (updating.conf), and the key that it trusts. */
const server = 'downloads.corvani.example';
const trustedKey = join(process.cwd(), 'tests', 'app', 'keys', 'release.key');

/** The installer that a release ships: it only notes how it was started. */
export const installer = '#!/bin/sh\nprintf \'%s\' "$*" > "$CORVANI_TEST_INSTALLER_RAN"\n';

/** The trusted comment that docs/releasing.md has a release signed with. */
export const commentFor = (version: string) =>
  `timestamp:1767225600\tfile:corvani-setup\tversion:${version}`;

/** The maker's download server, on the web that the test stands in for. */
export class Feed {
  private readonly files = new Map<string, string>();
  private readonly folder = mkdtempSync(join(tmpdir(), 'corvani-feed-'));
  private web?: StandInWeb;

  static async start(): Promise<Feed> {
    const feed = new Feed();
    feed.web = await StandInWeb.start([server], (_, url) => {
      const body = feed.files.get(url.pathname);
      return body === undefined ? undefined : { body };
    });
    return feed;
  }

  /** Offers `version` with this installer and the signature file made for it. */
  publish(version: string, file: string, signature: string, notes = 'Plays more music.'): void {
    const platforms = { 'linux-x86_64': { url: `https://${server}/corvani-setup`, signature } };
    const document = { version, notes, pub_date: '2026-01-31T09:00:00Z', platforms };
    this.files.set('/latest.json', JSON.stringify(document));
    this.files.set('/corvani-setup', file);
  }

  /** The signature file of `file` with the real minisign, as the feed carries it (base64). */
  async sign(file: string, comment: string, secretKey = trustedKey): Promise<string> {
    const [signed, signature] = [join(this.folder, 'corvani-setup'), join(this.folder, 'sig')];
    writeFileSync(signed, file);
    await run('minisign', ['-S', '-s', secretKey, '-m', signed, '-x', signature, '-t', comment]);
    return readFileSync(signature).toString('base64');
  }

  /** A key pair that the program does not trust; gives the secret half. */
  async otherKey(): Promise<string> {
    const [pub, secret] = [join(this.folder, 'other.pub'), join(this.folder, 'other.key')];
    await run('minisign', ['-G', '-W', '-f', '-p', pub, '-s', secret]);
    return secret;
  }

  async stop(): Promise<void> {
    await this.web?.stop();
  }
}
