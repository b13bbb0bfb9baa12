/** What the member picker has collected so far. */
export interface MemberSelection {
  /** Ticked rows: "u:" + user id, "g:" + group id, "d:" + desk phone id. */
  keys: readonly string[];
  /** Outside numbers in E.164, in the order they were added. */
  numbers: readonly string[];
}

export const emptySelection: MemberSelection = { keys: [], numbers: [] };

export const memberKey = (kind: "u" | "g" | "d", id: string) => `${kind}:${id}`;

export function toggleKey(sel: MemberSelection, key: string): MemberSelection {
  return sel.keys.includes(key) ? { ...sel, keys: sel.keys.filter((k) => k !== key) } : { ...sel, keys: [...sel.keys, key] };
}

/** Adds an outside number once; the same number twice keeps one row. */
export function addNumber(sel: MemberSelection, e164: string): MemberSelection {
  return sel.numbers.includes(e164) ? sel : { ...sel, numbers: [...sel.numbers, e164] };
}

export function removeNumber(sel: MemberSelection, e164: string): MemberSelection {
  return { ...sel, numbers: sel.numbers.filter((n) => n !== e164) };
}

export const selectionCount = (sel: MemberSelection) => sel.keys.length + sel.numbers.length;

export interface MemberAddition {
  userIds: string[];
  groupIds: string[];
  sipDeviceIds: string[];
  pstnNumbers: string[];
}

export function toAddition(sel: MemberSelection): MemberAddition {
  const ids = (prefix: string) => sel.keys.filter((k) => k.startsWith(prefix)).map((k) => k.slice(prefix.length));
  return { userIds: ids("u:"), groupIds: ids("g:"), sipDeviceIds: ids("d:"), pstnNumbers: [...sel.numbers] };
}

/** Case-insensitive containment in any of the given texts. */
export const matchesQuery = (query: string, ...texts: Array<string | null | undefined>) => {
  const q = query.trim().toLowerCase();
  return !q || texts.some((t) => (t ?? "").toLowerCase().includes(q));
};
