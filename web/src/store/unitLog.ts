import type { Ref } from 'vue';
import type { HelixApi } from '@/bridge/helixApi';

const LINES_KEPT = 200;

/**
 * The B-series unit's own log, collected across reads: each read gives the lines the unit holds
 * now, added to those already collected for the same unit.
 */
export function createUnitLog(
  api: Readonly<Ref<HelixApi | null>>,
  isHelix: Readonly<Ref<boolean>>,
  host: () => string | null,
) {
  let owner: string | null = null;
  let lines: string[] = [];

  return async function unitLog(): Promise<string[]> {
    const bridge = api.value;
    if (isHelix.value || !bridge) return [];
    const unit = host();
    if (unit !== owner) {
      owner = unit;
      lines = [];
    }
    const read = await bridge.unitLog().catch(() => []);
    // A read that another unit answered belongs to no list.
    if (owner !== unit) return lines;
    lines = [...lines, ...read].slice(-LINES_KEPT);
    return lines;
  };
}
