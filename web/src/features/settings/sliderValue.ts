import type { UnitSetting } from '@/bridge/records';

/** The slider's range for a setting: 0 to 100 in steps of 1 unless the unit says otherwise. */
export function sliderRange({ min, max, step }: UnitSetting) {
  return { min: min ?? 0, max: max ?? 100, step: step ?? 1 };
}
