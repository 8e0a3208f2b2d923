import { GLIDE_EASING } from '@/ui/motion';
import type { Landing } from './useLanding';
import type { FieldCanvas } from './openingCanvas';
import type { OpeningClock } from './openingClock';

/** What of the opening takes part in its landing. */
export interface OpeningParts {
  root: HTMLElement;
  /** The rings, the arcs, the glow and the page colour, which opens up on the screen under it. */
  field: Pick<FieldCanvas, 'clear' | 'openHole' | 'settled'>;
  record: Element;
  name: Element;
}

export interface LandingNeeds {
  clock: OpeningClock;
  landing: Landing;
  /** The user asked to get on with it: everything goes about twice as fast. */
  skipping: boolean;
  reducedMotion: boolean;
  phaseIsNotFound: () => boolean;
  /** The connection screen's place for the record ("logo") or for the name ("title"). */
  target: (kind: 'logo' | 'title') => Element | null;
}

const REDUCED_FADE_MS = 250;
const LAST_FADE_MS = 160;
// After landing on the rings, a search that comes back empty is searched again for this long.
const KEEP_SEARCHING_AFTER_MS = 5000;

const CLEAR = { afterMs: 900, ms: 1100, skippingMs: 550 };
const HOLD = { ms: 1700, thenMs: 800, skippingNotFoundMs: 650 };
const FADE_WITHOUT_TARGETS = { delayMs: 500, ms: 2000 };
const FLIGHT = { delayMs: 450, ms: 1600, skippingMs: 1100 };

const fadeOut: Keyframe[] = [{ opacity: 0 }];

/** The searching rings and the name glide in; what the opening drew clears away around them. */
export async function land(parts: OpeningParts, needs: LandingNeeds): Promise<void> {
  const { clock, landing } = needs;
  landing.keepSearchingFor();
  const wasNotFound = needs.phaseIsNotFound();
  let onLogo = false;
  if (needs.reducedMotion) {
    await clock.animate(parts.root, fadeOut, { duration: REDUCED_FADE_MS, fill: 'forwards' })
      .finished;
  } else {
    parts.field.clear(
      needs.skipping ? 0 : CLEAR.afterMs,
      needs.skipping ? CLEAR.skippingMs : CLEAR.ms,
    );
    await hold(parts, needs, wasNotFound);
    landing.setLanding(true);
    // Once it opens up, what is under it can be used.
    parts.root.classList.add('opening-up');
    parts.field.openHole();
    onLogo = fly(parts, needs);
    await Promise.all([clock.settled(), parts.field.settled()]);
  }
  await clock
    .animate(parts.root, fadeOut, { duration: LAST_FADE_MS, fill: 'forwards' })
    .finished.catch(() => undefined);
  parts.root.style.visibility = 'hidden';
  landing.keepSearchingFor(onLogo ? KEEP_SEARCHING_AFTER_MS : 0);
  landing.setLanding(false);
}

async function hold(parts: OpeningParts, needs: LandingNeeds, wasNotFound: boolean) {
  const { clock } = needs;
  if (needs.skipping) {
    // The search that found nothing is asked again; its rings are worth waiting for.
    if (wasNotFound) await clock.wait(HOLD.skippingNotFoundMs);
    return;
  }
  await clock.wait(HOLD.ms);
  if (!needs.target('logo') && !needs.target('title')) {
    for (const part of [parts.record, parts.name]) {
      clock.animate(part, fadeOut, {
        delay: FADE_WITHOUT_TARGETS.delayMs,
        duration: FADE_WITHOUT_TARGETS.ms,
        easing: 'linear',
        fill: 'forwards',
      });
    }
  }
  await clock.wait(HOLD.thenMs);
}

function centreOf(element: Element) {
  const { left, top, width, height } = element.getBoundingClientRect();
  return { x: left + width / 2, y: top + height / 2, width, height };
}

/** Flies the record and the name onto their places; true when the record landed on the rings. */
function fly(parts: OpeningParts, needs: LandingNeeds): boolean {
  const { clock } = needs;
  const delay = needs.skipping ? 0 : FLIGHT.delayMs;
  const duration = needs.skipping ? FLIGHT.skippingMs : FLIGHT.ms;
  const flight = { delay, duration, easing: GLIDE_EASING, fill: 'forwards' } as const;
  const logo = needs.target('logo');
  const title = needs.target('title');

  if (logo) {
    const from = centreOf(parts.record);
    const to = centreOf(logo);
    const scale = to.height / from.height;
    clock.animate(
      parts.record,
      [
        { transform: 'none' },
        { transform: `translate(${to.x - from.x}px, ${to.y - from.y}px) scale(${scale})` },
      ],
      flight,
    );
    clock.animate(logo, [{ opacity: 0 }, { opacity: 0, offset: 0.4 }, { opacity: 1 }], {
      duration: delay + 0.55 * duration,
    });
    clock.animate(parts.record, [{ opacity: 1 }, { opacity: 0 }], {
      delay: delay + 0.15 * duration,
      duration: 0.3 * duration,
      fill: 'forwards',
    });
    restartPulses(logo, delay + 0.45 * duration);
  } else {
    clock.animate(parts.record, fadeOut, { delay, duration: 0.8 * duration, fill: 'forwards' });
  }

  if (title) {
    const from = centreOf(parts.name);
    const to = centreOf(title);
    const scale = fontSizeOf(title) / fontSizeOf(parts.name);
    clock.animate(
      parts.name,
      [
        { transform: 'none', color: getComputedStyle(parts.name).color },
        {
          transform: `translate(${to.x - from.x}px, ${to.y - from.y}px) scale(${scale})`,
          color: getComputedStyle(title).color,
        },
      ],
      flight,
    );
    // The real name shows only once the flying one covers it.
    clock.animate(title, [{ opacity: 0 }, { opacity: 0 }], { duration: delay + duration });
    const heading = title.nextElementSibling;
    if (heading) {
      clock.animate(heading, [{ opacity: 0 }, { opacity: 0, offset: 0.8 }, { opacity: 1 }], {
        duration: delay + duration,
      });
    }
  } else {
    clock.animate(parts.name, fadeOut, { delay, duration: 0.8 * duration, fill: 'forwards' });
  }
  return logo !== null;
}

const fontSizeOf = (element: Element) => parseFloat(getComputedStyle(element).fontSize) || 1;

/**
 * The rings' first pulse waits until the record has gone into them. They are the screen's own
 * style animations: moving their clock leaves them paused with the page while it is hidden.
 */
function restartPulses(logo: Element, inMs: number) {
  for (const animation of logo.getAnimations({ subtree: true })) {
    if ('animationName' in animation) animation.currentTime = -inMs;
  }
}
