import { ref } from 'vue';
import { view } from './view';

export type NoticeTone = 'error' | 'info';

const SHORTEST_NOTICE_MS = 8000;
const NOTICE_MS_PER_CHARACTER = 90;

/** The page's one notice: a new one replaces the one on screen, and its time. */
export function createNotices() {
  const notice = ref<string | null>(null);
  const noticeTone = ref<NoticeTone>('error');
  let timer: ReturnType<typeof setTimeout> | undefined;

  function dismissNotice() {
    clearTimeout(timer);
    notice.value = null;
  }

  function say(text: string, tone: NoticeTone = 'error') {
    clearTimeout(timer);
    notice.value = text;
    noticeTone.value = tone;
    // Long enough to read: about a word each half second.
    const shownMs = Math.max(SHORTEST_NOTICE_MS, NOTICE_MS_PER_CHARACTER * [...text].length);
    timer = setTimeout(dismissNotice, shownMs);
  }

  return { notice: view(notice), noticeTone: view(noticeTone), say, dismissNotice };
}
