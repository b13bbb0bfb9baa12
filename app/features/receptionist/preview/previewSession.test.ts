import { describe, expect, it, vi } from "vitest";
import { createPreviewSession, PREVIEW_UNPLAYABLE, type PipelineLike, type SessionDeps, type SessionState } from "./previewSession";

function fakePipeline(name: string, log: string[]): PipelineLike {
  return {
    play: (a) => void log.push(`${name}:play:${a}`),
    clear: () => void log.push(`${name}:clear`),
    voice: { id: name } as unknown as MediaStream,
    close: () => void log.push(`${name}:close`),
    applyInputConstraints: async () => undefined,
    setOutputDevice: () => undefined,
    getLocalStream: () => null,
  };
}

function setUp() {
  const log: string[] = [];
  let listener: (m: any) => void = () => undefined;
  const openings: Array<{ rate: number; resolve: (p: PipelineLike) => void; reject: (e: unknown) => void; onFrame: (a: string) => void }> = [];
  const deps: SessionDeps = {
    subscribe: (l) => {
      listener = l;
      return () => void (listener = () => undefined);
    },
    sendFrame: (a) => void log.push(`sent:${a}`),
    startPreview: vi.fn(async () => undefined),
    endCall: () => void log.push("endCall"),
    openPipeline: (rate, onFrame) => new Promise((resolve, reject) => openings.push({ rate, resolve, reject, onFrame })),
    registerActive: (p) => void log.push(`register:${(p.voice as any).id}`),
    clearActive: (p) => void log.push(`unregister:${(p.voice as any).id}`),
    micError: () => ({ code: "mic_blocked", title: "Microphone blocked", detail: "Allow it" }),
  };
  const states: SessionState[] = [];
  const session = createPreviewSession(deps, (s) => states.push(s));
  session.attach();
  const receive = (m: any) => listener(m);
  const start = () => session.start("no_answer", { phoneNumberId: "pn_1", draft: { prompt: "p" }, lineName: "Main line" });
  const flush = () => new Promise((r) => setTimeout(r, 0));
  return { log, deps, session, receive, openings, start, flush, states };
}

describe("preview session", () => {
  it("starts with the opening and the draft; frames before the pipeline opens play first, in order", async () => {
    const t = setUp();
    await t.start();
    expect(t.deps.startPreview).toHaveBeenCalledWith({ phoneNumberId: "pn_1", draft: { prompt: "p" }, lineName: "Main line", opening: "no_answer" });
    t.receive({ type: "receptionist_preview_audio", audio: "A1" });
    t.receive({ type: "receptionist_preview_ready", sample_rate: 16000 });
    t.receive({ type: "receptionist_preview_audio", audio: "A2" });
    expect(t.openings.map((o) => o.rate)).toEqual([16000]);
    t.openings[0]!.resolve(fakePipeline("p1", t.log));
    await t.flush();
    t.receive({ type: "receptionist_preview_audio", audio: "A3" });
    t.openings[0]!.onFrame("MIC");
    expect(t.log).toEqual(["register:p1", "p1:play:A1", "p1:play:A2", "p1:play:A3", "sent:MIC"]);
    expect(t.session.get().voice).toEqual({ id: "p1" });
  });

  it("ignores ready and frames while no start is pending, and a second ready while opening", async () => {
    const t = setUp();
    t.receive({ type: "receptionist_preview_ready", sample_rate: 16000 });
    t.receive({ type: "receptionist_preview_audio", audio: "X" });
    await t.start();
    t.receive({ type: "receptionist_preview_ready", sample_rate: 16000 });
    t.receive({ type: "receptionist_preview_ready", sample_rate: 16000 });
    expect(t.openings).toHaveLength(1);
    t.openings[0]!.resolve(fakePipeline("p1", t.log));
    await t.flush();
    expect(t.log).toEqual(["register:p1"]);
  });

  it.each([
    ["End", (s: ReturnType<typeof setUp>) => s.session.end()],
    ["Close", (s: ReturnType<typeof setUp>) => s.session.reset()],
    ["the call stopping", (s: ReturnType<typeof setUp>) => s.session.callStopped()],
    ["a newer start", (s: ReturnType<typeof setUp>) => void s.start()],
  ])("a pipeline that opens after %s is closed at once", async (_, stop) => {
    const t = setUp();
    await t.start();
    t.receive({ type: "receptionist_preview_ready", sample_rate: 16000 });
    stop(t);
    t.openings[0]!.resolve(fakePipeline("late", t.log));
    await t.flush();
    expect(t.log.filter((l) => l.startsWith("late"))).toEqual(["late:close"]);
    expect(t.log).not.toContain("register:late");
    expect(t.session.get().voice).toBeNull();
  });

  it.each([
    ["receptionist_preview_ended", (t: ReturnType<typeof setUp>) => t.receive({ type: "receptionist_preview_ended" }), false],
    ["End", (t: ReturnType<typeof setUp>) => t.session.end(), true],
    ["the call stopping", (t: ReturnType<typeof setUp>) => t.session.callStopped(), false],
  ])("%s unregisters and closes the open pipeline", async (_, stop, ends) => {
    const t = setUp();
    await t.start();
    t.receive({ type: "receptionist_preview_ready", sample_rate: 8000 });
    t.openings[0]!.resolve(fakePipeline("p1", t.log));
    await t.flush();
    stop(t);
    expect(t.log.slice(1)).toEqual(["unregister:p1", "p1:close", ...(ends ? ["endCall"] : [])]);
    t.receive({ type: "receptionist_preview_audio", audio: "after" });
    expect(t.log).not.toContain("p1:play:after");
  });

  it("audio_clear silences the playing pipeline and drops queued frames", async () => {
    const t = setUp();
    await t.start();
    t.receive({ type: "receptionist_preview_audio", audio: "old" });
    t.receive({ type: "receptionist_preview_audio_clear" });
    t.receive({ type: "receptionist_preview_ready", sample_rate: 16000 });
    t.openings[0]!.resolve(fakePipeline("p1", t.log));
    await t.flush();
    t.receive({ type: "receptionist_preview_audio_clear" });
    expect(t.log).toEqual(["register:p1", "p1:clear"]);
  });

  it("a pipeline that fails to open ends the call with the microphone's error", async () => {
    const t = setUp();
    await t.start();
    t.receive({ type: "receptionist_preview_ready", sample_rate: 16000 });
    t.openings[0]!.reject(Object.assign(new Error("denied"), { name: "NotAllowedError" }));
    await t.flush();
    expect(t.log).toEqual(["endCall"]);
    expect(t.session.get().error).toMatchObject({ code: "mic_blocked" });
  });

  it.each([[0], [44100.5], ["16000"], [undefined], [1_000_000]])("an unusable sample rate %s fails before the microphone opens", async (rate) => {
    const t = setUp();
    await t.start();
    t.receive({ type: "receptionist_preview_ready", sample_rate: rate });
    expect(t.openings).toEqual([]);
    expect(t.session.get().error).toEqual(PREVIEW_UNPLAYABLE);
    expect(t.log).toEqual(["endCall"]);
  });

  it("merges the transcript and starts each preview with an empty one", async () => {
    const t = setUp();
    await t.start();
    t.receive({ type: "receptionist_preview_transcript", turn: 3, speaker: "caller", text: "Hello", at_seconds: 1, complete: false });
    t.receive({ type: "receptionist_preview_transcript", turn: 3, speaker: "caller", text: " there", at_seconds: 1, complete: false });
    expect(t.session.get().transcript.map((l) => l.text)).toEqual(["Hello there"]);
    await t.start();
    expect(t.session.get().transcript).toEqual([]);
  });
});
