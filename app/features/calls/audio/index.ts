// The pages' audio around calls: devices, tones and the ring tone.
export { audioDevices, AudioDevices, type ActiveCallHooks } from "./audioDevices";
export { AUDIO_PREFS_KEY, type AudioPrefs } from "./audioPrefs";
export { useAudioDevices, useInputLevel, type AudioDeviceList } from "./useAudioDevices";
export { AudioSettingsItems, AudioSettingsSubmenu, AudioSettingsButton } from "./DeviceMenu";
export { browserCallTones, callTones, createCallTones, type CallTones, type EndTone } from "./callTones";
export { openVoicePipeline, type VoicePipeline, type VoicePipelineOptions } from "./voicePipeline";
export { playKeypadTone } from "./keypadTone";
export { pageRingtone, createRingtone, type Ringtone } from "./ringtone";
export { createInboundRingTone } from "./inboundRingTone";
export { installPageAutoplayUnlock } from "./autoplayUnlock";
export { previewRingTone } from "./ringTonePreview";
export { settingsDeviceOptions, SYSTEM_DEFAULT } from "./deviceList";
export { endToneFor, ringbackWanted } from "./callToneRules";
