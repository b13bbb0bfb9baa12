import type { CallReport, MessageReport } from "../../../../lib/analytics";

/** What every card reads: the reports and the page's helpers. */
export interface CardData {
  calls: CallReport;
  messages: MessageReport;
  /** Teammate id → name; a missing id is a former teammate. */
  teammate: (id: string) => { name: string | null; email: string | null; photoUrl: string | null } | null;
  userId: string | null;
  /** Number id → its name and number. */
  line: (id: string) => { name: string; e164: string } | null;
  contactName: (e164: string) => string | null;
  narrowTo: (property: string, value: string) => void;
  startCall: (e164: string) => void;
}
