import { describe, expect, it, vi } from "vitest";
import { formDraft, initialForm, type ReceptionistForm } from "../model/form";
import { saveReceptionist, type SaveDeps } from "./saveReceptionist";

const vm = { type: "voicemail", voicemailId: null };
const actions = { noAnswer: vm, outOfHours: { type: "end_call", voicemailId: null } };
const form = (change: Partial<ReceptionistForm> = {}) => ({ ...initialForm({ prompt: "<p>Hi</p>", first_message: "Hello", voice_id: "v1" }, null, actions.noAnswer, actions.outOfHours), ...change });

function deps(over: Partial<SaveDeps> = {}) {
  const log: string[] = [];
  const d: SaveDeps = {
    upsert: vi.fn(async () => ({ success: true, data: { receptionist: { id: "air_1" }, voices: [] } })),
    stored: vi.fn(async () => void log.push("stored")),
    updateNumber: vi.fn(async () => ({ success: true })),
    numberChanged: vi.fn(() => void log.push("hours")),
    toast: { success: (m) => void log.push(`ok:${m}`), error: (m) => void log.push(`error:${m}`) },
    ...over,
  };
  return { d, log };
}

const run = (f: ReceptionistForm, d: SaveDeps, extra: { voice?: string | null; running?: boolean; known?: boolean } = {}) =>
  saveReceptionist({ form: f, draft: formDraft(f, extra.voice === undefined ? f.voiceId : extra.voice, false), actions: extra.known === false ? null : actions, running: extra.running ?? false }, d);

describe("saving the receptionist", () => {
  it.each([
    ["an empty paragraph", form({ prompt: "<p>&nbsp;</p>" }), "v1", "error:Prompt can't be empty"],
    ["a voice no longer on offer", form(), null, "error:Pick a voice"],
  ])("refuses %s without sending", async (_, f, voice, toast) => {
    const { d, log } = deps();
    expect(await run(f, d, { voice })).toBe(false);
    expect(d.upsert).not.toHaveBeenCalled();
    expect(log).toEqual([toast]);
  });

  it("saves the draft, stores the answer, writes only the changed trigger and refreshes the hours", async () => {
    const { d, log } = deps();
    expect(await run(form({ outOfHours: true }), d)).toBe(true);
    expect(d.upsert).toHaveBeenCalledWith(expect.objectContaining({ prompt: "<p>Hi</p>", voice_id: "v1" }));
    expect(d.updateNumber).toHaveBeenCalledWith({ out_of_hours_action: { type: "ai_receptionist" } });
    expect(log).toEqual(["stored", "hours", "ok:AI receptionist saved"]);
  });

  it("makes no number write when nothing changed, or while the number is unknown", async () => {
    for (const known of [true, false]) {
      const { d } = deps();
      expect(await run(form({ noAnswer: known ? false : true }), d, { known })).toBe(true);
      expect(d.updateNumber).not.toHaveBeenCalled();
    }
  });

  it.each([
    ["the service's detail", async () => Promise.reject(Object.assign(new Error("x"), { body: { errors: [{ detail: "Invalid request body (empty prompt or unknown voice_id)" }] } })), /^error:/],
    ["an unsuccessful answer", async () => ({ success: false }), /^error:Failed to save AI receptionist$/],
  ])("a failed save shows %s and writes nothing else", async (_, upsert, toast) => {
    const { d, log } = deps({ upsert });
    expect(await run(form({ noAnswer: true }), d)).toBe(false);
    expect(d.updateNumber).not.toHaveBeenCalled();
    expect(log).toEqual([expect.stringMatching(toast)]);
  });

  it("a second save while one runs is refused", async () => {
    const { d, log } = deps();
    expect(await run(form(), d, { running: true })).toBe(false);
    expect(log).toEqual(["error:Save already in progress"]);
  });

  it("the number write failing after the save keeps the receptionist saved and reports the error", async () => {
    const { d, log } = deps({ updateNumber: async () => ({ success: false, error: "Unknown call action" }) });
    expect(await run(form({ noAnswer: true }), d)).toBe(false);
    expect(log).toEqual(["stored", "error:Unknown call action"]);
  });
});
