// Calling: the engine, ring presentation, the media leg and the call window.
export { CallWindowHost, callWindowStore, useWindowAccept, type DialRequest } from "./window";
export { CallControls } from "./controls";
export { hangUpForSignOut, homeCalling, useHomeCalling } from "./hooks/useCallingClient";
export { createCallingClient, type CallingClient, type CallController } from "./engine/callEngine";
export { useCall, callStateDisplay } from "./engine/useCall";
export { useElapsedSeconds, formatElapsed } from "./engine/useElapsedSeconds";
export { isBlockingError } from "./engine/callErrors";
export type { CallError, CallKind, CallState, CallSnapshot } from "./engine/types";
export { micPermission, askForMicrophone } from "./platform/microphoneAccess";
export { useBlocked, type BlockedState } from "./blocked/useBlocked";
export { blockedText, type BlockedKind } from "./blocked/blockedKind";
export { pageMicHost } from "./blocked/micHost";
export { classifyMicError, micUnavailable } from "./engine/micErrors";
export { audioDevices, callTones, openVoicePipeline, AudioSettingsItems, useAudioDevices, type VoicePipeline, type VoicePipelineOptions, type ActiveCallHooks } from "./audio";
export { pageMic, openPageMic } from "./platform/pageMic";
