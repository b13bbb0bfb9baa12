import { describe, expect, it, vi } from "vitest";
import { ApiError } from "../api";
import { createSoundWrites, SOUND_TEXTS, type SoundWriteKind } from "./soundMutations";
import { createGreetingWrites, GREETING_TEXTS } from "./useGreetings";

const reply = (data: unknown) => ({ success: true, data });
const notFound = () => new ApiError({ method: "PUT", url: "/x" }, { url: "/x", status: 404, statusText: "Not Found", body: { errors: [{ detail: "Team sound not found" }] } }, "Team sound not found");

function deps() {
  const gates: Array<() => void> = [];
  const held = <T>(value: T) => new Promise<T>((resolve) => gates.push(() => resolve(value)));
  return {
    gates,
    d: {
      create: vi.fn((body: unknown) => held(reply({ id: "snd_new", ...(body as object) }))),
      update: vi.fn((id: string, body: unknown) => held(reply({ id, ...(body as object) }))),
      remove: vi.fn((id: string) => held(reply({ id }))),
      store: vi.fn(async () => undefined),
      drop: vi.fn(async () => undefined),
      changed: vi.fn(),
    },
  };
}

describe("sound writes", () => {
  const calls: Record<SoundWriteKind, (w: ReturnType<typeof createSoundWrites>) => Promise<unknown>> = {
    create: (w) => w.createSound({ name: "A", audioData: "data:audio/wav;base64,AA==" }),
    update: (w) => w.updateSound("snd_1", { name: "B" }),
    delete: (w) => w.deleteSound("snd_1"),
  };

  it.each(Object.keys(calls) as SoundWriteKind[])("a second %s while one runs is refused with its text; other kinds still run", async (kind) => {
    const { d, gates } = deps();
    const busy: Array<[string, boolean]> = [];
    const writes = createSoundWrites(d, (k, on) => busy.push([k, on]));
    const first = calls[kind](writes);
    expect(await calls[kind](writes)).toEqual({ success: false, error: SOUND_TEXTS[kind].inProgress });
    const other = (Object.keys(calls) as SoundWriteKind[]).find((k) => k !== kind)!;
    const second = calls[other](writes);
    gates.forEach((open) => open());
    expect(await first).toMatchObject({ success: true });
    expect(await second).toMatchObject({ success: true });
    expect(busy.filter(([k]) => k === kind)).toEqual([
      [kind, true],
      [kind, false],
    ]);
    // Once settled, the same kind runs again.
    const again = calls[kind](writes);
    gates.at(-1)!();
    expect(await again).toMatchObject({ success: true });
  });

  it("create sends name, data and duration, stores the answer and gives its id", async () => {
    const { d, gates } = deps();
    const writes = createSoundWrites(d);
    const pending = writes.createSound({ name: "Greeting", audioData: "data:audio/wav;base64,AA==", duration: 12 });
    gates[0]!();
    expect(await pending).toMatchObject({ success: true, id: "snd_new" });
    expect(d.create).toHaveBeenCalledWith({ name: "Greeting", audio_data: "data:audio/wav;base64,AA==", duration: 12 });
    expect(d.store).toHaveBeenCalledWith(expect.objectContaining({ id: "snd_new" }));
    expect(d.changed).toHaveBeenCalled();
  });

  it("a reply without a record, or an unsuccessful one, fails with the fallback or its message", async () => {
    const d = { ...deps().d, update: vi.fn(async () => ({ success: true, data: null })), remove: vi.fn(async () => ({ success: false, message: "Nope" })) };
    const writes = createSoundWrites(d);
    expect(await writes.updateSound("snd_1", { name: "x" })).toEqual({ success: false, error: "Failed to update sound" });
    expect(await writes.deleteSound("snd_1")).toEqual({ success: false, error: "Nope" });
    expect(d.store).not.toHaveBeenCalled();
    expect(d.drop).not.toHaveBeenCalled();
  });

  it.each(["update", "delete"] as const)("a 404 on %s removes the local row and shows the service's text", async (kind) => {
    const d = { ...deps().d, update: vi.fn(() => Promise.reject(notFound())), remove: vi.fn(() => Promise.reject(notFound())) };
    const writes = createSoundWrites(d);
    const result = kind === "update" ? await writes.updateSound("snd_gone", { name: "x" }) : await writes.deleteSound("snd_gone");
    expect(result).toEqual({ success: false, error: "Team sound not found" });
    expect(d.drop).toHaveBeenCalledWith("snd_gone");
  });

  it("another failure keeps the row", async () => {
    const d = { ...deps().d, update: vi.fn(() => Promise.reject(new Error("offline"))) };
    expect(await createSoundWrites(d).updateSound("snd_1", { name: "x" })).toEqual({ success: false, error: "offline" });
    expect(d.drop).not.toHaveBeenCalled();
  });

  it("a delete whose local removal fails still succeeds", async () => {
    const d = { ...deps().d, remove: vi.fn(async () => reply({})), drop: vi.fn(() => Promise.reject(new Error("not stored"))) };
    expect(await createSoundWrites(d).deleteSound("snd_1")).toEqual({ success: true });
  });
});

describe("greeting writes", () => {
  it.each(["create", "update", "delete"] as const)("a second %s while one runs is refused", async (kind) => {
    const gates: Array<() => void> = [];
    const held = () => new Promise((resolve) => gates.push(() => resolve(reply({ id: "vmc_1", name: "A" }))));
    const d = { create: vi.fn(held), update: vi.fn(held), remove: vi.fn(held), store: vi.fn(async () => undefined), drop: vi.fn(async () => undefined), changed: vi.fn() };
    const writes = createGreetingWrites(d);
    const body = { name: "A", greeting_sound_id: null, max_recording_seconds: null };
    const run = () => (kind === "create" ? writes.create(body) : kind === "update" ? writes.update("vmc_1", body) : writes.remove("vmc_1"));
    const first = run();
    expect(await run()).toEqual({ success: false, error: GREETING_TEXTS[kind].inProgress });
    gates[0]!();
    expect(await first).toMatchObject({ success: true, id: "vmc_1" });
    expect(d.changed).toHaveBeenCalledTimes(1);
  });

  it("a taken name answers the service's 409 text", async () => {
    const conflict = new ApiError({ method: "POST", url: "/x" }, { url: "/x", status: 409, statusText: "Conflict", body: { errors: [{ detail: "A voicemail greeting has that name" }] } }, "A voicemail greeting has that name");
    const d = { create: vi.fn(() => Promise.reject(conflict)), update: vi.fn(), remove: vi.fn(), store: vi.fn(), drop: vi.fn(), changed: vi.fn() };
    expect(await createGreetingWrites(d as never).create({ name: "Main", greeting_sound_id: null, max_recording_seconds: null })).toEqual({
      success: false,
      error: "A voicemail greeting has that name",
    });
  });
});
