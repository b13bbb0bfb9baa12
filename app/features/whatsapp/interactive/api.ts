// Sending a built question through the WhatsApp send call.
import { apiErrorMessage, sendWhatsappMessage } from "../../../lib/api";
import { plusNumber } from "../templates/model/fill";

/** Sends the message; throws with the text to show. */
export async function sendQuestion(senderId: string, to: string, message: Record<string, unknown>): Promise<void> {
  try {
    const answer = await sendWhatsappMessage<unknown>(senderId, { to: plusNumber(to), ...message });
    if (answer.data === undefined || answer.data === null) throw new Error(answer.message || "Failed to send WhatsApp message");
  } catch (error) {
    throw new Error(apiErrorMessage(error) || "Failed to send WhatsApp message");
  }
}
