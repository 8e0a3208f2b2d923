import { type ChildProcess, spawn } from 'node:child_process';
import { join } from 'node:path';

const simulator = join(process.cwd(), 'build', 'release', 'sim', 'corvani-sim');

/** A simulated unit on loopback, as the demo starts one. Its clock stands still unless asked. */
export class SimulatedUnit {
  private readonly exited: Promise<void>;

  private constructor(
    private readonly process: ChildProcess,
    readonly port: number,
  ) {
    this.exited = new Promise((done) => process.once('exit', () => done()));
  }

  static async start(
    family: 'helix' | 'b2' | 'b3' = 'helix',
    options: string[] = [],
    { clockRuns = false } = {},
  ): Promise<SimulatedUnit> {
    const still = clockRuns ? [] : ['--still'];
    const child = spawn(
      simulator,
      ['--family', family, '--address', '127.0.0.1', '--greeting-port', '0', ...still, ...options],
      { stdio: ['ignore', 'pipe', 'inherit'] },
    );
    const port = await new Promise<number>((done, fail) => {
      child.stdout?.once('data', (chunk: Buffer) => done(Number(chunk.toString().trim())));
      child.once('exit', () => fail(new Error('The simulated unit did not start.')));
    });
    return new SimulatedUnit(child, port);
  }

  /** As HELIX_ADDRESS names it. */
  get address(): string {
    return `127.0.0.1:${this.port}`;
  }

  async stop(): Promise<void> {
    this.process.kill('SIGTERM');
    await this.exited;
  }
}
