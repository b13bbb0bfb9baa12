// Roles: the built-in ones and the workspace's own, their permission
// switches, summaries, who can be added to one, and the texts of deleting.
import type { TeamMember } from "./members";

export interface Role {
  id: string;
  baseRole: string;
  customRoleId: string | null;
  name: string;
  description: string | null;
  permissions: string[];
  userIds: string[];
}

export interface RolesData {
  roles: Role[];
  customizable: string[];
}

const texts = (v: unknown) => (Array.isArray(v) ? v.filter((x): x is string => typeof x === "string") : []);

export function rolesFromReply(data: unknown): RolesData {
  const d = (typeof data === "object" && data !== null ? data : {}) as Record<string, unknown>;
  const roles = (Array.isArray(d.roles) ? d.roles : [])
    .filter((r): r is Record<string, unknown> => typeof r === "object" && r !== null && typeof (r as Record<string, unknown>).role === "string")
    .map((r) => {
      const customRoleId = typeof r.custom_role_id === "string" && r.custom_role_id !== "" ? r.custom_role_id : null;
      return {
        id: customRoleId ?? (r.role as string),
        baseRole: r.role as string,
        customRoleId,
        name: typeof r.name === "string" ? r.name : (r.role as string),
        description: typeof r.description === "string" && r.description !== "" ? r.description : null,
        permissions: texts(r.permissions),
        userIds: texts(r.user_ids),
      };
    });
  return { roles, customizable: texts(d.customizable) };
}

export const PERMISSION_GROUPS: ReadonlyArray<{ title: string; description?: string; items: ReadonlyArray<{ permission: string; title: string; description: string }> }> = [
  {
    title: "Calls and texts",
    description: "Everyone sees the numbers they're on. These go further.",
    items: [
      { permission: "see_all_numbers", title: "See every number", description: "Calls, texts and voicemail on all the team's numbers, not only their own." },
      { permission: "play_recordings", title: "Play recordings and transcripts", description: "Only on calls they can already see." },
    ],
  },
  { title: "Analytics", items: [{ permission: "view_team_analytics", title: "See analytics", description: "The Analytics page, across every number they can see." }] },
  {
    title: "Setup",
    description: "Buying numbers, teammates and the workspace stay with Admin.",
    items: [
      { permission: "edit_call_flows", title: "Edit call flows", description: "A number's call flow and business hours, and the queues, groups, greetings and sounds it uses. Only on numbers they can see." },
      { permission: "edit_receptionist", title: "Edit the AI receptionist", description: "Its prompt, greetings, voice, skills and knowledge. Only on numbers they can see." },
      { permission: "manage_billing", title: "Manage billing", description: "Everything on Billing: the plan, payment method, balance and invoices." },
    ],
  },
];

export const isBuiltIn = (role: Role) => role.customRoleId === null;
export const defaultRole = (roles: readonly Role[]) => roles.find((r) => isBuiltIn(r) && r.baseRole === "member") ?? null;
export const roleOfMember = (roles: readonly Role[], userId: string) => roles.find((r) => r.userIds.includes(userId)) ?? null;
/** Every role but the owner's: what the role menu and "Start from" offer. */
export const assignableRoles = (roles: readonly Role[]) => roles.filter((r) => r.baseRole !== "owner");

export function roleSummary(role: Role): string {
  if (isBuiltIn(role)) return role.description ?? "";
  const has = (p: string) => role.permissions.includes(p);
  return [has("see_all_numbers") ? "Every number" : "Their numbers", has("play_recordings") ? "recordings" : "no recordings", ...(has("view_team_analytics") ? ["analytics"] : [])].join(" · ");
}

/** The permissions a new role starting from `start` takes: those a custom role may hold. */
export const startPermissions = (start: Role, customizable: readonly string[]) => start.permissions.filter((p) => customizable.includes(p));

export interface Candidate {
  member: TeamMember;
  /** "Front desk → Sales" or "Member". */
  from: string;
}

/** Members who can be given this custom role: joined, not holding it, and on the base "member" now. */
export function addCandidates(role: Role, roles: readonly Role[], members: readonly TeamMember[]): Candidate[] {
  return members
    .filter((m) => !m.invitePending && !role.userIds.includes(m.id) && m.role === "member")
    .map((m) => {
      const current = roleOfMember(roles, m.id);
      return { member: m, from: current && !isBuiltIn(current) ? `${current.name} → ${role.name}` : "Member" };
    });
}

export function deleteRoleText(role: Role): string {
  const n = role.userIds.length;
  const tail = n === 0 ? "" : n === 1 ? " Its teammate becomes a Member." : ` Its ${n} teammates become Members.`;
  return `Delete "${role.name}"?${tail}`;
}

/** The toast after adding teammates to a role. */
export function addedText(added: readonly TeamMember[], role: Role): string {
  return added.length === 1 ? `${added[0]!.name} has ${role.name} now` : `${added.length} teammates have ${role.name} now`;
}
