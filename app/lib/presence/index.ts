// Presence, typing indicators and webhook delivery-log moves from the page socket.
export { applyPresence, presenceStore, PRESENCE_TTL_MS, type PresenceState } from "./presenceStore";
export { applyTyping, typingStore, TYPING_TTL_MS, type TypingState } from "./typingStore";
export { noteMoved, useWebhookMoves, webhookMovesStore } from "./webhookMoves";
export { typingLabel } from "./typingLabel";
export { TypingBeatSender, useTypingBeat, TYPING_BEAT_MS, type SendTyping } from "./typingBeat";
export { typistsForDisplay, typistsOf, useDisplayTypists, useIsOnline, useTypists, type DisplayTypist } from "./hooks";
