// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startFakeService, type FakeService } from "./server.mjs";

let service: FakeService;
let token: string;

async function call(method: string, path: string, body?: unknown) {
  const headers: Record<string, string> = { Authorization: `Bearer ${token}` };
  if (body !== undefined) headers["Content-Type"] = "application/json";
  const res = await fetch(service.url + path, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  return { status: res.status, body: await res.json() };
}
const control = (path: string, body: unknown) =>
  fetch(`${service.url}/__control/${path}`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) }).then((r) => r.json());

async function signIn() {
  const res = await fetch(`${service.url}/auth/login-with-password`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email: "demo@quillmere.test", password: "demo-password" }),
  });
  token = (await res.json()).data.token;
}

beforeEach(async () => {
  service = await startFakeService({ port: 0 });
  await signIn();
});
afterEach(() => service.close());

const WAV_URL = `data:audio/wav;base64,${Buffer.from("RIFF0000WAVE").toString("base64")}`;

describe("sounds area", () => {
  it("pages the list under voicemails by anchor, newest first", async () => {
    const first = await call("GET", "/teams/sounds?length=2");
    expect(first.body.data.voicemails.map((s: { id: string }) => s.id)).toEqual(["snd_tts_welcome", "snd_ringback"]);
    const rest = await call("GET", `/teams/sounds?length=10&anchor=${first.body.data.next_anchor}`);
    expect(rest.body.data.voicemails).toHaveLength(3);
    expect(rest.body.data.next_anchor).toBeNull();
  });

  it("creates from a data URL and serves the bytes at its audio_url", async () => {
    const made = await call("POST", "/teams/sounds", { name: " Welcome ", audio_data: WAV_URL, duration: 3 });
    expect(made.body.data).toMatchObject({ name: "Welcome", duration: 3, saved: true });
    const clip = await fetch(made.body.data.audio_url);
    expect(clip.headers.get("content-type")).toBe("audio/wav");
    expect(Buffer.from(await clip.arrayBuffer()).toString()).toBe("RIFF0000WAVE");
  });

  it.each([
    ["another kind", { name: "A", audio_data: "data:image/png;base64,AAAA" }],
    ["no name", { name: " ", audio_data: WAV_URL }],
    ["no data URL", { name: "A", audio_data: "AAAA" }],
  ])("refuses %s with 400", async (_, body) => {
    expect((await call("POST", "/teams/sounds", body)).status).toBe(400);
  });

  it("renames, deletes, and answers 404 for a sound deleted elsewhere", async () => {
    expect((await call("PUT", "/teams/sounds/snd_main_greeting", { name: "Hello" })).body.data.name).toBe("Hello");
    await control("sounds/delete-elsewhere", { id: "snd_hold_calm" });
    expect((await call("PUT", "/teams/sounds/snd_hold_calm", { name: "x" })).status).toBe(404);
    expect((await call("DELETE", "/teams/sounds/snd_hold_calm")).status).toBe(404);
    expect((await call("DELETE", "/teams/sounds/snd_main_greeting")).status).toBe(200);
  });

  it("refuses a member's writes with 403", async () => {
    await control("callwin/member", { member: true });
    await signIn();
    expect((await call("POST", "/teams/sounds", { name: "A", audio_data: WAV_URL })).status).toBe(403);
    expect((await call("DELETE", "/teams/sounds/snd_main_greeting")).status).toBe(403);
  });

  it("speaks a message into a served clip; a blank one is refused", async () => {
    expect((await call("POST", "/teams/sounds/tts", { message: "  ", voice_id: "voice_ava", saved: false })).status).toBe(400);
    const made = await call("POST", "/teams/sounds/tts", { message: "Hello there", voice_id: "voice_ava", saved: false });
    expect(made.body.data).toMatchObject({ name: "Hello there", saved: false, duration: 2 });
    expect((await fetch(made.body.data.audio_url)).status).toBe(200);
  });

  it("greetings: list, 409 on a taken name, update and delete", async () => {
    const list = await call("GET", "/teams/voicemail-configs");
    expect(list.body.data.voicemail_configs.map((g: { max_recording_seconds: number | null }) => g.max_recording_seconds)).toEqual([null, 45]);
    expect((await call("POST", "/teams/voicemail-configs", { name: "main voicemail ", greeting_sound_id: null, max_recording_seconds: null })).status).toBe(409);
    const made = await call("POST", "/teams/voicemail-configs", { name: "Holiday", greeting_sound_id: "snd_main_greeting", max_recording_seconds: 60 });
    expect(made.status).toBe(200);
    expect((await call("PUT", `/teams/voicemail-configs/${made.body.data.id}`, { name: "After hours", greeting_sound_id: null, max_recording_seconds: null })).status).toBe(409);
    expect((await call("DELETE", `/teams/voicemail-configs/${made.body.data.id}`)).status).toBe(200);
    expect((await call("DELETE", `/teams/voicemail-configs/${made.body.data.id}`)).status).toBe(404);
  });
});
