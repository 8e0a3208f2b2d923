import type { Play } from '@/bridge/application';

export interface Day {
  label: string;
  plays: Play[];
}

const dayLabel = new Intl.DateTimeFormat(undefined, {
  weekday: 'long',
  day: 'numeric',
  month: 'long',
});
const clock = new Intl.DateTimeFormat(undefined, { hour: '2-digit', minute: '2-digit' });

/** The plays under the day that each was on, in the order given (newest first). */
export function byDay(plays: readonly Play[], now: number = Date.now()): Day[] {
  const today = dayLabel.format(now);
  const days: Day[] = [];
  for (const play of plays) {
    const formatted = dayLabel.format(play.at);
    const label = formatted === today ? 'Today' : formatted;
    const last = days.at(-1);
    if (last?.label === label) last.plays.push(play);
    else days.push({ label, plays: [play] });
  }
  return days;
}

/** When in its day the play was noted. */
export const timeOf = (play: Play) => clock.format(play.at);

/** A station's title changes with what it plays, and is nothing to play again. */
export const isRadioPlay = (play: Play) => /radio/i.test(play.source ?? '');
