import { computed, ref, type InjectionKey } from 'vue';
import { messageOf } from '@/bridge/failure';
import type { UpdateOffer } from '@/bridge/application';
import { findShell as windowShell, type Shell } from '@/bridge/shell';
import { createUpdaterApi, type UpdaterApi } from '@/bridge/updaterApi';
import { pageWide } from './pageWide';
import { view } from './view';

export type UpdateStage = 'idle' | 'checking' | 'available' | 'latest' | 'failed' | 'installing';

const CHECK_EVERY_MS = 30 * 60 * 1000;

/** A failure's words: the updater's plain text, a unit-style message, else the fallback. */
function failureText(failure: unknown, fallback: string): string {
  return typeof failure === 'string' ? failure : (messageOf(failure) ?? fallback);
}

/** The page's side of updating: checks at start and every half hour, and the installation. */
export function createUpdater(findShell: () => Shell | undefined = windowShell) {
  const enabled = ref(false);
  const stage = ref<UpdateStage>('idle');
  const available = ref<UpdateOffer | null>(null);
  const problem = ref<string | null>(null);
  const dismissed = ref(false);
  /** The version whose installation did not take, as the core reports it at start. */
  const stalled = ref<string | null>(null);
  let lastCheck = 0;
  let busy = false;
  /**
   * The core keeps what a check found for one install attempt, whatever its outcome: after an
   * attempt, only a new check gives it something to install again.
   */
  let attemptMade = false;
  let api: UpdaterApi | undefined;

  function bridge(): UpdaterApi | undefined {
    const shell = api ? undefined : findShell();
    if (shell) api = createUpdaterApi(shell);
    return api;
  }

  /** What a check found, which the core now holds for the next install. */
  function take(offer: UpdateOffer | null) {
    // Put off with "Later", a version comes back only when a different one is found.
    if (offer && offer.version !== available.value?.version) dismissed.value = false;
    available.value = offer;
    stage.value = offer ? 'available' : 'latest';
    problem.value = null;
    attemptMade = false;
  }

  /** A silent check changes nothing when it fails, and shows no "checking". */
  async function check(silent = false) {
    const updater = busy || stage.value === 'installing' ? undefined : bridge();
    if (!updater) return;
    busy = true;
    try {
      enabled.value = await updater.enabled();
      if (!enabled.value) return;
      if (!silent) {
        stage.value = 'checking';
        problem.value = null;
      }
      lastCheck = Date.now();
      try {
        take(await updater.check());
      } catch (failure) {
        if (silent) return;
        stage.value = 'failed';
        problem.value = failureText(failure, 'Could not check for updates.');
      }
    } finally {
      busy = false;
    }
  }

  /** Checks now, every half hour, and on coming back after half an hour; gives the way to stop. */
  function keepChecking(): () => void {
    void bridge()
      ?.stalled()
      .then((version) => (stalled.value = version));
    void check(true);
    const timer = setInterval(() => void check(true), CHECK_EVERY_MS);
    const onReturn = () => {
      const due = Date.now() - lastCheck >= CHECK_EVERY_MS;
      if (document.visibilityState === 'visible' && due) void check(true);
    };
    window.addEventListener('focus', onReturn);
    document.addEventListener('visibilitychange', onReturn);
    return () => {
      clearInterval(timer);
      window.removeEventListener('focus', onReturn);
      document.removeEventListener('visibilitychange', onReturn);
    };
  }

  /**
   * On success the core restarts the application, so only a failure answers. Once an attempt has
   * failed, the next one checks the feed first, and goes on only when it offers the same version:
   * another is shown to the user before it is installed.
   */
  async function install() {
    const offered = available.value;
    if (!api || stage.value !== 'available' || !offered) return;
    stage.value = 'installing';
    problem.value = null;
    try {
      if (attemptMade) {
        lastCheck = Date.now();
        take(await api.check());
        if (available.value?.version !== offered.version) return;
        stage.value = 'installing';
      }
      attemptMade = true;
      await api.install();
    } catch (failure) {
      stage.value = 'available';
      problem.value = failureText(failure, 'The update could not be installed.');
    }
  }

  return {
    enabled: view(enabled),
    stage: view(stage),
    available: view(available),
    problem: view(problem),
    stalledNote: computed(() =>
      stage.value === 'available' &&
      stalled.value !== null &&
      stalled.value === available.value?.version
        ? "It didn't install last time. Try again, or download it from the website."
        : null,
    ),
    dismissed,
    check,
    keepChecking,
    install,
  };
}

export type Updater = ReturnType<typeof createUpdater>;

/** Lets a test give the components an update state of its own. */
export const updaterKey: InjectionKey<Updater> = Symbol('updater');

/** The page's one update state. */
export const useUpdater = pageWide(updaterKey, () => createUpdater(), 'The update state');
