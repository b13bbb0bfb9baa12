// The inbound ring tone: loops while rings are on offer and no call runs,
// as long as ring sound is on and the ring was not silenced. Silencing and
// the missing-tone warning last one ringing period. A ring that found no
// synced tone starts its tone once the tones arrive (a ring right after the
// page opens comes before the first sync).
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
  let missing = false;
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
      missing = true;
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
    missing = false;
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
    /** The synced tones changed: a ring still without its tone tries again. */
    tonesChanged(): void {
      if (!playing || !missing) return;
      missing = false;
      generation += 1;
      void start(generation);
    },
  };
}
