// WhatsApp sends and uploads through a sender. Each answers a plain result;
// what was sent reaches the thread through history sync.
import { ApiError, apiErrorMessage, markWhatsappConversationRead, sendWhatsappMessage, uploadWhatsappMedia } from "../../../lib/api";
import { maxBytesFor, MB } from "../model/mediaKind";
import type { OutgoingMessage, StepResult, Uploaded } from "../model/sendPlan";
import { readBase64 } from "../../../lib/files/readBase64";

export const SEND_FAILED = "Failed to send WhatsApp message";
export const UPLOAD_FAILED = "Upload failed";
export const FILE_REFUSED = "That file cannot be sent";
export const NO_CONVERSATION = "No conversation";

const recordOf = (value: unknown): Record<string, unknown> | null =>
  value && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
const idText = (value: unknown) => (typeof value === "string" && value !== "" ? value : typeof value === "number" ? String(value) : undefined);

/** The number as the service takes it: with "+". */
export const toNumber = (contactId: string) => {
  const digits = contactId.replace(/[^\d+]/g, "");
  return digits.startsWith("+") ? digits : `+${digits}`;
};

const running = new Set<string>();

/**
 * Sends one message. A second send of the same kind while one runs fails
 * instead of going twice.
 */
export async function sendWhatsapp(senderId: string, to: string, message: OutgoingMessage, replyTo: string | null = null): Promise<StepResult> {
  if (running.has(message.kind)) return { ok: false, error: SEND_FAILED };
  running.add(message.kind);
  try {
    const body: Record<string, unknown> = { to: toNumber(to), ...message };
    if (replyTo) body.reply_to = replyTo;
    const answer = recordOf(await sendWhatsappMessage(senderId, body));
    const data = recordOf(answer?.data);
    if (!data) return { ok: false, error: (typeof answer?.message === "string" && answer.message) || SEND_FAILED };
    return { ok: true, serverId: idText(data.id) };
  } catch (error) {
    return { ok: false, error: apiErrorMessage(error) ?? SEND_FAILED };
  } finally {
    running.delete(message.kind);
  }
}

export type UploadResult = { ok: true; uploaded: Uploaded } | { ok: false; error: string };

/** Uploads one file whole. Files above the largest size WhatsApp takes are refused before they are read. */
export async function uploadMedia(senderId: string, file: File): Promise<UploadResult> {
  const contentType = file.type || "application/octet-stream";
  const limit = maxBytesFor(contentType);
  if (file.size > limit) return { ok: false, error: `“${file.name}” is larger than ${limit / MB} MB, so it cannot be sent.` };
  let answer: Record<string, unknown> | null;
  try {
    const data = await readBase64(file);
    answer = recordOf(await uploadWhatsappMedia(senderId, { filename: file.name, content_type: contentType, data }));
  } catch (error) {
    if (error instanceof ApiError && error.status === 400) return { ok: false, error: FILE_REFUSED };
    return { ok: false, error: apiErrorMessage(error) ?? UPLOAD_FAILED };
  }
  const data = recordOf(answer?.data);
  const fileId = idText(data?.file_id);
  if (!data || !fileId) return { ok: false, error: (typeof answer?.message === "string" && answer.message) || UPLOAD_FAILED };
  return { ok: true, uploaded: { file_id: fileId, content_type: typeof data.content_type === "string" && data.content_type ? data.content_type : contentType } };
}

/** Reports the conversation read up to now; failures are silent (the caller may report again). */
export async function markRead(senderId: string, conversationId: string): Promise<boolean> {
  try {
    await markWhatsappConversationRead(senderId, conversationId);
    return true;
  } catch {
    return false;
  }
}
