// @vitest-environment node
// The publisher against the stand-in service in this process: real requests,
// real refusals.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { configureApiClient, setApiToken } from "../../../lib/api/config";
import { getCallFlow, listNodes, loginWithPassword, publishCallFlow } from "../../../lib/api/operations";
import { startFakeService, type FakeService } from "../../../../tests/fake-service/server.mjs";
import { createCallFlowTree, type CallFlowTree } from "../stores/callFlowTree";
import { createCallFlowPublisher, LOAD_LATEST_FAILED, PUBLISH_FAILED, type CallFlowPublisher } from "./callFlowPublisher";

let service: FakeService;
let tree: CallFlowTree;
let publisher: CallFlowPublisher;
let toasts: Array<[string, string]>;

const control = async (path: string, body?: unknown, method = "POST") => {
  const res = await fetch(`${service.url}/__control/${path}`, { method, headers: { "Content-Type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body) });
  return res.json();
};
const requests = async (operation: string) => ((await control("requests", undefined, "GET")).requests as Array<{ operation: string; body: any; path: string; status: number | null }>).filter((r) => r.operation === operation);
const open = (numberId: string | null, syncedVersion: number | null = null) => publisher.setInputs({ open: numberId !== null, numberId, syncedVersion });
const state = () => publisher.getState();
const loaded = () => vi.waitFor(() => expect(state().copyVersion).not.toBeNull());

beforeEach(async () => {
  service = await startFakeService({ port: 0 });
  configureApiClient({ baseUrl: service.url, appVersion: "0.3.62" });
  const login = await loginWithPassword<{ token: string }>({ email: "demo@quillmere.test", password: "demo-password" });
  setApiToken(login.data!.token);
  let n = 0;
  tree = createCallFlowTree({ newId: () => `step_${++n}` });
  toasts = [];
  publisher = createCallFlowPublisher({
    tree,
    service: { getCallFlow, listNodes, publishCallFlow },
    findSound: async (id) => (id === "snd_after_hours" ? { name: "After-hours message", url: "http://sounds/after", duration: 8.4, saved: true } : null),
    notify: { success: (m) => toasts.push(["success", m]), error: (m) => toasts.push(["error", m]) },
  });
});

afterEach(async () => {
  setApiToken(undefined);
  await service.close();
});

/** Incoming call → a Ring step for the demo user. */
function drawRing() {
  const t = tree.getState();
  const ring = t.addNodeLinkedTo("start", "next", "ring")!;
  tree.getState().updateNodeData(ring, { targets: [{ kind: "user", user_id: "usr_demo", ring_timeout_seconds: null }] });
  return ring;
}

describe("publishing a call flow", () => {
  it("publishes Main line's first flow from an empty canvas", async () => {
    open("pn_demo", null);
    // Until the flow arrives the editor takes no steps: they would be replaced.
    expect(state().loading).toBe(true);
    await loaded();
    expect(state().loading).toBe(false);
    expect(state().copyVersion).toEqual({ version: 0, publishedBy: null, publishedAt: null });
    expect(tree.getState()).toMatchObject({ numberId: "pn_demo", dirty: false, edges: [] });
    const ring = drawRing();
    await publisher.publish();
    expect(toasts).toEqual([["success", "Call flow published — 1 step live"]]);
    expect(state()).toMatchObject({ copyVersion: { version: 1, publishedBy: "usr_demo" }, newerVersion: null, publishing: false });
    expect(tree.getState().dirty).toBe(false);
    const [sent] = await requests("publishCallFlow");
    expect(sent!.body).toMatchObject({ expected_version: 0, root_node_id: ring, steps: [{ id: ring, config: { node_type: "ring", targets: [{ kind: "user", user_id: "usr_demo", ring_timeout_seconds: null }] } }] });
    expect(sent!.body.canvas.nodes.map((x: any) => x.id)).toEqual(["start", ring]);
    expect(Object.keys(sent!.body.canvas.nodes[1])).toEqual(["id", "position", "data"]);
  });

  it("sends nothing when a check fails", async () => {
    open("pn_demo");
    await loaded();
    tree.getState().addNode("ring");
    await publisher.publish();
    expect(toasts).toEqual([["error", "Connect Incoming call to a first step."]]);
    expect(await requests("publishCallFlow")).toEqual([]);
  });

  it("opens Support desk's stored canvas as saved", async () => {
    open("pn_support", 3);
    await loaded();
    expect(state().copyVersion).toMatchObject({ version: 3, publishedBy: "usr_sam" });
    const menu = tree.getState().nodes.find((x) => x.id === "sd_menu")!;
    expect(menu.position).toEqual({ x: 320, y: 0 });
    expect(menu.data.keys).toEqual([
      { digit: "1", label: "Sales" },
      { digit: "2", label: "Billing" },
      { digit: "3", label: "Support" },
    ]);
    expect(tree.getState().edges).toHaveLength(5);
  });

  it("opens Old menu, published without a canvas, rebuilt in columns", async () => {
    open("pn_old_menu", 5);
    await loaded();
    const nodes = tree.getState().nodes;
    expect(nodes.map((x) => x.id)).not.toContain("om_survey");
    expect(nodes.find((x) => x.id === "om_menu")).toMatchObject({ position: { x: 320, y: 0 }, data: { kind: "phone_menu", soundName: "After-hours message", soundDuration: 8.4 } });
    expect((nodes.find((x) => x.id === "om_menu")!.data.keys as Array<{ digit: string }>).map((k) => k.digit)).toEqual(["1", "3", "#"]);
    expect(nodes.find((x) => x.id === "om_orphan")!.position.x).toBe(4 * 320);
    expect(nodes.find((x) => x.id === "om_agent")!.data.separateExits).toBe(true);
  });

  it("is refused after a teammate's publish, learns the newer version, and publishes anyway", async () => {
    open("pn_support", 3);
    await loaded();
    await control("callflow/publish", { phone_number_id: "pn_support", announce: false });
    tree.getState().updateNodeData("sd_voicemail", { voicemailId: "vmc_after_hours" });
    await publisher.publish();
    expect(state()).toMatchObject({ refused: true, newerVersion: { version: 4, publishedBy: "usr_sam" }, copyVersion: { version: 3 }, publishing: false });
    expect(toasts).toEqual([]);
    expect(tree.getState().dirty).toBe(true);

    await publisher.publishAnyway();
    expect(state()).toMatchObject({ refused: false, newerVersion: null, copyVersion: { version: 5, publishedBy: "usr_demo" } });
    expect((await requests("publishCallFlow")).map((r) => r.body.expected_version)).toEqual([3, 4]);
    expect(toasts).toEqual([["success", "Call flow published — 4 steps live"]]);
  });

  it("keeps edits made while a publish is held dirty", async () => {
    open("pn_support", 3);
    await loaded();
    tree.getState().markDirty();
    await control("hold", { operation: "publishCallFlow", times: 1 });
    const running = publisher.publish();
    await vi.waitFor(async () => expect((await control("held", undefined, "GET")).held).toHaveLength(1));
    expect(state().publishing).toBe(true);
    tree.getState().updateNodeData("sd_ring", { ringTimeoutSeconds: 30 });
    await control("release", {});
    await running;
    expect(state()).toMatchObject({ publishing: false, copyVersion: { version: 4 } });
    expect(tree.getState().dirty).toBe(true);
  });

  it.each([
    ["the service fails", [{ operation: "publishCallFlow", status: 500, times: 1 }], false],
    ["the version check fails after a refusal", [{ operation: "getCallFlow", status: 500, times: 1 }], true],
  ])("says it couldn't publish when %s, keeping the canvas", async (_name, rules, teammateFirst) => {
    open("pn_support", 3);
    await loaded();
    if (teammateFirst) await control("callflow/publish", { phone_number_id: "pn_support", announce: false });
    for (const rule of rules) await control("fail", rule);
    tree.getState().markDirty();
    const before = tree.getState().nodes;
    await publisher.publish();
    expect(toasts).toEqual([["error", PUBLISH_FAILED]]);
    expect(state()).toMatchObject({ publishing: false, refused: false, copyVersion: { version: 3 } });
    expect(tree.getState()).toMatchObject({ dirty: true, nodes: before });
  });

  it("notices a higher synced version, and fetches nothing for an equal one", async () => {
    open("pn_support", 3);
    await loaded();
    const fetched = (await requests("getCallFlow")).length;
    open("pn_support", 3);
    expect(await requests("getCallFlow")).toHaveLength(fetched);

    await control("callflow/publish", { phone_number_id: "pn_support" });
    open("pn_support", 4);
    await vi.waitFor(() => expect(state().newerVersion).toMatchObject({ version: 4, publishedBy: "usr_sam" }));
    // Already noticed: the same version again asks nothing.
    const after = (await requests("getCallFlow")).length;
    publisher.setInputs({ open: true, numberId: "pn_support", syncedVersion: 3 });
    publisher.setInputs({ open: true, numberId: "pn_support", syncedVersion: 4 });
    expect(await requests("getCallFlow")).toHaveLength(after);

    tree.getState().markDirty();
    await publisher.loadLatest();
    expect(state()).toMatchObject({ copyVersion: { version: 4 }, newerVersion: null });
    expect(tree.getState().nodes.map((x) => x.id)).toContain("teammate_step_4");
    expect(tree.getState().dirty).toBe(false);
  });

  it("drops a newer-version answer that arrives after the inputs changed", async () => {
    open("pn_support", 3);
    await loaded();
    await control("callflow/publish", { phone_number_id: "pn_support" });
    await control("hold", { operation: "getCallFlow", times: 1 });
    open("pn_support", 4);
    await vi.waitFor(async () => expect((await control("held", undefined, "GET")).held).toHaveLength(1));
    // The inputs move on before the answer comes (to a version that asks nothing).
    publisher.setInputs({ open: true, numberId: "pn_support", syncedVersion: 3 });
    await control("release", {});
    await vi.waitFor(async () => expect((await requests("getCallFlow")).every((r) => r.status !== null)).toBe(true));
    expect(state().newerVersion).toBeNull();
  });

  it("says so when loading the latest version fails", async () => {
    open("pn_support", 3);
    await loaded();
    await control("fail", { operation: "getCallFlow", status: 500, times: 1 });
    await publisher.loadLatest();
    expect(toasts).toEqual([["error", LOAD_LATEST_FAILED]]);
    expect(state().copyVersion).toMatchObject({ version: 3 });
  });
});

describe("loading a flow for editing", () => {
  it("drops a load that arrives after the editor switched number", async () => {
    await control("hold", { operation: "getCallFlow", times: 1 });
    open("pn_support", 3);
    await vi.waitFor(async () => expect((await control("held", undefined, "GET")).held).toHaveLength(1));
    open("pn_demo");
    await loaded();
    await control("release", {});
    await vi.waitFor(async () => expect((await requests("getCallFlow")).every((r) => r.status !== null)).toBe(true));
    expect(state().copyVersion).toMatchObject({ version: 0 });
    expect(tree.getState()).toMatchObject({ numberId: "pn_demo", edges: [] });
    expect(tree.getState().nodes.map((x) => x.id)).toEqual(["start"]);
  });

  it("drops a load that arrives after the editor closed", async () => {
    await control("hold", { operation: "getCallFlow", times: 1 });
    open("pn_support", 3);
    await vi.waitFor(async () => expect((await control("held", undefined, "GET")).held).toHaveLength(1));
    open(null);
    await control("release", {});
    await vi.waitFor(async () => expect((await requests("getCallFlow")).every((r) => r.status !== null)).toBe(true));
    expect(state().copyVersion).toBeNull();
    expect(tree.getState().nodes.map((x) => x.id)).toEqual(["start"]);
  });

  it("never shows another number's flow when a load fails, and keeps publishing off", async () => {
    open("pn_support", 3);
    await loaded();
    open(null);
    await control("fail", { operation: "getCallFlow", status: 500, times: 1 });
    open("pn_demo");
    await vi.waitFor(async () => expect(await requests("getCallFlow")).toHaveLength(2));
    await vi.waitFor(async () => expect((await requests("getCallFlow")).at(-1)!.status !== null).toBe(true));
    expect(tree.getState()).toMatchObject({ numberId: "pn_demo", edges: [] });
    expect(state().copyVersion).toBeNull();
    await publisher.publish();
    expect(await requests("publishCallFlow")).toEqual([]);
    // The editor says so and can try again.
    await vi.waitFor(() => expect(state().loadFailed).toBe(true));
    expect(state().loading).toBe(false);
    publisher.retryLoad();
    expect(state()).toMatchObject({ loadFailed: false, loading: true });
    await loaded();
    expect(state()).toMatchObject({ loadFailed: false, copyVersion: { version: 0 } });
  });
});
