// A stream's live voice signal, per animation frame, for the voice orb.
import { useEffect, useRef } from "react";
import { ANALYSER_SIZE, BRIGHT_CUT_HZ, initialSignalState, SILENT, stepSignal, type VoiceSignal } from "../../lib/sounds";

/** A ref holding the latest signal; changing or dropping the stream closes its context and resets it. */
export function useVoiceSignal(stream: MediaStream | null | undefined): { current: VoiceSignal } {
  const signal = useRef<VoiceSignal>({ ...SILENT });
  useEffect(() => {
    signal.current = { ...SILENT };
    if (!stream || stream.getAudioTracks().length === 0 || typeof AudioContext === "undefined") return;
    const context = new AudioContext();
    const analyser = context.createAnalyser();
    analyser.fftSize = ANALYSER_SIZE;
    const source = context.createMediaStreamSource(stream);
    source.connect(analyser);
    const time = new Float32Array(analyser.fftSize);
    const bytes = new Uint8Array(analyser.frequencyBinCount);
    const bins = new Float32Array(analyser.frequencyBinCount);
    const highFrom = Math.round((BRIGHT_CUT_HZ / (context.sampleRate / 2)) * analyser.frequencyBinCount);
    let state = initialSignalState();
    let frame = 0;
    const tick = () => {
      analyser.getFloatTimeDomainData(time);
      analyser.getByteFrequencyData(bytes);
      for (let i = 0; i < bytes.length; i++) bins[i] = bytes[i]! / 255;
      state = stepSignal(state, time, bins, highFrom);
      signal.current = state.signal;
      frame = requestAnimationFrame(tick);
    };
    void context.resume().catch(() => undefined);
    frame = requestAnimationFrame(tick);
    return () => {
      cancelAnimationFrame(frame);
      source.disconnect();
      void context.close().catch(() => undefined);
      signal.current = { ...SILENT };
    };
  }, [stream]);
  return signal;
}
