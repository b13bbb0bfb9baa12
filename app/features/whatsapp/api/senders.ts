// Sender settings: its name and who may use it.
import { addWhatsappSenderUser, apiErrorMessage, removeWhatsappSenderUser, renameWhatsappSender } from "../../../lib/api";

const attempt = async (run: () => Promise<unknown>): Promise<{ ok: true } | { ok: false; error: string | null }> => {
  try {
    await run();
    return { ok: true };
  } catch (error) {
    return { ok: false, error: apiErrorMessage(error) };
  }
};

export const renameSender = (senderId: string, displayName: string) => attempt(() => renameWhatsappSender(senderId, { display_name: displayName }));
export const removeSenderUser = (senderId: string, userId: string) => attempt(() => removeWhatsappSenderUser(senderId, userId));

/** Adds teammates one by one, stopping at the first that fails; answers how many went and whether all did. */
export async function addSenderUsers(senderId: string, userIds: readonly string[], add = (id: string) => attempt(() => addWhatsappSenderUser(senderId, { user_id: id }))): Promise<{ added: number; failed: boolean }> {
  let added = 0;
  for (const id of userIds) {
    const result = await add(id);
    if (!result.ok) return { added, failed: true };
    added += 1;
  }
  return { added, failed: false };
}
