// The inbound ring tone: loops while rings are on offer and no call runs,
// as long as ring sound is on and the ring was not silenced. Silencing and
// the missing-tone warning last one ringing period.
import { logger } from "../../../lib/log";
import type { Ringtone } from "./ringtone";

const log = logger.child({ module: "Ringtone" });

export interface RingToneInputs {
  ringing: boolean;
  soundOn: boolean;
}

export function createInboundRingTone(ringtone: Ringtone) {
  let inputs: RingToneInputs = { ringing: false, soundOn: false };
  let silenced = false;
  let warned = false;
  let playing = false;
  let generation = 0;

  const start = async (mine: number) => {
    let url: string | null;
    try {
      url = await ringtone.urlFor("web");
    } catch {
      url = null;
    }
    if (mine !== generation) return;
    if (!url) {
      if (!warned) log.warn("no ring_tone synced for platform — inbound ring will be silent");
      warned = true;
      return;
    }
    try {
      await ringtone.loop(url);
    } catch (error) {
      if (mine === generation) log.warn({ err: error }, "ringtone playback failed (autoplay blocked?)");
    }
  };

  const apply = () => {
    const wanted = inputs.ringing && inputs.soundOn && !silenced;
    if (wanted === playing) return;
    playing = wanted;
    generation += 1;
    if (wanted) void start(generation);
    else ringtone.stop();
  };

  return {
    update(next: RingToneInputs): void {
      if (!next.ringing && inputs.ringing) {
        silenced = false;
        warned = false;
      }
      inputs = next;
      apply();
    },
    /** Quiet until this ringing period ends. */
    silence(): void {
      if (!inputs.ringing) return;
      silenced = true;
      apply();
    },
    isSilenced: () => silenced,
  };
}
