// What the other account pages use of sign-in: the sign-in operation, history
// sync's start, the in-memory hand-over to e-mail verification and the
// post-checkout marker's key.
export { login, type LoginResult } from "./login";
export { enterSession, loginOrFailure } from "./enterSession";
export { startHistorySync } from "./historySync";
export { clearVerificationHandoff, handOverForVerification, pendingVerification, type VerificationHandoff } from "./verificationHandoff";
export { POST_CHECKOUT_MARKER_KEY } from "./signOut";
