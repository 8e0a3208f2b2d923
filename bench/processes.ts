import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';

/** The fields of /proc/PID/stat after the command's name, which may hold blanks: state first. */
function statOf(pid: number): string[] | undefined {
  try {
    const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return text.slice(text.lastIndexOf(')') + 2).split(' ');
  } catch {
    return undefined; // It has ended.
  }
}

/** The process and every process below it, as they are now. */
export function processTree(root: number): number[] {
  const children = new Map<number, number[]>();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const parent = Number(statOf(Number(name))?.[1]);
    children.set(parent, [...(children.get(parent) ?? []), Number(name)]);
  }
  const found = [root];
  for (let at = 0; at < found.length; at += 1) found.push(...(children.get(found[at] ?? 0) ?? []));
  return found;
}

/** A field of smaps_rollup summed over the process and all below it, in bytes. */
function rolledUp(root: number, field: string): number {
  let kibibytes = 0;
  for (const pid of processTree(root)) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      kibibytes += Number(new RegExp(`^${field}:\\s+(\\d+) kB$`, 'm').exec(rollup)?.[1] ?? 0);
    } catch {
      // It ended between the listing and the reading.
    }
  }
  return kibibytes * 1024;
}

/** Proportional memory of the process and all below it, in bytes: shared pages count in part. */
export function proportionalMemory(root: number): number {
  return rolledUp(root, 'Pss');
}

/**
 * Anonymous memory of the process and all below it, in bytes: its heaps and stacks, where a buffer
 * would be. What a stretch of work adds is read here, since the share of a library's pages, which
 * proportional memory counts, changes whenever another program on the machine that maps the same
 * library starts or ends.
 */
export function anonymousMemory(root: number): number {
  return rolledUp(root, 'Anonymous');
}

const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());

/** Processor time that each process of the tree has used so far, in seconds. */
function processorTimes(root: number): Map<number, number> {
  const times = new Map<number, number>();
  for (const pid of processTree(root)) {
    const stat = statOf(pid);
    if (stat) times.set(pid, (Number(stat[11]) + Number(stat[12])) / ticksPerSecond);
  }
  return times;
}

/** The share of one core that the tree uses over the next `ms` milliseconds, in per cent. */
export async function processorShare(root: number, ms: number): Promise<number> {
  const before = processorTimes(root);
  const started = performance.now();
  await new Promise((done) => setTimeout(done, ms));
  const after = processorTimes(root);
  const elapsed = (performance.now() - started) / 1000;
  let used = 0;
  for (const [pid, seconds] of after) used += seconds - (before.get(pid) ?? 0);
  return (used / elapsed) * 100;
}

export function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  if (sorted.length === 0) return Number.NaN;
  return sorted.length % 2
    ? (sorted[middle] ?? 0)
    : ((sorted[middle - 1] ?? 0) + (sorted[middle] ?? 0)) / 2;
}
