// The program's figures beside their floors, all measured in this one run. Names given on the
// command line narrow it to those figures.
import { loadavg } from 'node:os';
import { card } from './figures/card.ts';
import { commandRoundTrip } from './figures/command.ts';
import { covers } from './figures/covers.ts';
import { type Floor, measureFloor } from './figures/floor.ts';
import { history } from './figures/history.ts';
import { library } from './figures/library.ts';
import { memory, start } from './figures/start.ts';
import { sweep } from './figures/sweep.ts';
import { tray } from './figures/tray.ts';
import { visualiser } from './figures/visualiser.ts';
import { type Figure, printTable } from './table.ts';

const all: Record<string, (floor: Floor) => Promise<Figure[]>> = {
  start,
  memory,
  library,
  covers,
  command: commandRoundTrip,
  tray,
  history,
  card,
  sweep,
  visualiser,
};

const asked = process.argv.slice(2);
const unknown = asked.filter((name) => !(name in all));
if (unknown.length > 0) {
  console.error(
    `There is no figure ${unknown.join(', ')}. There are: ${Object.keys(all).join(', ')}`,
  );
  process.exit(2);
}

const load = () =>
  loadavg()
    .map((value) => value.toFixed(2))
    .join(' ');
console.log(`load average at the start: ${load()}`);
const floor = await measureFloor();
const figures: Figure[] = [];
for (const [name, measure] of Object.entries(all)) {
  if (asked.length > 0 && !asked.includes(name)) continue;
  try {
    figures.push(...(await measure(floor)));
  } catch (error) {
    figures.push({
      name,
      measured: 'not measured',
      floor: '',
      limit: '',
      passes: false,
      note: String(error),
    });
  }
}
printTable(figures);
console.log(`load average at the end: ${load()}`);
process.exitCode = figures.every((figure) => figure.passes) ? 0 : 1;
