import type { SectionId } from './sections';

/** What the library pane offers the frame, for the keyboard's filter shortcut. */
export interface LibraryPaneHandle {
  /** The sections whose lists have a filter box. */
  searchable: readonly SectionId[];
  /** Puts the keyboard's focus into the filter box of the current section. */
  focusFilter(): void;
}
