// Team members as the Team tab reads them, sorted by name with the
// locale's base-sensitivity comparison, and the rules of what may be done
// to each of them.
import { own } from "../../../lib/lookup";
import type { Permissions } from "../../../lib/profile";

export interface TeamMember {
  id: string;
  rowId: string;
  name: string;
  email: string;
  initial: string;
  photoUrl: string | null;
  role: string;
  permission: string;
  extension: string | null;
  invitePending: boolean;
  joined: string;
}

export interface MemberRowLike {
  serverId: string;
  userId: string;
  email: string;
  name?: string | null;
  profilePhotoUrl?: string | null;
  emailVerified?: boolean;
  role: string;
  extension?: string | null;
  joinedAt?: string | null;
}

const PERMISSION: Record<string, string> = { owner: "Owner", admin: "Admin", supervisor: "Supervisor", member: "Member" };
export const permissionLabel = (role: string) => own(PERMISSION, role) ?? "Member";

const MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];

export function ordinal(day: number): string {
  const teen = day % 100;
  if (teen >= 11 && teen <= 13) return `${day}th`;
  const suffix = { 1: "st", 2: "nd", 3: "rd" }[day % 10] ?? "th";
  return `${day}${suffix}`;
}

/** "{day}{ordinal} {Month}, {year}", or "—" without a valid date. */
export function joinedDate(text: string | null | undefined): string {
  const t = text ? Date.parse(text) : NaN;
  if (Number.isNaN(t)) return "—";
  const d = new Date(t);
  return `${ordinal(d.getDate())} ${MONTHS[d.getMonth()]}, ${d.getFullYear()}`;
}

export function memberFromRow(row: MemberRowLike): TeamMember {
  const name = row.name?.trim() || row.email;
  const invitePending = row.emailVerified === false && row.role !== "owner";
  return {
    id: row.userId,
    rowId: row.serverId,
    name,
    email: row.email,
    initial: name ? name[0]!.toUpperCase() : "?",
    photoUrl: row.profilePhotoUrl ?? null,
    role: row.role,
    permission: permissionLabel(row.role),
    extension: row.extension || null,
    invitePending,
    joined: invitePending ? "Invited" : joinedDate(row.joinedAt),
  };
}

const collator = new Intl.Collator(undefined, { sensitivity: "base" });

/** By name, else e-mail, at base sensitivity ("émile" beside "Emile"). */
export function sortMembers(members: readonly TeamMember[]): TeamMember[] {
  return [...members].sort((a, b) => collator.compare(a.name || a.email, b.name || b.email));
}

/** Name, e-mail or permission label containing the text, or an extension starting with it. */
export function searchMembers(members: readonly TeamMember[], query: string): TeamMember[] {
  const q = query.trim().toLowerCase();
  if (!q) return [...members];
  return members.filter((m) => m.name.toLowerCase().includes(q) || m.email.toLowerCase().includes(q) || m.permission.toLowerCase().includes(q) || (m.extension ?? "").startsWith(q));
}

export interface MemberActions {
  promote: boolean;
  demote: boolean;
  transfer: boolean;
  remove: boolean;
  changeRole: boolean;
  resend: boolean;
}

/**
 * What the signed-in user may do to a member. Self is the member whose user
 * id is the signed-in user's: e-mails differing only in case are the same
 * address, so comparing them would let users demote or remove themselves.
 */
export function allowedActions(member: TeamMember, selfId: string | null, p: Pick<Permissions, "canManageMembers" | "canManageOwners">, invitesOn: boolean): MemberActions {
  const self = selfId !== null && member.id === selfId;
  const owner = member.role === "owner";
  return {
    promote: p.canManageMembers && member.role === "member" && !self,
    demote: p.canManageOwners && member.role === "admin" && !self,
    transfer: p.canManageOwners && !self && !owner,
    remove: p.canManageMembers && !self && (!owner || p.canManageOwners),
    changeRole: p.canManageMembers && !self && !owner && (member.role !== "admin" || p.canManageOwners),
    resend: p.canManageMembers && member.invitePending && invitesOn && !self,
  };
}

/** A member is self by user id; with no known id nobody is. */
export const isSelf = (member: TeamMember, selfId: string | null) => selfId !== null && member.id === selfId;

/** The first word of the name. */
export const firstName = (member: Pick<TeamMember, "name">) => member.name.trim().split(/\s+/)[0] ?? member.name;

/** Why an extension cannot be saved, or null (empty is allowed). */
export function extensionProblem(text: string, members: readonly TeamMember[], memberId: string): string | null {
  const ext = text.trim();
  if (ext === "") return null;
  if (!/^\d+$/.test(ext)) return "Digits only.";
  if (ext.length < 2 || ext.length > 6) return "2 to 6 digits.";
  const holder = members.find((m) => m.id !== memberId && m.extension === ext);
  return holder ? `${ext} is ${holder.name}'s. Pick another, or change ${holder.name}'s first.` : null;
}

/** The smallest number from 101 up that no member holds. */
export function nextFreeExtension(members: readonly TeamMember[]): string {
  const held = new Set(members.map((m) => m.extension).filter(Boolean));
  let n = 101;
  while (held.has(String(n))) n += 1;
  return String(n);
}
