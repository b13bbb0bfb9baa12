// Who callers can reach by extension: teammates with one, by its numeric
// value ("12" before "101"), and a note naming those without.
export interface ExtensionMember {
  id: string;
  name: string | null;
  email: string | null;
  extension: string | null;
}

const memberName = (m: ExtensionMember) => m.name?.trim() || m.email || "Unknown user";

/** Numeric order; an extension that is not a number goes after the numbers, then by text. */
function byExtension(a: string, b: string): number {
  const x = Number(a);
  const y = Number(b);
  const xn = /^\d+$/.test(a) && Number.isFinite(x);
  const yn = /^\d+$/.test(b) && Number.isFinite(y);
  if (xn && yn && x !== y) return x - y;
  if (xn !== yn) return xn ? -1 : 1;
  return a.localeCompare(b);
}

export function extensionRoster(members: readonly ExtensionMember[]) {
  const listed = members.filter((m) => m.extension).sort((a, b) => byExtension(a.extension!, b.extension!));
  const without = members.filter((m) => !m.extension).map(memberName);
  return { listed: listed.map((m) => ({ id: m.id, name: memberName(m), extension: m.extension! })), without };
}

export function extensionNote(listedCount: number, without: readonly string[]): string {
  if (listedCount === 0) return "Nobody has an extension yet. Give teammates one in Settings → Team.";
  const base = "Set on each teammate in Settings → Team.";
  if (without.length === 0) return base;
  return `${base} ${without.join(", ")} ${without.length === 1 ? "has" : "have"} none yet.`;
}
