// Sending a failed template message again with the fill it went with: the
// fill the message row stores, else the one remembered when it was sent
// from this page.
import { sendTemplate } from "./api";
import { storedFill } from "./model/previousSends";
import type { TemplateFill } from "./model/fill";

interface Remembered {
  templateId: string;
  fill: TemplateFill;
}

const remembered = new Map<string, Remembered>();

export function rememberFill(messageId: string | null, templateId: string, fill: TemplateFill): void {
  if (messageId) remembered.set(messageId, { templateId, fill });
}

export interface RetriedMessage {
  /** The message's server id. */
  serverId?: string | null;
  senderId: string;
  /** The customer's number. */
  to: string;
  /** The message's stored template data. */
  template: unknown;
}

/** Sends the same template and fill again; throws with the failure text. */
export async function retryTemplate(message: RetriedMessage): Promise<void> {
  const stored = storedFill(message.template);
  const kept = message.serverId ? remembered.get(message.serverId) : undefined;
  const templateId = stored?.templateId ?? kept?.templateId;
  if (!templateId) throw new Error("Failed to send the template");
  const fill: TemplateFill = stored?.templateId
    ? { variables: stored.variables, headerText: stored.headerText, headerFileId: stored.headerFileId, buttonUrlSuffix: stored.buttonUrlSuffix }
    : kept!.fill;
  const sent = await sendTemplate(message.senderId, templateId, message.to, fill);
  rememberFill(sent.id, templateId, fill);
}
