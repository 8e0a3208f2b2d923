import { afterEach, describe, expect, it } from 'vitest';
import { focusByArrowKey } from './arrowKeys';

function group(markup: string): HTMLElement {
  const element = document.createElement('div');
  element.innerHTML = markup;
  document.body.append(element);
  return element;
}

const buttons = (element: HTMLElement) => [...element.querySelectorAll('button')];

const press = (key: string, init: KeyboardEventInit = {}) =>
  new KeyboardEvent('keydown', { key, cancelable: true, ...init });

afterEach(() => {
  document.body.innerHTML = '';
});

describe('focusByArrowKey', () => {
  it('goes round the enabled buttons in both directions', () => {
    const tabs = group('<button>a</button><button disabled>b</button><button>c</button>');
    const [a, , c] = buttons(tabs);
    a?.focus();
    expect(focusByArrowKey(press('ArrowRight'), tabs)).toBe(c);
    expect(focusByArrowKey(press('ArrowDown'), tabs)).toBe(a);
    expect(focusByArrowKey(press('ArrowLeft'), tabs)).toBe(c);
  });

  it('starts at an end when the focus is outside the group', () => {
    const tabs = group('<button>a</button><button>b</button>');
    const [a, b] = buttons(tabs);
    expect(focusByArrowKey(press('ArrowRight'), tabs)).toBe(a);
    (document.activeElement as HTMLElement).blur();
    expect(focusByArrowKey(press('ArrowLeft'), tabs)).toBe(b);
  });

  it('leaves other keys, modified keys and typing alone', () => {
    const tabs = group('<button>a</button><input />');
    const input = tabs.querySelector('input') as HTMLInputElement;
    for (const event of [press('Enter'), press('ArrowRight', { ctrlKey: true })]) {
      expect(focusByArrowKey(event, tabs)).toBeUndefined();
      expect(event.defaultPrevented).toBe(false);
    }
    const typed = press('ArrowLeft');
    input.dispatchEvent(typed);
    expect(focusByArrowKey(typed, tabs)).toBeUndefined();
  });
});
