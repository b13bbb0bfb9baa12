// The team's sounds and voicemail greetings: reads, writes, the preview
// player, the clip recorder, and what clips must be before they are sent.
export * from "./clipFiles";
export * from "./bars";
export * from "./wav";
export { ClipRecorder, BAR_INTERVAL_MS, SECOND_MS, type RecordedClip, type RecorderState } from "./clipRecorder";
export { openMicrophoneCapture, PCM_CAPTURE_SOURCE, type ClipCapture, type OpenCapture } from "./microphoneCapture";
export { syncTeamSounds, SOUNDS_PAGE } from "./soundSync";
export * from "./teamSound";
export { soundKeys, useSounds, useAllTeamSounds } from "./useSounds";
export { createSoundWrites, SOUND_TEXTS, type NewSound, type SoundResult, type SoundWrites } from "./soundMutations";
export { useSoundMutations, type SoundMutations } from "./useSoundMutations";
export { usePreviewPlayer, type PreviewPlayer, type CreateAudio } from "./usePreviewPlayer";
export * from "./greetings";
export { refreshGreetings } from "./greetingSync";
export { createGreetingWrites, greetingKeys, GREETING_TEXTS, useGreetingMutations, useGreetings, type GreetingBody, type GreetingResult } from "./useGreetings";
export * from "./voices";
export * from "./receptionistData";
export * from "./stepAudio";
export * from "./voiceAudio";
export * from "./voiceSignal";
