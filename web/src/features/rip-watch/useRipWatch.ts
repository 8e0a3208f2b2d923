import { computed, effectScope, watch } from 'vue';
import type { UnitStatus } from '@/bridge/records';
import { useHelix, type Helix } from '@/store/useHelix';

// The unit files a ripped album a moment after its status stops saying so, and may take longer.
const RETRY_MS = 4000;
const TRIES = 3;

/** The web cover of the release that a rip was started from, to be given to the ripped album. */
export interface PendingCover {
  artist: string;
  album: string;
  url: string;
}

/**
 * The unit's own words for a rip under way: the first of its disc line and its background line that
 * speaks of one, as it stands; null while nothing is being ripped.
 */
export function ripProgress(status: UnitStatus | null): string | null {
  const raw = status?.raw;
  if (!raw || typeof raw !== 'object' || Array.isArray(raw)) return null;
  for (const line of [raw.cdstatus, raw.background]) {
    if (typeof line === 'string' && /rip/i.test(line)) return line;
  }
  return null;
}

const folded = (text: string | null | undefined) => (text ?? '').trim().toLowerCase();

function createRipWatch({ status, vevidoz, say }: Helix) {
  const progress = computed(() => ripProgress(status.value));
  const ripping = computed(() => progress.value !== null);
  let pending: PendingCover | null = null;
  let retry: ReturnType<typeof setTimeout> | undefined;

  /** The newest album of that name, which a rip of an album already in the library would be. */
  async function findAlbum(cover: PendingCover): Promise<number | null> {
    const found = (await vevidoz((api) => api.search('albums', cover.album, 0, 50))) ?? [];
    const candidates = found.filter(
      (item) =>
        folded(item.name) === folded(cover.album) &&
        (folded(item.artist) === '' || folded(item.artist) === folded(cover.artist)),
    );
    return candidates.reduce<number | null>(
      (best, item) => Math.max(best ?? item.id, item.id),
      null,
    );
  }

  async function attach(triesLeft: number) {
    const cover = pending;
    if (!cover) return;
    const album = await findAlbum(cover);
    if (album === null) {
      if (triesLeft > 1) retry = setTimeout(() => void attach(triesLeft - 1), RETRY_MS);
      else
        say(
          `${cover.album} is ripped, but Corvani couldn't find it in the library to add its cover.`,
        );
      return;
    }
    if (pending === cover) pending = null;
    const set = await vevidoz(async (api) => (await api.setAlbumArt(album, cover.url), true));
    if (set) say(`${cover.album} is in the library, with its cover.`, 'info');
  }

  // Only a status read from the unit tells that a rip has ended: while the unit is lost there is
  // none, and the rip goes on.
  let wasRipping = ripping.value;
  watch(status, (now) => {
    if (!now) return;
    const ended = wasRipping && !ripping.value;
    wasRipping = ripping.value;
    if (!ended || !pending) return;
    clearTimeout(retry);
    retry = setTimeout(() => void attach(TRIES), RETRY_MS);
  });

  return {
    progress,
    ripping,
    /** The cover for the album of the rip just started, or none; replaces any earlier one. */
    coverAfterRip(cover: PendingCover | null) {
      pending = cover;
    },
  };
}

export type RipWatch = ReturnType<typeof createRipWatch>;

// One for the page's store, living as long as it does: a rip outlasts the view it was started from.
const watches = new WeakMap<Helix, RipWatch>();

/** Whether the unit is ripping, and the cover that its album gets once the rip is done. */
export function useRipWatch(helix: Helix = useHelix()): RipWatch {
  let ripWatch = watches.get(helix);
  if (!ripWatch) {
    ripWatch = effectScope(true).run(() => createRipWatch(helix));
    if (!ripWatch) throw new Error('The rip watch could not be made.');
    watches.set(helix, ripWatch);
  }
  return ripWatch;
}
