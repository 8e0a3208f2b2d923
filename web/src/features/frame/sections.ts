import {
  PhClockCounterClockwise,
  PhDisc,
  PhGear,
  PhHardDrive,
  PhMusicNotes,
  PhPlaylist,
  PhRadio,
  PhUsb,
  PhVinylRecord,
} from '@phosphor-icons/vue';
import type { Component } from 'vue';

export type SectionId =
  'now' | 'cd' | 'sd' | 'library' | 'playlists' | 'usb' | 'radio' | 'history' | 'settings';

export interface Section {
  id: SectionId;
  name: string;
  icon: Component;
}

const SECTIONS: Record<SectionId, Section> = {
  now: { id: 'now', name: 'Playing', icon: PhMusicNotes },
  cd: { id: 'cd', name: 'CD', icon: PhDisc },
  sd: { id: 'sd', name: 'SD Card', icon: PhHardDrive },
  library: { id: 'library', name: 'Library', icon: PhVinylRecord },
  playlists: { id: 'playlists', name: 'Playlists', icon: PhPlaylist },
  usb: { id: 'usb', name: 'USB', icon: PhUsb },
  radio: { id: 'radio', name: 'Radio', icon: PhRadio },
  history: { id: 'history', name: 'History', icon: PhClockCounterClockwise },
  settings: { id: 'settings', name: 'Settings', icon: PhGear },
};

/** The sections of a unit, as the section bar lists them: "Playing" first. */
export function sectionsOf(isHelix: boolean, radio: boolean): Section[] {
  const own: SectionId[] = isHelix ? ['cd', 'sd'] : ['library', 'playlists', 'cd', 'usb'];
  const ids: SectionId[] = [
    'now',
    ...own,
    ...(radio ? ['radio' as const] : []),
    'history',
    'settings',
  ];
  return ids.map((id) => SECTIONS[id]);
}

/** The sections whose lists have a filter box, while the library pane does not say otherwise. */
export function searchableOf(isHelix: boolean): SectionId[] {
  return isHelix ? ['cd', 'sd'] : ['library', 'playlists', 'cd', 'usb'];
}
