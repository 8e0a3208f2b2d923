import { Agent, get } from 'node:http';
import { Run, User } from '../../tests/window/program.ts';
import { SimulatedUnit } from '../../tests/window/unit.ts';
import { median } from '../processes.ts';
import { type Figure, milliseconds } from '../table.ts';
import { connected, rememberUnit } from '../window.ts';

const rounds = 200;
const limitMs = 2;
/** A command that asks the unit one thing and changes nothing: the card's top folder. */
const command = { name: 'helix_files', args: { path: '/sdcard' } };
const request = '/getFiles?path=/sdcard';

/** The same request straight to the unit, over a connection kept open as Corvani keeps its own. */
async function directTimes(port: number, count: number): Promise<number[]> {
  const agent = new Agent({ keepAlive: true, maxSockets: 1 });
  const times: number[] = [];
  for (let round = 0; round < count; round += 1) {
    const asked = performance.now();
    await new Promise<void>((done, fail) => {
      get({ host: '127.0.0.1', port, path: request, agent }, (reply) => {
        reply.resume();
        reply.on('end', done);
      }).on('error', fail);
    });
    times.push(performance.now() - asked);
  }
  agent.destroy();
  return times;
}

/** From the page to the unit and back, against the same request made directly. */
export async function commandRoundTrip(): Promise<Figure[]> {
  const unit = await SimulatedUnit.start('helix');
  const user = new User();
  rememberUnit(user, unit);
  const run = Run.start(user);
  try {
    const page = await connected(run);
    const fromPage: number[] = [];
    const direct: number[] = [];
    // Taken in turns, so that whatever else the machine does falls on both alike.
    for (let turn = 0; turn < 4; turn += 1) {
      fromPage.push(
        ...(await page.evaluate(
          async (name, args, count) => {
            const times: number[] = [];
            for (let round = 0; round < count; round += 1) {
              const asked = performance.now();
              await window.corvaniShell.invoke(name, args);
              times.push(performance.now() - asked);
            }
            return times;
          },
          command.name,
          command.args,
          rounds / 4,
        )),
      );
      direct.push(...(await directTimes(unit.port, rounds / 4)));
    }
    const over = median(fromPage) - median(direct);
    return [
      {
        name: 'a command from the page to the unit and back',
        measured: `${milliseconds(over)} over`,
        floor: `${milliseconds(median(direct))} direct`,
        limit: `${milliseconds(limitMs)} over`,
        passes: over <= limitMs,
        note: `${command.name} took ${milliseconds(median(fromPage))} (median of ${rounds})`,
      },
    ];
  } finally {
    await run.stop();
    await unit.stop();
  }
}
