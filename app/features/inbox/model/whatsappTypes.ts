// What a WhatsApp message without text is called in previews.
const LABELS: Record<string, string> = {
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

export function whatsappTypeLabel(type: string | null | undefined): string {
  return LABELS[type || "text"] ?? "A message";
}
