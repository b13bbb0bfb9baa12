// The own lines calls go out from: every stored phone number.
import { displayNumber } from "../../lib/phone/phoneNumbers";

export interface DialerLine {
  id: string;
  e164: string;
  name: string;
  display: string;
  emoji?: string;
  whatsapp: boolean;
}

export interface LineRow {
  serverId: string;
  phoneNumber?: string | null;
  name?: string | null;
  emoji?: string | null;
  channel?: string | null;
}

export function linesFromRows(rows: readonly LineRow[]): DialerLine[] {
  return rows.map((row) => {
    const e164 = row.phoneNumber ?? "";
    return {
      id: row.serverId,
      e164,
      name: row.name?.trim() || "Number",
      display: displayNumber(e164),
      ...(row.emoji ? { emoji: row.emoji } : {}),
      whatsapp: row.channel === "whatsapp",
    };
  });
}

/** The line with the stored number, else the first line, else none. */
export function selectedLine(lines: readonly DialerLine[], selected: string | null): DialerLine | null {
  return lines.find((l) => l.e164 === selected) ?? lines[0] ?? null;
}

/** The selection to store when the lines change: kept when still listed, else the first line. */
export function reconcileSelection(lines: readonly DialerLine[], selected: string | null): string | null {
  if (lines.length === 0) return selected;
  return lines.some((l) => l.e164 === selected) ? selected : lines[0]!.e164;
}
