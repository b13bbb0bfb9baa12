import { describe, expect, it } from "vitest";
import { stepVoiceId } from "./stepAudio";
import { chosenVoice, receptionistVoiceList, type Voice } from "./voices";

const v = (id: string, custom = false): Voice => ({ id, name: id, gender: null, accent: null, description: null, previewUrl: null, custom, creator: null });
const synced = [{ id: "cv_synced", name: "Front desk", creator: "Sam" }];

describe("receptionist voices", () => {
  it.each([
    ["unsupported, no custom fetched: the list unchanged", [v("a"), v("b")], [], false, ["a", "b"]],
    ["unsupported but the service names custom ones: built-in then custom", [v("c1", true), v("a")], [], false, ["a", "c1"]],
    ["supported with synced voices: those replace the fetched custom ones", [v("a"), v("c1", true)], synced, true, ["a", "cv_synced"]],
    ["supported, none synced: the fetched custom ones", [v("a"), v("c1", true)], [], true, ["a", "c1"]],
    ["supported, none fetched: the synced ones", [v("a")], synced, true, ["a", "cv_synced"]],
  ] as const)("%s", (_, fetched, sync, supported, ids) => {
    expect(receptionistVoiceList(fetched, sync, supported).map((x) => x.id)).toEqual(ids);
  });

  it("a synced voice is custom with its creator", () => {
    expect(receptionistVoiceList([], synced, true)[0]).toMatchObject({ custom: true, creator: "Sam", name: "Front desk" });
  });

  it.each([
    ["on offer", "b", "b"],
    ["deleted elsewhere", "gone", null],
    ["none", null, null],
  ])("the chosen voice %s", (_, id, expected) => {
    expect(chosenVoice([v("a"), v("b")], id)?.id ?? null).toBe(expected);
  });

  it.each([
    ["stored and on offer", "b", "b"],
    ["stored but gone: the first on offer", "gone", "a"],
    ["none stored", null, "a"],
  ])("a step's voice: %s", (_, voiceId, expected) => {
    expect(stepVoiceId({ voiceId } as never, [v("a"), v("b")])).toBe(expected);
  });
});
