import { readdirSync, readFileSync, readlinkSync } from 'node:fs';

/** A process, told apart from a later one that is given the same id by when it started. */
export interface Started {
  pid: number;
  start: string;
}

/** The parent and the start of a process, from its stat line: its name may hold blanks. */
function statOf(pid: number): { parent: number; start: string } | undefined {
  try {
    const line = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = line.slice(line.lastIndexOf(')') + 2).split(' ');
    return { parent: Number(fields[1]), start: fields[19] ?? '' };
  } catch {
    return undefined; // It has ended.
  }
}

/** Every process that `pid` started, and those that they started, as they run now. */
export function descendantsOf(pid: number): Started[] {
  const children = new Map<number, Started[]>();
  for (const name of readdirSync('/proc')) {
    const id = Number(name);
    const stat = Number.isInteger(id) ? statOf(id) : undefined;
    if (!stat) continue;
    children.set(stat.parent, [
      ...(children.get(stat.parent) ?? []),
      { pid: id, start: stat.start },
    ]);
  }
  const found: Started[] = [];
  for (let next = children.get(pid) ?? []; next.length > 0;) {
    found.push(...next);
    next = next.flatMap((child) => children.get(child.pid) ?? []);
  }
  return found;
}

export function isRunning(process: Started): boolean {
  return statOf(process.pid)?.start === process.start;
}

/**
 * The sockets and pipes that a process holds beyond its standard streams, by the kernel's names
 * for them ("socket:[4026]"), which stand for the one object whoever holds it.
 */
export function heldChannels(pid: number): string[] {
  const held: string[] = [];
  for (const name of readdirSync(`/proc/${pid}/fd`)) {
    if (Number(name) <= 2) continue;
    try {
      const target = readlinkSync(`/proc/${pid}/fd/${name}`);
      if (/^(socket|pipe):\[\d+\]$/.test(target)) held.push(target);
    } catch {
      // Closed while the folder was read.
    }
  }
  return held;
}
