import type { UnitInfo } from '@/bridge/library';
import type { UnitStatus } from '@/bridge/records';
import { familyName } from '@/store/unitAddress';
import {
  cleanJson,
  cleanStatus,
  createRedaction,
  networkNamesOf,
  type Redaction,
} from './redaction';

/** Short enough to paste into a message; counted as the page counts text. */
export const REPORT_LIMIT = 3900;
const CUT_SHORT = '\n… (cut short)';
const LOG_LINES_KEPT = 15;
const UNIT_LINE_LIMIT = 240;

// The application's own log line: [date][time][target][LEVEL] message, the date optional.
const LOG_LINE = /^(?:\[(\d{4}-\d{2}-\d{2})\])?\[(\d{2}:\d{2}:\d{2})\]\[[^\]]*\]\[(\w+)\] *(.*)$/s;

/** A line of the application's log, told in fewer words: no target, and no level when it is INFO. */
export function shortenLogLine(line: string): string {
  const parts = LOG_LINE.exec(line);
  if (!parts) return line;
  const [, date, time, level, message] = parts;
  return [date, time, level === 'INFO' ? undefined : level, message]
    .filter((part) => part !== undefined && part !== '')
    .join(' ');
}

/**
 * The first `length` code units of a text, one fewer where the cut would split a character that
 * takes two (an emoji in a station's name), whose half would reach the clipboard as garbage.
 */
function cutText(text: string, length: number): string {
  const last = text.charCodeAt(length - 1);
  return text.slice(0, last >= 0xd800 && last <= 0xdbff ? length - 1 : length);
}

/** One line of the unit's log, at most 240 characters and an ellipsis. */
function shortenUnitLine(line: string): string {
  return line.length > UNIT_LINE_LIMIT ? `${cutText(line, UNIT_LINE_LIMIT)}…` : line;
}

function headOf(
  status: UnitStatus | null,
  version: string,
  searchReply: string | null,
  unitInfo: UnitInfo | null,
  redact: Redaction,
) {
  const family = status ? familyName(status) : 'none connected';
  const lines = [`Corvani ${version}`, `Device: ${family}`];
  if (status) {
    if (searchReply) lines.push(`Search reply: ${redact(searchReply)}`);
    const firmware = status.version ?? unitInfo?.version;
    if (firmware) lines.push(`Firmware: ${redact(firmware)}`);
    if (unitInfo)
      lines.push(`Unit information: ${JSON.stringify(cleanJson(unitInfo.raw, redact))}`);
    lines.push(
      "Status (network names, addresses and the unit's identifiers removed):",
      JSON.stringify(cleanStatus(status.raw, redact), null, 2),
    );
  }
  return lines.join('\n');
}

function textOf(head: string, logLines: string[], unitLines: string[]): string {
  const parts = [head];
  if (logLines.length > 0 || unitLines.length > 0) {
    parts.push(
      'Recent log (addresses removed):',
      ...(logLines.length > 0 ? logLines : ['(nothing yet)']),
    );
  }
  if (unitLines.length > 0) parts.push("The unit's own log (addresses removed):", ...unitLines);
  return parts.join('\n');
}

/**
 * The plain-text report behind "Copy device details": what is connected, its status and the recent
 * logs, without network names, addresses or anything that identifies the unit.
 */
export function buildDeviceReport(
  status: UnitStatus | null,
  version: string,
  logLines: string[],
  searchReply: string | null,
  unitInfo: UnitInfo | null,
  unitLogLines: string[],
): string {
  const redact = createRedaction(networkNamesOf(status));
  const head = headOf(status, version, searchReply, unitInfo, redact);
  const appLines = logLines.map((line) => redact(shortenLogLine(line))).slice(-LOG_LINES_KEPT);
  // Redacted before it is cut, so that no part of an address is left at the cut.
  const unitLines = status
    ? unitLogLines.map((line) => shortenUnitLine(redact(line))).slice(-LOG_LINES_KEPT)
    : [];

  let text = textOf(head, appLines, unitLines);
  while (text.length > REPORT_LIMIT && appLines.length + unitLines.length > 0) {
    // The unit's log gives way first while it is the longer, so the two end up alike.
    if (unitLines.length >= appLines.length) unitLines.shift();
    else appLines.shift();
    text = textOf(head, appLines, unitLines);
  }
  if (text.length <= REPORT_LIMIT) return text;
  return cutText(head, REPORT_LIMIT - CUT_SHORT.length) + CUT_SHORT;
}
