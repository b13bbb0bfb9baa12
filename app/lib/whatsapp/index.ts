export { isWhatsappType, WHATSAPP_TYPE_LABELS, WHATSAPP_TYPES, whatsappTypeLabel, type WhatsappType } from "./messageTypes";
