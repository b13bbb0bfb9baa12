import type { StandInCall } from "./control";

/**
 * What the stand-in's peer hears of the latest call, counted in its received
 * frames from a mark: the first look after `reset` sets the mark, later looks
 * count from it.
 */
export interface PeerAudio {
  /** Forgets the mark: the next look starts a new window. */
  reset(): void;
  /** Whether at least `frames` frames arrived since the mark and (almost) none of them carried sound. */
  quietFor(frames: number): Promise<boolean>;
  /** Whether at least `frames` frames with sound arrived since the mark; the mark is forgotten then. */
  heardFor(frames: number): Promise<boolean>;
}

export function peerAudio(latestCall: () => Promise<StandInCall | undefined>): PeerAudio {
  let mark: { frames: number; loud: number } | null = null;
  const reset = () => void (mark = null);
  async function sinceMark(): Promise<{ frames: number; loud: number }> {
    const audio = (await latestCall())?.audio;
    const now = { frames: audio?.framesReceived ?? 0, loud: audio?.nonSilentFrames ?? 0 };
    const before = mark ?? now;
    if (!mark) mark = now;
    return { frames: now.frames - before.frames, loud: now.loud - before.loud };
  }
  return {
    reset,
    async quietFor(frames) {
      const seen = await sinceMark();
      // Frames still on their way when the sound stopped count against the window: start it again.
      if (seen.loud > 2) return (reset(), false);
      return seen.frames >= frames;
    },
    async heardFor(frames) {
      const seen = await sinceMark();
      if (seen.loud < frames) return false;
      reset();
      return true;
    },
  };
}
