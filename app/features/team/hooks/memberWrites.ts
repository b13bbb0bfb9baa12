// The writes on members: each stores what the service answers in the local table.
import { demoteUser, promoteUser, removeUser, resendInvite, sendPasswordReset, setExtension, transferOwnership, type ApiEnvelope } from "../../../lib/api";
import { deleteTeamUser, setTeamUserExtension, setTeamUserRole } from "../../../lib/db";
import { refreshProfile } from "../../../lib/profile";
import { guardedKind } from "./guard";
import { refetchMembers } from "./useTeamMembers";

const action = guardedKind("Action already in progress");
const extensionSave = guardedKind("Already saving");
const resetSend = guardedKind("Already sending");

const dataOf = (r: ApiEnvelope<unknown>) => (r && typeof r.data === "object" && r.data !== null ? (r.data as Record<string, unknown>) : {});
const roleIn = (r: ApiEnvelope<unknown>, fallback: string) => (typeof dataOf(r).role === "string" ? (dataOf(r).role as string) : fallback);

export const memberWrites = {
  promote: (userId: string) =>
    action(() => promoteUser(userId), { failureMessage: "Failed to promote user", onSuccess: async (r) => void (await setTeamUserRole(userId, roleIn(r, "admin"))) }),
  demote: (userId: string) =>
    action(() => demoteUser(userId), { failureMessage: "Failed to demote user", onSuccess: async (r) => void (await setTeamUserRole(userId, roleIn(r, "member"))) }),
  transfer: (userId: string) =>
    action(() => transferOwnership(userId), {
      failureMessage: "Failed to transfer ownership",
      onSuccess: async () => {
        await Promise.allSettled([refetchMembers(), refreshProfile()]);
      },
    }),
  remove: (userId: string) => action(() => removeUser(userId), { failureMessage: "Failed to remove user", onSuccess: async () => void (await deleteTeamUser(userId)) }),
  resend: (userId: string) => action(() => resendInvite(userId), { failureMessage: "Couldn't resend the invite" }),
  setExtension: (userId: string, extension: string | null) =>
    extensionSave(() => setExtension(userId, { extension }), {
      failureMessage: "Failed to save the extension",
      onSuccess: async (r) => {
        const d = dataOf(r);
        await setTeamUserExtension(userId, "extension" in d ? ((d.extension as string | null) ?? null) : extension);
      },
    }),
  sendReset: (userId: string) => resetSend(() => sendPasswordReset(userId), { failureMessage: "Failed to send the reset link" }),
};
