// Sending texts (with pictures) from a workspace number and chat messages to
// a teammate. Each answers {success, error, serverId, conversationId}; what
// was sent reaches the thread through history sync.
import { apiErrorMessage, sendMessage as postTeamMessage, sendSmsMessage, uploadSmsMedia } from "../../../lib/api";
import { readBase64 } from "../../../lib/files/readBase64";

export interface SendResult {
  success: boolean;
  error?: string;
  serverId?: string;
  conversationId?: string;
}

export const SEND_FAILED = "Failed to send message";
export const UPLOAD_FAILED = "Media upload failed";

const recordOf = (value: unknown): Record<string, unknown> | null =>
  value && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
const idText = (value: unknown) => (typeof value === "string" && value !== "" ? value : typeof value === "number" ? String(value) : undefined);

let smsInFlight = false;

/**
 * Uploads each file in order, then sends the text with their ids. An upload
 * that fails stops the send before any text goes out.
 */
export async function sendSms(phoneNumberId: string, to: string, body: string, files: readonly File[] = []): Promise<SendResult> {
  if (smsInFlight) return { success: false, error: SEND_FAILED };
  smsInFlight = true;
  try {
    const mediaIds: string[] = [];
    for (const file of files) {
      let answer: unknown;
      try {
        const data = await readBase64(file);
        answer = await uploadSmsMedia(phoneNumberId, { filename: file.name, content_type: file.type || "application/octet-stream", data });
      } catch (error) {
        return { success: false, error: apiErrorMessage(error) ?? UPLOAD_FAILED };
      }
      const id = idText(recordOf(recordOf(answer)?.data)?.team_file_id);
      if (!id) return { success: false, error: UPLOAD_FAILED };
      mediaIds.push(id);
    }
    try {
      const answer = recordOf(await sendSmsMessage(phoneNumberId, { to, body, media_ids: mediaIds }));
      const data = recordOf(answer?.data);
      if (!data) return { success: false, error: (typeof answer?.message === "string" && answer.message) || SEND_FAILED };
      return { success: true, serverId: idText(data.id) };
    } catch (error) {
      return { success: false, error: apiErrorMessage(error) ?? SEND_FAILED };
    }
  } finally {
    smsInFlight = false;
  }
}

/** Sends a chat message to a teammate. */
export async function sendMessage(toUserId: string, body: string): Promise<SendResult> {
  try {
    const answer = recordOf(await postTeamMessage({ to_user_id: toUserId, body }));
    const data = recordOf(answer?.data);
    if (!answer?.success || !data) return { success: false, error: SEND_FAILED };
    return { success: true, serverId: idText(data.id), conversationId: idText(data.conversation_id) };
  } catch {
    return { success: false, error: SEND_FAILED };
  }
}
