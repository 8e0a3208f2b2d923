import { afterEach, describe, expect, it } from 'vitest';
import type { SectionId } from './sections';
import { windowKey, type WindowKeyActions } from './windowKeys';

afterEach(() => {
  document.body.innerHTML = '';
});

function actions(section: SectionId = 'history', searchable: SectionId[] = ['library', 'cd']) {
  const done: unknown[] = [];
  const act: WindowKeyActions = {
    press: (key) => done.push(['press', key]),
    volume: () => 40,
    setVolume: (value) => done.push(['volume', value]),
    openStage: () => done.push('stage'),
    section: () => section,
    searchable: () => searchable,
    choose: (id) => done.push(['choose', id]),
    focusFilter: () => done.push('filter'),
  };
  return { act, done };
}

/** Sends a key to a fresh element of the given markup, as the window would see it. */
function keyOn(markup: string, init: KeyboardEventInit) {
  document.body.innerHTML = markup;
  const target = document.body.querySelector('[data-target]') ?? document.body;
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  target.dispatchEvent(event);
  return event;
}

const space = { code: 'Space', key: ' ' };
const ctrl = (key: string) => ({ key, ctrlKey: true });

describe('windowKey', () => {
  it.each<[string, string, KeyboardEventInit, unknown[]]>([
    ['Space anywhere else plays', '<p data-target>x</p>', space, [['press', 'play']]],
    ['Space in a slider plays', '<input type="range" data-target>', space, [['press', 'play']]],
    ['v opens the visualiser', '<p data-target>x</p>', { key: 'v' }, ['stage']],
    ['V opens it too', '<p data-target>x</p>', { key: 'V' }, ['stage']],
    [
      'Ctrl+Right goes to the next track',
      '<p data-target>x</p>',
      ctrl('ArrowRight'),
      [['press', 'next']],
    ],
    [
      'Cmd+Left goes back',
      '<p data-target>x</p>',
      { key: 'ArrowLeft', metaKey: true },
      [['press', 'back']],
    ],
    ['Ctrl+Up turns it up', '<p data-target>x</p>', ctrl('ArrowUp'), [['volume', 45]]],
    ['Ctrl+Down turns it down', '<p data-target>x</p>', ctrl('ArrowDown'), [['volume', 35]]],
    [
      'Ctrl+F goes to a list with a filter',
      '<p data-target>x</p>',
      ctrl('f'),
      [['choose', 'library'], 'filter'],
    ],
    [
      'Ctrl+F works from a field',
      '<input data-target>',
      ctrl('f'),
      [['choose', 'library'], 'filter'],
    ],
  ])('%s', (_, markup, init, expected) => {
    const { act, done } = actions();
    const event = keyOn(markup, init);
    expect(windowKey(event, act)).toBe(true);
    expect(done).toEqual(expected);
    expect(event.defaultPrevented).toBe(true);
  });

  it.each<[string, string, KeyboardEventInit]>([
    ['Space typed into a field', '<input type="search" data-target>', space],
    ['Space typed into a text area', '<textarea data-target></textarea>', space],
    ['Space on a button', '<button data-target><span>x</span></button>', space],
    ['Space inside a button', '<button><span data-target>x</span></button>', space],
    ['v typed into a field', '<input data-target>', { key: 'v' }],
    ['Ctrl+V', '<p data-target>x</p>', ctrl('v')],
    ['Ctrl+Right in a field', '<input data-target>', ctrl('ArrowRight')],
    ['a plain arrow', '<p data-target>x</p>', { key: 'ArrowRight' }],
    ['Ctrl+Shift+F', '<p data-target>x</p>', { key: 'F', ctrlKey: true, shiftKey: true }],
  ])('leaves %s alone', (_, markup, init) => {
    const { act, done } = actions();
    const event = keyOn(markup, init);
    expect(windowKey(event, act)).toBe(false);
    expect(done).toEqual([]);
    expect(event.defaultPrevented).toBe(false);
  });

  it('keeps a section that has a filter, and falls back to the CD without any', () => {
    const kept = actions('cd');
    windowKey(keyOn('<p data-target>x</p>', ctrl('f')), kept.act);
    expect(kept.done[0]).toEqual(['choose', 'cd']);
    const none = actions('history', []);
    windowKey(keyOn('<p data-target>x</p>', ctrl('f')), none.act);
    expect(none.done[0]).toEqual(['choose', 'cd']);
  });
});
