// How a name noted in the history is compared with the names of the library. The history has what
// the unit showed while it played, which may be a file's title with its number, curly quotes or a
// tag such as "[live]"; the library has the names that the unit filed.

/** A track number at the start, as in "03. ", "12 - " or "7) ". */
const LEADING_NUMBER = /^\s*(?:\d{1,3}\s*)?[.)-]\s+/u;
const APOSTROPHES = /[\u2018\u2019\u201A\u201B\u2032`\u00B4]/gu;
const QUOTATION_MARKS = /[\u201C\u201D\u201E\u201F\u2033]/gu;
const DASHES = /[\u2010-\u2015\u2212]/gu;
const TAG = /\[[a-z]*\]/gu;

/** The name without a track number in front of it, for searching the library by. */
export function withoutTrackNumber(name: string): string {
  return name.replace(LEADING_NUMBER, '');
}

/** The form of a name in which the same name, however it was written, is the same text. */
export function normalName(name: string | null | undefined): string {
  return withoutTrackNumber(
    (name ?? '')
      .normalize('NFKC')
      .toLocaleLowerCase()
      .replace(APOSTROPHES, "'")
      .replace(QUOTATION_MARKS, '"')
      .replace(DASHES, '-')
      .replace(TAG, ' '),
  )
    .replace(/\s+/gu, ' ')
    .trim();
}

export const sameName = (a: string | null | undefined, b: string | null | undefined) =>
  normalName(a) === normalName(b);
