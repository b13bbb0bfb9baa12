// WhatsApp templates: the picker of a sender's approved templates, the form
// that fills one, and its send (also again, for a failed message's Retry).
export { openTemplatePicker, leaveTemplateFlow, useTemplateFlowOpen } from "./flowStore";
export { WhatsappTemplateDialogs } from "./components/WhatsappTemplateDialogs";
export { retryTemplate, type RetriedMessage } from "./retry";
export type { WhatsappTarget } from "./target";
