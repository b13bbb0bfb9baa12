// Rings and calls in Chromium against the stand-in's real WebRTC peer:
// audio both ways, preparing while it rings, declining, refusals,
// redirects, dropped sockets, backend errors and an answer without a stream.
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import {
  control,
  measurePlayback,
  micTracksEnded,
  openHome,
  pushRing,
  standInCall,
  startCallWorld,
  stopCallWorld,
  waitFor,
  type CallWorld,
  type HomePage,
} from "./callHarness";

const SECRETS = [/a=fingerprint/, /a=ice-ufrag/, /candidate:\d+ \d /, /turn-secret-91bc/, /turn-user-7f3a/];

let world: CallWorld;
let home: HomePage | null = null;

beforeAll(async () => {
  world = await startCallWorld();
});

afterAll(async () => {
  await stopCallWorld(world);
});

afterEach(async () => {
  if (home) {
    // Whatever a case did, no console or telemetry record gave signalling or TURN secrets away.
    const leaked = home.console.filter((line) => SECRETS.some((secret) => secret.test(line)));
    expect(leaked).toEqual([]);
    const shipped = JSON.stringify(world.site.telemetry.map((post) => post.body));
    expect(SECRETS.filter((secret) => secret.test(shipped))).toEqual([]);
    await home.context.close();
    home = null;
  }
  await control(world, "reset", {});
});

async function ringShown(fields: Record<string, unknown> = {}) {
  home = await openHome(world);
  const ringId = await pushRing(world, fields);
  await home.page.getByRole("button", { name: "Accept" }).waitFor();
  return ringId;
}

const callStatus = () => home!.page.locator("[data-call-status]");

async function connected(ringId: string) {
  await waitFor("the call bridged", async () => (await standInCall(world, ringId))?.bridged);
  await waitFor("the call connected on the page", async () => (await callStatus().getAttribute("data-call-status")) === "connected");
}

async function hearsTone() {
  const playback = await waitFor("the tone on the page", async () => {
    const heard = await measurePlayback(home!.page);
    return heard && heard.rms > 0.05 ? heard : null;
  });
  expect(Math.abs(playback.peakHz - 440)).toBeLessThan(30);
}

async function peerHearsMicrophone(ringId: string) {
  await waitFor("the microphone at the peer", async () => (await standInCall(world, ringId))?.audio?.nonSilentFrames > 0);
}

describe("answering a ring", () => {
  it("acks the ring on its node, carries audio both ways and hangs up cleanly", async () => {
    const ringId = await ringShown();
    await waitFor("the ack on the node", async () =>
      (await control(world, "calls/ring-ops")).ops.some((op: { type: string; ring_id: string }) => op.type === "ack_ring" && op.ring_id === ringId),
    );
    await home!.page.getByRole("button", { name: "Accept" }).click();
    await connected(ringId);
    await hearsTone();
    await peerHearsMicrophone(ringId);

    await home!.page.getByRole("button", { name: "Hang up" }).click();
    // Hanging up from the window closes it.
    await waitFor("the call window closed", async () => (await home!.page.locator("[data-call-window]").getAttribute("data-call-window")) === "closed");
    const call = await waitFor("end_call at the stand-in", async () => {
      const c = await standInCall(world, ringId);
      return c?.ended_by === "page" ? c : null;
    });
    expect(call.frames.filter((f: { type: string }) => f.type === "end_call")).toHaveLength(1);
    expect(call.audio.closed).toBe(true);
    expect(await micTracksEnded(home!.page)).toMatchObject({ live: 0 });
    expect(await home!.page.locator("audio[data-call-audio]").count()).toBe(0);

    // The next ring takes the ended call's place.
    await pushRing(world);
    await home!.page.getByRole("button", { name: "Accept" }).waitFor();
  });

  it("negotiates a while_ringing leg before Accept without playing or sending anything", async () => {
    const ringId = await ringShown({ leg_setup: "while_ringing" });
    const prepared = await waitFor("the prepared leg up", async () => {
      const c = await standInCall(world, ringId);
      return c?.prepared && c.ice_connected ? c : null;
    });
    expect(prepared.acquired).toBe(false);
    const before = await measurePlayback(home!.page, 500);
    expect(before?.rms ?? 0).toBeLessThan(0.001);
    expect((await standInCall(world, ringId)).audio.nonSilentFrames).toBe(0);
    expect(await micTracksEnded(home!.page)).toEqual({ opened: 0, live: 0 });

    await home!.page.getByRole("button", { name: "Accept" }).click();
    await connected(ringId);
    const call = await standInCall(world, ringId);
    expect(call.runner_id).toBe(prepared.runner_id);
    expect(call.frames.filter((f: { type: string }) => f.type === "offer")).toHaveLength(1);
    await hearsTone();
    await peerHearsMicrophone(ringId);
    await home!.page.getByRole("button", { name: "Hang up" }).click();
    await waitFor("end_call", async () => (await standInCall(world, ringId))?.ended_by === "page");
  });

  it("declines a prepared ring with one reject_ring on the prepared socket", async () => {
    const ringId = await ringShown({ leg_setup: "while_ringing" });
    await waitFor("the prepared leg up", async () => (await standInCall(world, ringId))?.ice_connected);
    await home!.page.getByRole("button", { name: "Decline" }).click();
    await waitFor("the decline", async () => (await standInCall(world, ringId))?.ended_by === "declined");
    await new Promise((r) => setTimeout(r, 700));
    const ops = (await control(world, "calls/ring-ops")).ops.filter((op: { ring_id: string }) => op.ring_id === ringId);
    expect(ops.filter((op: { type: string }) => op.type === "reject_ring")).toHaveLength(1);
    expect(await home!.page.getByRole("button", { name: "Accept" }).count()).toBe(0);
  });

  it("plays an answer whose track names no stream", async () => {
    await control(world, "calls/script", { streamless: true });
    const ringId = await ringShown();
    await home!.page.getByRole("button", { name: "Accept" }).click();
    await connected(ringId);
    await hearsTone();
  });
});

describe("refusals and redirects", () => {
  it("a refused answer ends as an error and takes no microphone", async () => {
    await control(world, "calls/script", { refuse: { code: "insufficient_funds", reason: "Refused by the stand-in" } });
    await ringShown();
    await home!.page.getByRole("button", { name: "Accept" }).click();
    await expect.poll(async () => callStatus().textContent()).toBe("Error");
    expect(await micTracksEnded(home!.page)).toEqual({ opened: 0, live: 0 });
  });

  it("follows calling_unavailable to the backend it names", async () => {
    await control(world, "calls/script", { unavailable: [world.service.url] });
    const ringId = await ringShown();
    await home!.page.getByRole("button", { name: "Accept" }).click();
    await connected(ringId);
    expect((await standInCall(world, ringId)).endpoint).toBe("service");
    await hearsTone();
  });
});

describe("a call whose socket or backend fails", () => {
  it("keeps the call through a dropped socket that resumes", async () => {
    const ringId = await ringShown();
    await home!.page.getByRole("button", { name: "Accept" }).click();
    await connected(ringId);
    await control(world, "calls/act", { action: "drop", resume: true });
    await new Promise((r) => setTimeout(r, 1_500));
    expect(await callStatus().getAttribute("data-call-status")).toBe("connected");
    await hearsTone();
    await home!.page.getByRole("button", { name: "Hang up" }).click();
    await waitFor("end_call after the resume", async () => (await standInCall(world, ringId))?.ended_by === "page");
  });

  it("ends a connected call whose socket comes back on a fresh session, letting the microphone go", async () => {
    const ringId = await ringShown();
    await home!.page.getByRole("button", { name: "Accept" }).click();
    await connected(ringId);
    await control(world, "calls/act", { action: "drop", resume: false });
    await expect.poll(async () => callStatus().textContent(), { timeout: 20_000 }).toBe("Error");
    await expect.poll(async () => (await micTracksEnded(home!.page)).live, { timeout: 10_000 }).toBe(0);
  });

  it("fails with ws_lost when the socket is lost for good before the call connects", async () => {
    await control(world, "calls/script", { neverAnswer: true });
    const ringId = await ringShown();
    await home!.page.getByRole("button", { name: "Accept" }).click();
    await waitFor("the call acquired", async () => (await standInCall(world, ringId))?.ice_connected);
    await control(world, "calls/act", { action: "drop", resume: true, refuse: true });
    await expect.poll(async () => callStatus().textContent(), { timeout: 10_000 }).toBe("Error");
    expect(await micTracksEnded(home!.page)).toMatchObject({ live: 0 });
  });

  it.each(["error", "untyped_errors"])("ends the call as failed on a backend %s", async (action) => {
    const ringId = await ringShown();
    await home!.page.getByRole("button", { name: "Accept" }).click();
    await connected(ringId);
    await control(world, "calls/act", { action });
    await expect.poll(async () => callStatus().textContent()).toBe("Error");
    const call = await waitFor("end_call", async () => {
      const c = await standInCall(world, ringId);
      return c?.ended_by === "page" ? c : null;
    });
    expect(call.audio.closed).toBe(true);
    expect(await micTracksEnded(home!.page)).toMatchObject({ live: 0 });
    expect(await home!.page.locator("audio[data-call-audio]").count()).toBe(0);
  });
});

describe("mute across a microphone change", () => {
  /** Non-silent frames the peer receives from the page's microphone over `ms`. */
  async function heardOver(ringId: string, ms: number): Promise<number> {
    const before = (await standInCall(world, ringId)).audio.nonSilentFrames as number;
    await new Promise((r) => setTimeout(r, ms));
    return ((await standInCall(world, ringId)).audio.nonSilentFrames as number) - before;
  }

  /** Flips "Noise suppression" in the call's Audio settings: the microphone is opened again and swapped onto the call. */
  async function switchProcessing() {
    const page = home!.page;
    const opened = (await micTracksEnded(page)).opened;
    const callView = page.getByRole("region", { name: "Call", exact: true });
    await callView.getByRole("button", { name: "More", exact: true }).click();
    await page.getByRole("menuitem", { name: "Audio settings" }).click();
    await page.getByRole("menuitemcheckbox", { name: "Noise suppression" }).click();
    // The swap is done once the new microphone is the only one left open.
    await waitFor("the new microphone in use", async () => {
      const tracks = await micTracksEnded(page);
      return tracks.opened > opened && tracks.live === 1;
    });
    // Escape closes the submenu, then the menu.
    await waitFor("the menus closed", async () => {
      if ((await page.getByRole("menu").count()) === 0) return true;
      await page.keyboard.press("Escape");
      return false;
    });
  }

  it("Mute silences and Unmute restores whatever microphone the call carries after a swap", async () => {
    const ringId = await ringShown();
    const page = home!.page;
    await page.getByRole("button", { name: "Accept" }).click();
    await connected(ringId);
    await peerHearsMicrophone(ringId);
    const callView = page.getByRole("region", { name: "Call", exact: true });
    await callView.getByRole("button", { name: "Hide keypad" }).click();

    // Swapped, then muted.
    await switchProcessing();
    await callView.getByRole("button", { name: "Mute", exact: true }).click();
    await callView.getByRole("button", { name: "Unmute", exact: true }).waitFor();
    // Frames already on their way when Mute was pressed are let through first.
    await waitFor("silence at the peer", async () => (await heardOver(ringId, 500)) === 0);
    expect(await heardOver(ringId, 2_500)).toBe(0);
    await callView.getByRole("button", { name: "Unmute", exact: true }).click();
    await callView.getByRole("button", { name: "Mute", exact: true }).waitFor();
    await waitFor("the microphone at the peer again", async () => (await heardOver(ringId, 1_000)) > 5, 20_000);

    // Muted, then swapped: still silent, and Unmute reaches the new microphone.
    await callView.getByRole("button", { name: "Mute", exact: true }).click();
    await callView.getByRole("button", { name: "Unmute", exact: true }).waitFor();
    await switchProcessing();
    await callView.getByRole("button", { name: "Unmute", exact: true }).waitFor();
    await waitFor("silence at the peer", async () => (await heardOver(ringId, 500)) === 0);
    expect(await heardOver(ringId, 2_500)).toBe(0);
    await callView.getByRole("button", { name: "Unmute", exact: true }).click();
    await waitFor("the new microphone at the peer", async () => (await heardOver(ringId, 1_000)) > 5, 20_000);

    await page.getByRole("button", { name: "Hang up" }).click();
    await waitFor("end_call", async () => (await standInCall(world, ringId))?.ended_by === "page", 30_000);
    expect(await micTracksEnded(page)).toMatchObject({ live: 0 });
  });
});

describe("a withdrawn ring", () => {
  const ringOps = async (ringId: string, type: string) =>
    (await control(world, "calls/ring-ops")).ops.filter((op: { ring_id: string; type: string }) => op.ring_id === ringId && op.type === type);
  const windowState = () => home!.page.locator("[data-call-window]").getAttribute("data-call-window");

  it("canceled on its prepared socket takes Accept away at once", async () => {
    const ringId = await ringShown({ leg_setup: "while_ringing" });
    const prepared = await waitFor("the prepared leg up", async () => {
      const c = await standInCall(world, ringId);
      return c?.prepared && c.ice_connected ? c : null;
    });
    await control(world, "calls/act", { action: "cancel_ring", runner_id: prepared.runner_id });
    // The node still answers "active" to the status poll: only the prepared socket's word can take the ring away.
    await waitFor("Accept gone", async () => (await home!.page.getByRole("button", { name: "Accept" }).count()) === 0, 10_000);
    expect(await windowState()).toBe("closed");
    expect(await ringOps(ringId, "acquire_ring")).toEqual([]);
  });

  it("canceled while Accept waits on its while_ringing leg ends the answer without acquiring it", async () => {
    // The node takes the prepare_ring but never gets the leg going: Accept waits on it.
    await control(world, "calls/script", { noProgress: true });
    const ringId = await ringShown({ leg_setup: "while_ringing" });
    await waitFor("prepare_ring at the node", async () => (await ringOps(ringId, "prepare_ring")).length === 1);
    await home!.page.getByRole("button", { name: "Accept" }).click();
    await control(world, "ws/push", { message: { type: "ring_canceled", ring_id: ringId } });
    await expect.poll(async () => callStatus().textContent(), { timeout: 10_000 }).toBe("Call Ended");
    await waitFor("the call window closed", async () => (await windowState()) === "closed");
    expect(await ringOps(ringId, "acquire_ring")).toEqual([]);
    expect(await micTracksEnded(home!.page)).toEqual({ opened: 0, live: 0 });
  });
});

describe("call notes after the call", () => {
  it("saves what is typed after the far end hung up, when the panel closes", async () => {
    const ringId = await ringShown();
    const page = home!.page;
    await page.getByRole("button", { name: "Accept" }).click();
    await connected(ringId);
    const { runner_id: callLogId } = await standInCall(world, ringId);
    const view = page.getByRole("region", { name: "Call", exact: true });
    await view.getByRole("button", { name: "Call options" }).click();
    await page.getByRole("menuitem", { name: "Notes", exact: true }).click();
    const notes = page.getByRole("region", { name: "Call notes" });
    await notes.getByRole("textbox", { name: "Call note" }).click();

    await control(world, "calls/act", { action: "end" });
    await notes.getByText("Call Ended", { exact: false }).waitFor();
    await page.keyboard.type("Call back on Friday");
    // Closed at once, before the save's own 800 ms are up.
    await notes.getByRole("button", { name: "Back to the call" }).click();
    const saved = await waitFor("the note at the stand-in", async () => {
      const { notes: stored } = await control(world, "callwin/notes");
      return stored.find((n: { call_log_id: string; body: string }) => n.call_log_id === callLogId && n.body.includes("Call back on Friday"));
    });
    expect(saved.body).toContain("Call back on Friday");
  });
});
