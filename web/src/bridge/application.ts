// The records of the application's own commands.

/** One entry of the listening history. */
export interface Play {
  /** Milliseconds since 1970. */
  at: number;
  /** The track, or the station. */
  track: string;
  artist: string | null;
  album: string | null;
  /** As the unit names it. */
  source: string | null;
}

/** A release that the update feed offers. */
export interface UpdateOffer {
  version: string;
  notes: string | null;
}

/** Whether the desktop shows the tray now. Without one, closing the window quits. */
export interface TrayShown {
  tray: boolean;
}
