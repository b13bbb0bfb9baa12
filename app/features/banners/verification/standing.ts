// The account's verification standing: what the banner says while the team's
// documents are waived for now, and which button opens the documents dialog.
import { requirementLabel, type RequirementsCheck } from "../../../lib/compliance";

export { requirementLabel, type RequirementsCheck };

export type Filer = "unknown" | "file" | "ask_admin";

export type Standing =
  | { kind: "unknown" }
  | { kind: "ask_admin" }
  | { kind: "missing" }
  | { kind: "in_review" }
  | { kind: "refused"; labels: string[] };

/** Who files the documents: nobody known yet, the user, or an admin the user must ask. */
export function whoFiles(hasProfile: boolean, canManageNumbers: boolean): Filer {
  if (!hasProfile) return "unknown";
  return canManageNumbers ? "file" : "ask_admin";
}

export function verificationStanding(filer: Filer, check: RequirementsCheck | null): Standing {
  if (filer === "unknown") return { kind: "unknown" };
  if (filer === "ask_admin") return { kind: "ask_admin" };
  if (!check) return { kind: "missing" };
  const blocking = Array.isArray(check.blocking) ? check.blocking : [];
  const refused = blocking.filter((r) => r.state === "rejected");
  if (refused.length > 0) return { kind: "refused", labels: refused.map(requirementLabel) };
  if (blocking.some((r) => r.state === "missing")) return { kind: "missing" };
  return { kind: "in_review" };
}

export interface StandingTexts {
  detail: string | null;
  action: string | null;
}

const lowerFirst = (text: string) => text.charAt(0).toLowerCase() + text.slice(1);

export function standingTexts(standing: Standing): StandingTexts {
  switch (standing.kind) {
    case "unknown":
      return { detail: null, action: null };
    case "ask_admin":
      return { detail: "Ask an admin to upload your documents to lift the call limits.", action: null };
    case "missing":
      return { detail: "Upload your documents to lift the call limits.", action: "Upload documents" };
    case "in_review":
      return { detail: "Your documents are with our reviewers; the call limits lift once they're approved.", action: "View" };
    case "refused":
      return {
        detail:
          standing.labels.length === 1
            ? `Your ${lowerFirst(standing.labels[0]!)} was refused. Replace it to lift the call limits.`
            : `${standing.labels.length} of your documents were refused. Replace them to lift the call limits.`,
        action: "Replace",
      };
  }
}

/** The account counts as unverified while its documents are waived for now. */
export const isUnverified = (documents: string | null | undefined) => documents === "waived";
