import { ref, watch, type Ref } from 'vue';
import type { HelixApi } from '@/bridge/helixApi';
import type { RadioAction, UnitStatus } from '@/bridge/records';
import type { NoticeTone } from '../notices';
import { view } from '../view';
import type { RadioLists } from './radioLists';

// How long the unit may take to list the change in its status.
const SETTLE_MS = 4000;

/** Where the station can be added from: the listing, or the search results. */
type Found = { act: RadioAction; index: number };

/** Adds the Helix station that plays to the unit's favourites, or removes it. */
export function createFavourites(
  status: Readonly<Ref<UnitStatus | null>>,
  stationIsFavourite: Readonly<Ref<boolean>>,
  api: Readonly<Ref<HelixApi | null>>,
  radio: RadioLists,
  say: (text: string, tone?: NoticeTone) => void,
) {
  const favouriteBusy = ref(false);

  async function find(name: string): Promise<Found | null | undefined> {
    const browsed = radio.radioItems.value.findIndex(
      (entry) => entry.kind === 'station' && entry.name === name,
    );
    if (browsed >= 0) return { act: 'addBrowsed', index: browsed };
    const resultIn = (results: { name: string }[] | null | undefined) =>
      results?.findIndex((entry) => entry.name === name) ?? -1;
    const listed = resultIn(radio.radioResults.value);
    if (listed >= 0) return { act: 'addResult', index: listed };
    const results = await radio.radioSearch(name);
    if (!results) return undefined;
    const searched = resultIn(results);
    return searched >= 0 ? { act: 'addResult', index: searched } : null;
  }

  /** Gives whether the unit took the change. */
  async function change(name: string): Promise<boolean> {
    const place = status.value?.favourites.findIndex((entry) => entry.name === name) ?? -1;
    if (place >= 0) {
      say(`Removing ${name} from favourites…`, 'info');
      if (!(await radio.radioAct('deleteFavourite', place))) return false;
      say(`${name} removed from favourites.`, 'info');
      return true;
    }
    say(`Adding ${name} to favourites…`, 'info');
    const found = await find(name);
    if (found === undefined) return false;
    if (found === null) {
      say(
        `Couldn't find ${name} in the station directory to add it. Try adding it from Browse or Search.`,
      );
      return false;
    }
    if (!(await radio.radioAct(found.act, found.index))) return false;
    say(`${name} added to favourites.`, 'info');
    return true;
  }

  /** Waits until the status shows the change, or for a while at most. */
  function settle(before: boolean): Promise<void> {
    return new Promise((done) => {
      const timer = setTimeout(finish, SETTLE_MS);
      const stop = watch(stationIsFavourite, (now) => now !== before && finish());
      function finish() {
        clearTimeout(timer);
        stop();
        done();
      }
    });
  }

  async function radioToggleFavourite() {
    const name = status.value?.station;
    if (!name || !api.value || favouriteBusy.value) return;
    favouriteBusy.value = true;
    const before = stationIsFavourite.value;
    try {
      if (await change(name)) await settle(before);
    } finally {
      favouriteBusy.value = false;
    }
  }

  return { favouriteBusy: view(favouriteBusy), radioToggleFavourite };
}
