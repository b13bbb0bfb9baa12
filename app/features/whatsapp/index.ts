// WhatsApp: the window and composer of WhatsApp threads, the draft chat,
// message actions, and the senders' settings.
export { WhatsappFooter, type WhatsappComposerSetup, type WhatsappFooterProps, type ComposerOutcome } from "./components/WhatsappFooter";
export { DraftChat, type DraftChatProps } from "./components/DraftChat";
export type { QuestionKind } from "./components/AttachChoices";
export { whatsappActions, registerTemplateRetry, type ActionMessage, type TemplateRetry } from "./api/actions";
export { sendWhatsapp, uploadMedia, toNumber, SEND_FAILED, UPLOAD_FAILED, NO_CONVERSATION } from "./api/send";
export type { OutgoingMessage } from "./model/sendPlan";
export { useSender, useWhatsappConversation } from "./hooks/useWhatsappRows";
export { useRetries } from "./model/retryStore";
export { WhatsappSettingsTab } from "./settings/WhatsappSettingsTab";
export { SenderSettingsPage, SenderSections } from "./settings/SenderSettingsPage";
