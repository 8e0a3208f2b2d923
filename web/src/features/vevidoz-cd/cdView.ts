import { computed, onScopeDispose, ref, shallowRef, watch } from 'vue';
import { createLatest } from '@/store/latest';
import type { Helix } from '@/store/useHelix';
import type { RipWatch } from '../rip-watch/useRipWatch';
import { releaseList, unitMatches, webMatches, type Match } from './matches';

/** The names that a rip files the disc under. */
export interface DiscNames {
  artist: string;
  album: string;
  tracks: string[];
}

const namesOf = ({ artist, album, tracks }: DiscNames): DiscNames => ({
  artist,
  album,
  tracks: [...tracks],
});

function differs(edit: DiscNames, match: Match): boolean {
  return (
    edit.artist !== match.artist ||
    edit.album !== match.album ||
    edit.tracks.some((title, n) => title !== match.tracks[n])
  );
}

/**
 * The disc in a B-series unit's drive: the releases it may be, the one chosen, the names being
 * edited, and the rip. The releases are read again whenever a disc comes or goes.
 */
export function createCdView({ status, vevidoz, say }: Helix, ripWatch: RipWatch) {
  const matches = shallowRef<Match[]>([]);
  const chosen = ref(0);
  const edit = ref<DiscNames | null>(null);
  const sending = ref(false);
  /** The unit's own lookup has not answered yet. */
  const loading = ref(false);
  // The lookups of a disc that has since been taken out answer late, and would name the new one.
  const loads = createLatest();

  const match = computed(() => matches.value[chosen.value] ?? null);
  const names = computed(() => edit.value ?? (match.value ? namesOf(match.value) : null));
  const edited = computed(() => !!edit.value && !!match.value && differs(edit.value, match.value));

  async function load(discIn: boolean) {
    const current = loads.begin();
    edit.value = null;
    chosen.value = 0;
    matches.value = [];
    loading.value = discIn;
    if (!discIn) return;
    const unit = unitMatches(await vevidoz((api) => api.cdMatches()));
    if (!current()) return;
    loading.value = false;
    matches.value = unit;
    const found = (await vevidoz((api) => api.discLookup())) ?? [];
    if (!current()) return;
    matches.value = releaseList(unit, webMatches(found, unit));
  }

  watch(() => status.value?.cdReady === true, load, { immediate: true });
  onScopeDispose(() => loads.cancel());

  function choose(place: number) {
    if (place === chosen.value) return;
    chosen.value = place;
    edit.value = null;
  }

  function startEditing() {
    if (names.value) edit.value = namesOf(names.value);
  }

  async function rip() {
    const release = match.value;
    const ripNames = names.value;
    if (!release || !ripNames || sending.value) return;
    if (ripNames.artist.trim() === '' || ripNames.album.trim() === '') {
      say('Add an artist and an album name first.');
      return;
    }
    const changed = edited.value;
    sending.value = true;
    const started = await vevidoz((api) =>
      api.rip({
        artist: ripNames.artist,
        album: ripNames.album,
        art: release.art,
        tracks: ripNames.tracks,
        index: release.index,
      }),
    );
    if (!started) {
      sending.value = false;
      return;
    }
    const { withNames } = started;
    const album = withNames ? ripNames.album : release.album;
    ripWatch.coverAfterRip(
      release.cover && release.cover !== release.art
        ? { artist: withNames ? ripNames.artist : release.artist, album, url: release.cover }
        : null,
    );
    say(
      !withNames && changed
        ? `This Vevidoz named the rip from its own lookup, so your changes weren't used. You can rename ${album} in the Library once it's there.`
        : `Ripping ${album} onto the Vevidoz. It appears in the library when it's done.`,
      'info',
    );
    edit.value = null;
    sending.value = false;
  }

  return {
    matches,
    chosen,
    match,
    names,
    edit,
    sending,
    loading,
    choose,
    startEditing,
    cancelEditing: () => void (edit.value = null),
    rip,
  };
}
