import { computed, onScopeDispose, ref, shallowRef, triggerRef, watch } from 'vue';
import type { LibraryItem, SearchKind } from '@/bridge/library';
import { createLatest } from '@/store/latest';
import type { Helix } from '@/store/useHelix';
import { mergePage, noRows, PAGE_SIZE, type Rows } from './libraryPages';

// Typing waits this long after the last key before the library is searched.
const TYPING_MS = 300;

/**
 * The library as the view browses it: a search by kind and text, read a page at a time as the
 * list scrolls, or the albums of an artist and the tracks of an album that were opened.
 */
export function useLibraryBrowse({
  vevidoz,
  succeeds,
  say,
}: Pick<Helix, 'vevidoz' | 'succeeds' | 'say'>) {
  const kind = ref<SearchKind>('artists');
  const text = ref('');
  // The rows shown. A page read onto their end grows them in place, and tells the list so.
  let rows = noRows();
  const items = shallowRef(rows.items);
  function show(read: Rows) {
    rows = read;
    items.value = read.items;
  }
  const loading = ref(false);
  const complete = ref(true);
  const loadingMore = ref(false);
  const path = shallowRef<readonly LibraryItem[]>([]);
  const current = computed(() => path.value.at(-1) ?? null);
  const renaming = ref<number | null>(null);
  const confirming = ref<number | null>(null);
  const deleting = ref(false);
  // The list could not be read at all: what it holds is not known, so it is not called empty.
  const failed = ref(false);
  // A list in sight asks for its next page again only once the user scrolls, not the moment the
  // last read ends: a page that failed, or that brought nothing new, would come back the same.
  const waitForScroll = ref(false);

  const loads = createLatest();
  let latest: () => boolean = () => true;

  /**
   * Reads the list afresh. With `wanted` rows, pages are read until that many are in, so that a
   * list reloaded after an edit keeps the rows that the user had scrolled through.
   */
  async function load(wanted = 0) {
    const mine = loads.begin();
    latest = mine;
    loading.value = true;
    loadingMore.value = false;
    waitForScroll.value = false;
    failed.value = false;
    if (wanted === 0) show(noRows());
    const opened = current.value;
    if (opened) {
      const answer = await vevidoz((api) =>
        opened.kind === 'artist' ? api.artistAlbums(opened.id) : api.albumTracks(opened.id),
      );
      if (!mine()) return;
      const read = noRows();
      mergePage(read, answer ?? []);
      show(read);
      failed.value = !answer;
      complete.value = true;
      loading.value = false;
      return;
    }
    const read = noRows();
    let short = true;
    // The reading ended at a page that failed or brought nothing new, which the same offset
    // would bring again: the list waits for the user to scroll before it asks once more.
    let stuck = false;
    let pageFailed = false;
    for (;;) {
      const offset = read.items.length;
      const page = await vevidoz((api) => api.search(kind.value, text.value, offset, PAGE_SIZE));
      if (!mine()) return;
      if (!page) {
        stuck = pageFailed = true;
        break;
      }
      const merged = mergePage(read, page);
      short = merged.short;
      // A full page of rows already read would be asked for at the same place again, for ever.
      stuck = !short && merged.added === 0;
      if (short || stuck || read.items.length >= wanted) break;
    }
    show(read);
    // Pages read before one that failed still stand, and more is read from them as they scroll.
    failed.value = pageFailed && read.items.length === 0;
    complete.value = short;
    waitForScroll.value = stuck;
    loading.value = false;
  }

  /** The next page of a search list, when there is one and nothing else is being read. */
  async function readMore() {
    if (complete.value || loading.value || loadingMore.value || path.value.length > 0) return;
    const mine = latest;
    loadingMore.value = true;
    const offset = rows.items.length;
    const page = await vevidoz((api) => api.search(kind.value, text.value, offset, PAGE_SIZE));
    if (!mine()) return;
    loadingMore.value = false;
    if (!page) {
      waitForScroll.value = true;
      return;
    }
    const merged = mergePage(rows, page);
    if (merged.added > 0) triggerRef(items);
    complete.value = merged.short;
    if (merged.added === 0) waitForScroll.value = true;
  }

  /**
   * Reads the next page when the end of the list is near. It runs on each scroll, and after each
   * change of the list once it is drawn, which does not count as the user scrolling.
   */
  function checkMore(nearEnd: () => boolean, scrolled: boolean) {
    if (scrolled) waitForScroll.value = false;
    else if (waitForScroll.value) return;
    if (!complete.value && !loadingMore.value && nearEnd()) void readMore();
  }

  /** Goes back to the search list, or reads it again when it is already there. */
  function toSearch() {
    if (path.value.length > 0) path.value = [];
    else void load();
  }

  let typing: ReturnType<typeof setTimeout> | undefined;
  watch(text, () => {
    clearTimeout(typing);
    typing = setTimeout(toSearch, TYPING_MS);
  });
  onScopeDispose(() => clearTimeout(typing));
  watch(kind, toSearch);
  watch(path, () => void load());

  // Opening or leaving an item comes after the typing, and the list that it asks for is the one
  // to show: a search still waiting on the typing would take the user away from it.
  function open(item: LibraryItem) {
    clearTimeout(typing);
    path.value = [...path.value, item];
  }

  function back() {
    clearTimeout(typing);
    path.value = path.value.slice(0, -1);
  }

  /** A rename that changed something moves the row, so the list is read again where it stood. */
  function renamed(changed: boolean) {
    renaming.value = null;
    if (changed) void load(rows.items.length);
  }

  async function remove(item: LibraryItem) {
    if (deleting.value) return;
    deleting.value = true;
    const shown = rows.items.length;
    const deleted = await succeeds((api) => api.deleteItem(item.id, item.name));
    confirming.value = null;
    if (deleted) say(`“${item.name}” is deleted.`, 'info');
    // Also after a refusal: the unit's library has moved on from what the list shows.
    await load(shown);
    deleting.value = false;
  }

  void load();

  return {
    kind,
    text,
    items,
    loading,
    complete,
    loadingMore,
    path,
    current,
    renaming,
    confirming,
    deleting,
    failed,
    load,
    readMore,
    checkMore,
    open,
    back,
    renamed,
    remove,
  };
}
