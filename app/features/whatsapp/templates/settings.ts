// Where "Open WhatsApp Manager" goes: Meta's message-template page, a
// build-time setting, with the sender's business account in "waba_id".
const DEFAULT_MANAGER_URL = "https://business.facebook.com/wa/manage/message-templates/";

export function managerUrl(wabaId: string | null, base: string = (import.meta.env?.VITE_WHATSAPP_TEMPLATES_URL as string | undefined) || DEFAULT_MANAGER_URL): string | null {
  try {
    const url = new URL(base);
    if (url.protocol !== "https:") return null;
    if (wabaId) url.searchParams.set("waba_id", wabaId);
    return url.href;
  } catch {
    return null;
  }
}
