import { describe, expect, it } from "vitest";
import type { TranscriptSegment } from "./panelCall";
import { chipText, speakerLabels, transcriptLines, transcriptUserName } from "./transcript";

const seg = (speakerId: string | null, startMs: number | null, text = "…"): TranscriptSegment => ({ speakerId, startMs, text });

describe("transcript speakers", () => {
  const segments = [seg("b", 0), seg("a", 1000), seg("b", 2000), seg("c", 3000), seg("d", 4000), seg("a", 5000)];

  it.each<["incoming" | "outgoing", Record<string, string>]>([
    ["incoming", { b: "Ada", a: "Sam", c: "Speaker 3", d: "Speaker 4" }],
    ["outgoing", { b: "Sam", a: "Ada", c: "Speaker 3", d: "Speaker 4" }],
  ])("on an %s call follow the order they are first heard", (direction, expected) => {
    expect(Object.fromEntries(speakerLabels(segments, "Ada", "Sam", direction))).toEqual(expected);
  });

  it("counts segments without a speaker as one speaker", () => {
    expect(Object.fromEntries(speakerLabels([seg(null, 0), seg("x", 1), seg(null, 2)], "Ada", "You", "incoming"))).toEqual({ "": "Ada", x: "You" });
  });

  it.each([
    ["Sam Teammate", "Sam Teammate"],
    ["  Sam  ", "Sam"],
    ["   ", "You"],
    [null, "You"],
  ])("names the call's user %j as %j", (name, shown) => expect(transcriptUserName(name)).toBe(shown));
});

describe("transcript chips", () => {
  it.each<[number | null, string]>([
    [0, "00:00"],
    [999, "00:00"],
    [1000, "00:01"],
    [65_500, "01:05"],
    [3_725_000, "62:05"],
    [null, "--:--"],
    [-1, "--:--"],
  ])("%s ms reads %s", (ms, text) => expect(chipText(ms)).toBe(text));

  it("seek to the segment's whole second, and not at all without a start", () => {
    const lines = transcriptLines({ segments: [seg("a", 2500, "Hello"), seg("b", null, "Hi")], direction: "incoming", callUserName: null }, "Ada");
    expect(lines.map(({ speaker, chip, seekSeconds, text }) => ({ speaker, chip, seekSeconds, text }))).toEqual([
      { speaker: "Ada", chip: "00:02", seekSeconds: 2, text: "Hello" },
      { speaker: "You", chip: "--:--", seekSeconds: null, text: "Hi" },
    ]);
  });
});
