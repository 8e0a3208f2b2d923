import { describe, expect, it, vi } from 'vitest';
import { createGlide } from './useGlide';

/** A column whose name stands at `top`, and the glides asked of it. */
function columnWithName() {
  const column = document.createElement('div');
  const name = document.createElement('span');
  column.append(name);
  const state = { top: 200, hidden: false, reduced: false };
  vi.spyOn(name, 'getBoundingClientRect').mockImplementation(() => ({ top: state.top }) as DOMRect);
  const glides: string[] = [];
  vi.spyOn(column, 'animate').mockImplementation((frames) => {
    glides.push(String((frames as Keyframe[])[0]?.transform));
    return { cancel: () => undefined, onfinish: null } as unknown as Animation;
  });
  const follow = createGlide({
    column: () => column,
    name: () => name,
    hidden: () => state.hidden,
    reduced: () => state.reduced,
  });
  return { state, glides, follow };
}

describe('the gliding column', () => {
  it('glides from where the name was seen, and leaves a move of less than half a pixel', () => {
    const { state, glides, follow } = columnWithName();
    follow();
    expect(glides).toEqual([]);
    // The rings went: the centred column, and the name with it, moved up by 40 px.
    state.top = 160;
    follow();
    expect(glides).toEqual(['translateY(40px)']);
    state.top = 160.3;
    follow();
    expect(glides).toHaveLength(1);
  });

  it('neither glides with less motion nor for a layout that a hidden window had', () => {
    const { state, glides, follow } = columnWithName();
    follow();
    state.reduced = true;
    state.top = 120;
    follow();
    state.reduced = false;
    state.hidden = true;
    state.top = 0;
    follow();
    state.hidden = false;
    state.top = 120;
    follow();
    expect(glides).toEqual([]);
    state.top = 180;
    follow();
    expect(glides).toEqual(['translateY(-60px)']);
  });
});
