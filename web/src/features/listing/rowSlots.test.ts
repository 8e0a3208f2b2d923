import { describe, expect, it } from 'vitest';
import { createRowSlots, type RowKey } from './rowSlots';

/** The slots of the rows drawn after each step, in the rows' order. */
function slotsAfter(steps: { keys: RowKey[]; retired?: RowKey }[]): number[][] {
  const slots = createRowSlots();
  return steps.map(({ keys, retired }) => {
    const slotOf = slots.assign(keys, retired ?? null);
    return keys.map((key) => slotOf.get(key) ?? -1);
  });
}

describe('row slots', () => {
  it.each([
    {
      case: 'rows that stay keep their slots, and rows that come take those of rows that went',
      steps: [{ keys: ['a', 'b', 'c', 'd'] }, { keys: ['c', 'd', 'e', 'f'] }],
      slots: [
        [0, 1, 2, 3],
        [2, 3, 0, 1],
      ],
    },
    {
      case: 'rows that replace them all stand in the slots in the order of the rows they replace',
      steps: [{ keys: [1, 2, 3] }, { keys: [7, 8, 9] }, { keys: [4, 5, 6] }],
      slots: [
        [0, 1, 2],
        [0, 1, 2],
        [0, 1, 2],
      ],
    },
    {
      case: 'more rows than ever before take new slots',
      steps: [{ keys: ['a', 'b'] }, { keys: ['b', 'c', 'd', 'e'] }],
      slots: [
        [0, 1],
        [1, 0, 2, 3],
      ],
    },
    {
      case: 'the slot of the row that holds the focus is not handed on',
      steps: [{ keys: ['a', 'b', 'c'] }, { keys: ['d', 'e', 'f'], retired: 'b' }],
      slots: [
        [0, 1, 2],
        [0, 2, 3],
      ],
    },
  ])('$case', ({ steps, slots }) => {
    expect(slotsAfter(steps)).toEqual(slots);
  });
});
