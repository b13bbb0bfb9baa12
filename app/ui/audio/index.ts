// Inline audio: the page-wide player slot, the clip hook, the waveform and the players built on them.
export { clipSlot } from "./clipSlot";
export { useAudioClip, nextRate, RATES, type AudioClip, type Rate } from "./useAudioClip";
export { Waveform, type WaveformProps } from "./Waveform";
export { AudioClipPlayer, CompactClipRow, PlayButton, PlayGlyph, RateButton, type AudioClipPlayerProps } from "./AudioClipPlayer";
export { barCount, barHeights, clockText, decodePeaks, lengthLabel, resample } from "./waveform";
export { VoiceOrb, ORB_PALETTES, type OrbPalette, type OrbMotion } from "./VoiceOrb";
export { useVoiceSignal } from "./useVoiceSignal";
