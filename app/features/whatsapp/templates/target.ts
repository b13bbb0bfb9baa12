// Who a WhatsApp message goes to, and from which sender: what the thread
// hands the template flow and the question builder when it opens them.
export interface WhatsappTarget {
  /** The conversation, when the chat has one (a draft chat has none yet). */
  conversationId: string | null;
  /** The workspace number the sender belongs to, when it belongs to one. */
  phoneNumberId: string | null;
  sender: { id: string; name: string; wabaId: string | null };
  /** The customer's number (digits with or without "+") and shown name. */
  customer: { number: string; name: string | null };
}
