// Names of the people on a call: the participants line and the transcript's
// speakers read them from the team, the desk phones and the address book.
import type { PanelParticipant } from "./panelCall";

export interface PeopleDirectory {
  viewerId: string | null;
  /** Team users by user id. */
  users: ReadonlyMap<string, { name: string | null; photoUrl: string | null }>;
  /** Desk phone labels by id. */
  deskPhones: ReadonlyMap<string, string>;
  /** Saved contacts' names by E.164 number. */
  contacts: ReadonlyMap<string, string>;
  /** How a number is written for people; the number itself when absent. */
  formatNumber?: (e164: string) => string | null;
}

export const YOU_SUFFIX = " [You]";

const trimmed = (v: string | null | undefined) => (v && v.trim() ? v.trim() : null);

function baseName(p: PanelParticipant, people: PeopleDirectory): string {
  switch (p.participantType) {
    case "user":
      return trimmed(p.userId ? people.users.get(p.userId)?.name : null) ?? trimmed(p.fullName) ?? "Teammate";
    case "ai_receptionist":
      return "AI receptionist";
    case "sip_device":
      return trimmed(p.sipDeviceId ? people.deskPhones.get(p.sipDeviceId) : null) ?? "Desk phone";
    case "phone_number":
      if (!p.e164) return "Unknown number";
      return trimmed(people.contacts.get(p.e164)) ?? trimmed(people.formatNumber?.(p.e164)) ?? p.e164;
    default:
      return trimmed(p.fullName) ?? "Someone";
  }
}

/** One participant's name; the viewer's own gets " [You]". */
export function participantName(p: PanelParticipant, people: PeopleDirectory): string {
  const name = baseName(p, people);
  return p.userId !== null && p.userId === people.viewerId ? name + YOU_SUFFIX : name;
}

/** The participants line: names joined, shown only when more than one took part. */
export function participantsText(list: readonly PanelParticipant[], people: PeopleDirectory): string | null {
  if (list.length <= 1) return null;
  return list.map((p) => participantName(p, people)).join(", ");
}
