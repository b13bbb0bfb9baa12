// The composer of thread footers and comment panels, and the send operations.
export { Composer, type ComposerProps, type SendOutcome, type MentionPerson } from "./components/Composer";
export { sendSms, sendMessage, SEND_FAILED, UPLOAD_FAILED, type SendResult } from "./api/send";
export { sendFailureText } from "./sendFailure";
export type { ReceivedSticker } from "./hooks/useReceivedStickers";
