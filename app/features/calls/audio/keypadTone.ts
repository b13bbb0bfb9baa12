// The keypad tone: a key's two DTMF frequencies for 120 ms.
import { dtmfPair } from "../../../ui/inputs/dtmf";

export const KEYPAD_TONE_MS = 120;
export const KEYPAD_TONE_GAIN = 0.15;

export interface KeypadToneEnv {
  createContext(): AudioContext;
  setTimeout(callback: () => void, ms: number): unknown;
}

export function createKeypadTone(env: KeypadToneEnv) {
  let context: AudioContext | null = null;
  let playing: { oscillators: OscillatorNode[]; gain: GainNode } | null = null;

  const silence = () => {
    const current = playing;
    playing = null;
    if (!current) return;
    for (const osc of current.oscillators) {
      try {
        osc.stop();
      } catch {
        // already stopped
      }
      osc.disconnect();
    }
    current.gain.disconnect();
  };

  return {
    play(key: string): void {
      const pair = dtmfPair(key);
      if (!pair) return;
      try {
        context ??= env.createContext();
      } catch {
        return;
      }
      if (context.state === "suspended") void context.resume().catch(() => undefined);
      silence();
      const gain = context.createGain();
      gain.gain.value = KEYPAD_TONE_GAIN;
      gain.connect(context.destination);
      const oscillators = pair.map((frequency) => {
        const osc = context!.createOscillator();
        osc.type = "sine";
        osc.frequency.value = frequency;
        osc.connect(gain);
        osc.start();
        return osc;
      });
      const mine = { oscillators, gain };
      playing = mine;
      env.setTimeout(() => {
        if (playing === mine) silence();
      }, KEYPAD_TONE_MS);
    },
  };
}

let shared: ReturnType<typeof createKeypadTone> | null = null;

/** Plays one key's tone; keys without a pair (such as "+") are silent. */
export function playKeypadTone(key: string): void {
  shared ??= createKeypadTone({ createContext: () => new AudioContext(), setTimeout: (cb, ms) => setTimeout(cb, ms) });
  shared.play(key);
}
