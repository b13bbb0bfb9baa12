// The kinds of WhatsApp message, and what one without text is called where a
// line stands for it (list previews, quoted replies).

export const WHATSAPP_TYPES = [
  "text", "image", "video", "audio", "document", "sticker", "location", "contacts",
  "reaction", "button", "interactive", "order", "system", "template", "unsupported",
] as const;
export type WhatsappType = (typeof WHATSAPP_TYPES)[number];

export const WHATSAPP_TYPE_LABELS: Readonly<Record<WhatsappType, string>> = {
  text: "A message",
  button: "A message",
  interactive: "A message",
  system: "A message",
  image: "A photo",
  video: "A video",
  audio: "A voice note",
  document: "A document",
  sticker: "A sticker",
  location: "A location",
  contacts: "A contact card",
  reaction: "A reaction",
  order: "An order",
  template: "A template",
  unsupported: "A message we cannot show yet",
};

export const isWhatsappType = (type: string): type is WhatsappType => (WHATSAPP_TYPES as readonly string[]).includes(type);

/** The label of a known kind; null for one this client does not know, so each screen picks its own stand-in. */
export function whatsappTypeLabel(type: string): string | null {
  return isWhatsappType(type) ? WHATSAPP_TYPE_LABELS[type] : null;
}
