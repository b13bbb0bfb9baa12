// The template calls: the sender's list (asked at most every 5 minutes; the
// answer is stored in the local table the picker reads), the header upload
// and the send.
import { queryOptions } from "@tanstack/react-query";
import { listWhatsappTemplates, sendWhatsappTemplateMessage, uploadWhatsappMedia, apiErrorMessage } from "../../../lib/api";
import { syncWhatsappTemplatesFromAPI } from "../../../lib/db";
import { fileToBase64 } from "./model/headerMedia";
import { sendTemplateBody, type TemplateFill } from "./model/fill";

export const TEMPLATES_STALE_MS = 5 * 60_000;

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);

export const templatesQuery = (senderId: string) =>
  queryOptions({
    queryKey: ["whatsapp", "templates", senderId] as const,
    queryFn: async () => {
      const answer = await listWhatsappTemplates<unknown>(senderId);
      const data = answer.data;
      const list = Array.isArray(data) ? data : isObject(data) && Array.isArray(data.templates) ? data.templates : [];
      const records = list.filter((t): t is Record<string, unknown> & { id: string } => isObject(t) && typeof t.id === "string").map((t) => ({ sender_id: senderId, ...t }));
      if (records.length > 0) await syncWhatsappTemplatesFromAPI(records);
      return records.length;
    },
    staleTime: TEMPLATES_STALE_MS,
    gcTime: TEMPLATES_STALE_MS,
    retry: false,
    refetchOnWindowFocus: false,
  });

/** Uploads a header file; answers its file id or throws with the text to show. */
export async function uploadHeaderFile(senderId: string, file: File): Promise<string> {
  let answer;
  try {
    answer = await uploadWhatsappMedia<{ file_id?: string }>(senderId, { filename: file.name, content_type: file.type || "application/octet-stream", data: await fileToBase64(file) });
  } catch (error) {
    throw new Error(apiErrorMessage(error) || "Upload failed");
  }
  const id = answer.data?.file_id;
  if (typeof id !== "string" || id === "") throw new Error(answer.message || "Upload failed");
  return id;
}

export interface SentTemplate {
  id: string | null;
}

/** Sends a filled template; throws with the failure text to show. */
export async function sendTemplate(senderId: string, templateId: string, to: string, fill: TemplateFill): Promise<SentTemplate> {
  try {
    const answer = await sendWhatsappTemplateMessage<{ id?: string }>(senderId, templateId, sendTemplateBody(to, fill));
    return { id: typeof answer.data?.id === "string" ? answer.data.id : null };
  } catch (error) {
    throw new Error(apiErrorMessage(error) || "Failed to send the template");
  }
}
