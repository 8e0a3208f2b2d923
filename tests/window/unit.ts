import { type ChildProcess, execFile, spawn, type StdioOptions } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run$ = promisify(execFile);

const simulator = join(process.cwd(), 'build', 'release', 'sim', 'corvani-sim');

/** A simulated unit on loopback, as the demo starts one. Its clock stands still unless asked. */
export class SimulatedUnit {
  private readonly exited: Promise<void>;

  private constructor(
    private readonly process: ChildProcess,
    readonly port: number,
    readonly host: string,
  ) {
    this.exited = new Promise((done) => process.once('exit', () => done()));
  }

  /** `inside` is the network namespace of a host of a `Lan`; the unit then takes its address. */
  static async start(
    family: 'helix' | 'b2' | 'b3' = 'helix',
    options: string[] = [],
    { clockRuns = false, inside = '' } = {},
  ): Promise<SimulatedUnit> {
    const still = clockRuns ? [] : ['--still'];
    const args = ['--family', family, '--address', '127.0.0.1', '--greeting-port', '0'];
    args.push(...still, ...options);
    const stdio = ['ignore', 'pipe', 'inherit'] satisfies StdioOptions;
    const child = inside
      ? spawn('ip', ['netns', 'exec', inside, simulator, ...args], { stdio })
      : spawn(simulator, args, { stdio });
    const port = await new Promise<number>((done, fail) => {
      child.stdout?.once('data', (chunk: Buffer) => done(Number(chunk.toString().trim())));
      child.once('exit', () => fail(new Error('The simulated unit did not start.')));
    });
    const given = options.lastIndexOf('--address');
    return new SimulatedUnit(child, port, (given >= 0 && options[given + 1]) || '127.0.0.1');
  }

  /** As HELIX_ADDRESS names it. */
  get address(): string {
    return `${this.host}:${this.port}`;
  }

  async stop(): Promise<void> {
    this.process.kill('SIGTERM');
    await this.exited;
  }
}

/**
 * A private network inside the test's own namespace: a bridge that holds this machine's address,
 * and hosts on it, each a namespace of its own joined to the bridge by a veth pair. Units on it
 * answer the greeting and the sweeps as units at home do, and nothing on it reaches further.
 */
export class Lan {
  private static made = 0;
  private readonly hosts = new Map<string, string>();

  private constructor(private readonly bridge: string) {}

  /** `machine` is this machine's address on it, with its prefix: "10.77.1.1/24". */
  static async make(machine: string): Promise<Lan> {
    Lan.made += 1;
    const bridge = `cv${process.pid % 10000}n${Lan.made}`;
    await run$('ip', ['link', 'add', bridge, 'type', 'bridge']);
    await run$('ip', ['address', 'add', machine, 'dev', bridge]);
    await run$('ip', ['link', 'set', bridge, 'up']);
    return new Lan(bridge);
  }

  /** A host of this address ("10.77.1.50/24"), and the name of its namespace; made once. */
  async host(address: string): Promise<string> {
    const known = this.hosts.get(address);
    if (known) return known;
    const name = `${this.bridge}h${this.hosts.size}`;
    await run$('ip', ['netns', 'add', name]);
    this.hosts.set(address, name);
    await run$('ip', ['link', 'add', name, 'type', 'veth', 'peer', 'name', 'eth0', 'netns', name]);
    await run$('ip', ['link', 'set', name, 'master', this.bridge, 'up']);
    await run$('ip', ['-n', name, 'address', 'add', address, 'dev', 'eth0']);
    await run$('ip', ['-n', name, 'link', 'set', 'eth0', 'up']);
    await run$('ip', ['-n', name, 'link', 'set', 'lo', 'up']);
    return name;
  }

  /**
   * A unit at this address of the network, on port 80 and answering the greeting. A unit started
   * again at an address comes back on the same host, as a unit switched off and on.
   */
  async unit(
    address: string,
    family: 'helix' | 'b2' | 'b3' = 'helix',
    options: string[] = [],
  ): Promise<SimulatedUnit> {
    const inside = await this.host(address);
    const host = address.split('/')[0] ?? address;
    return SimulatedUnit.start(
      family,
      ['--address', host, '--port', '80', '--greeting-port', '1956', ...options],
      { inside },
    );
  }

  async stop(): Promise<void> {
    for (const host of this.hosts.values()) await run$('ip', ['netns', 'del', host]);
    this.hosts.clear();
    await run$('ip', ['link', 'del', this.bridge]);
  }
}
