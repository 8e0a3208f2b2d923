import type { KeyPress } from '@/bridge/records';
import type { SectionId } from './sections';

const VOLUME_STEP = 5;
const NOT_TYPED_INTO = [
  'button',
  'checkbox',
  'color',
  'file',
  'image',
  'radio',
  'range',
  'reset',
  'submit',
];

/** Whether a key went to something that takes text. */
function inField(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  if (target.closest('textarea')) return true;
  const input = target.closest('input');
  return !!input && !NOT_TYPED_INTO.includes(input.type);
}

export interface WindowKeyActions {
  press(key: KeyPress): void;
  volume(): number;
  setVolume(value: number): void;
  openStage(): void;
  /** The current section, and the sections whose lists have a filter box. */
  section(): SectionId;
  searchable(): readonly SectionId[];
  choose(section: SectionId): void;
  focusFilter(): void;
}

/** What a key pressed anywhere in the window does; gives whether it was taken. */
export function windowKey(event: KeyboardEvent, act: WindowKeyActions): boolean {
  const typing = inField(event.target);
  const modifier = event.ctrlKey || event.metaKey;
  const onButton = event.target instanceof Element && !!event.target.closest('button');
  let taken = true;
  if (event.code === 'Space' && !typing && !onButton) {
    act.press('play');
  } else if ((event.key === 'v' || event.key === 'V') && !modifier && !typing) {
    act.openStage();
  } else if (modifier && event.key === 'f') {
    // Works from inside a field too, to move to the filter of another list.
    const searchable = act.searchable();
    act.choose(searchable.includes(act.section()) ? act.section() : (searchable[0] ?? 'cd'));
    act.focusFilter();
  } else if (modifier && !typing && event.key === 'ArrowRight') {
    act.press('next');
  } else if (modifier && !typing && event.key === 'ArrowLeft') {
    act.press('back');
  } else if (modifier && !typing && event.key === 'ArrowUp') {
    act.setVolume(act.volume() + VOLUME_STEP);
  } else if (modifier && !typing && event.key === 'ArrowDown') {
    act.setVolume(act.volume() - VOLUME_STEP);
  } else {
    taken = false;
  }
  if (taken) event.preventDefault();
  return taken;
}
