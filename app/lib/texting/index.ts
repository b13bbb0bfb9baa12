// Texting gates: sender IDs, the US texting registration, and whether one
// number can text yet.
export * from "./senderIds";
export * from "./registration";
export * from "./gate";
export * from "./notices";
export { registrationKey, useCanFile, type RegistrationReply, useNumberTexting, useRegistration, useSenderIdCountries, useSenderIds, useTextingGate, type TextingGateView } from "./hooks";
