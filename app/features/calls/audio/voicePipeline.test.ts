import { describe, expect, it } from "vitest";
import { nextFrameStart, PLAYBACK_LEAD_S } from "./voicePipeline";

describe("when a voice frame plays", () => {
  it.each([
    { name: "the first frame, a lead ahead", end: 0, now: 1, start: 1 + PLAYBACK_LEAD_S },
    { name: "audio still queued: right after it, even with less than the lead left", end: 1.03, now: 1, start: 1.03 },
    { name: "a frame arriving a little late while audio still plays joins on", end: 1.005, now: 1, start: 1.005 },
    { name: "the queue ran dry: a lead ahead of now", end: 0.98, now: 1, start: 1 + PLAYBACK_LEAD_S },
  ])("$name", ({ end, now, start }) => expect(nextFrameStart(end, now)).toBeCloseTo(start, 9));
});
