import { describe, expect, it } from "vitest";
import { compileCanvas } from "./compileCanvas";
import { preparePublish, publishedMessage } from "./publishRequest";
import { indexFlow, resolveBranch } from "./resolve";
import { NODE_TYPE, startNode, type FlowEdge, type FlowNode } from "./stepData";

const node = (id: string, kind: string, fields: Record<string, unknown> = {}): FlowNode => ({ id, type: NODE_TYPE, position: { x: 0, y: 0 }, data: { kind, ...fields } });
const edge = (source: string, target: string, sourceHandle?: string): FlowEdge => ({ id: `${source}-${sourceHandle ?? "next"}-${target}`, source, target, ...(sourceHandle ? { sourceHandle } : {}) });
const ring = (id: string) => node(id, "ring", { targets: [{ kind: "user", user_id: "usr_demo", ring_timeout_seconds: null }] });
const emptyPlay = (id: string) => node(id, "play");
const goTo = (id: string) => node(id, "go_to_step");

describe("branch resolution", () => {
  it.each([
    ["a plain edge", [ring("r")], [edge("start", "r")], "r"],
    ["a chain of aliases", [goTo("g1"), goTo("g2"), ring("r")], [edge("start", "g1"), edge("g1", "g2"), edge("g2", "r")], "r"],
    ["two aliases pointing at each other", [goTo("g1"), goTo("g2")], [edge("start", "g1"), edge("g1", "g2"), edge("g2", "g1")], null],
    ["an alias pointing at itself", [goTo("g1")], [edge("start", "g1"), edge("g1", "g1")], null],
    ["an alias to a draft", [goTo("g1"), emptyPlay("p")], [edge("start", "g1"), edge("g1", "p")], "p"],
    ["an alias pointing nowhere", [goTo("g1")], [edge("start", "g1")], null],
    ["an edge to a missing node", [], [edge("start", "gone")], null],
    ["no edge", [ring("r")], [], null],
  ])("follows %s", (_name, nodes, edges, expected) => {
    expect(resolveBranch(indexFlow([startNode(), ...nodes], edges), "start", "next")).toBe(expected);
  });

  it("reads an edge without a handle as next, and one with a handle by its key", () => {
    const flow = indexFlow([startNode(), ring("r"), ring("s")], [edge("r", "s", "no_answer"), { ...edge("start", "r"), sourceHandle: null }]);
    expect(resolveBranch(flow, "start", "next")).toBe("r");
    expect(resolveBranch(flow, "r", "no_answer")).toBe("s");
    expect(resolveBranch(flow, "r", "next")).toBeNull();
  });
});

describe("compiling a canvas", () => {
  it("keeps an incomplete step back as a draft and its branch out of the live step", () => {
    const nodes = [startNode(), ring("r"), emptyPlay("p")];
    const compiled = compileCanvas(nodes, [edge("start", "r"), edge("r", "p", "no_answer")]);
    expect(compiled.steps).toEqual([{ canvasId: "r", config: expect.objectContaining({ node_type: "ring", no_answer_node_id: null }) }]);
    expect(compiled.drafts).toEqual([{ canvasId: "p", title: "Play", reason: "incomplete" }]);
    expect(publishedMessage(compiled)).toBe("Published — 1 step live, 1 saved as a draft (Play)");
  });

  it("makes an alias neither a step nor a draft, and the step behind it the root", () => {
    const { request, problems, compiled } = preparePublish([startNode(), goTo("g"), ring("r")], [edge("start", "g"), edge("g", "r")], 3);
    expect(problems).toEqual([]);
    expect(request.root_node_id).toBe("r");
    expect(request.expected_version).toBe(3);
    expect(request.steps.map((s) => s.id)).toEqual(["r"]);
    expect(compiled.drafts).toEqual([]);
  });

  it("resolves branches through aliases into compiled steps only", () => {
    const nodes = [startNode(), node("m", "phone_menu", { soundId: "s", keys: [{ digit: "1", label: "A" }, { digit: "2", label: "B" }, { digit: "3", label: "C" }] }), goTo("g"), ring("r"), emptyPlay("p")];
    const edges = [edge("start", "m"), edge("m", "g", "1"), edge("g", "r"), edge("m", "p", "2"), edge("m", "gone", "3")];
    const { steps } = compileCanvas(nodes, edges);
    expect(steps[0]!.config.mappings).toEqual({ "1": "r" });
  });

  it("keeps a node of an unknown kind as an unknown draft", () => {
    const compiled = compileCanvas([startNode(), node("x", "teleport"), node("y", "start")], []);
    expect(compiled.drafts.map((d) => d.title)).toEqual(["Unknown step", "Unknown step"]);
  });
});

describe("the checks before publishing", () => {
  it.each([
    ["Incoming call not connected", [ring("r")], [], "Connect Incoming call to a first step."],
    ["Incoming call into an alias pointing nowhere", [goTo("g")], [edge("start", "g")], "Connect Incoming call to a first step."],
    ["Incoming call into a loop of aliases", [goTo("g1"), goTo("g2")], [edge("start", "g1"), edge("g1", "g2"), edge("g2", "g1")], "Connect Incoming call to a first step."],
    ["Incoming call into a missing node", [], [edge("start", "gone")], "Connect Incoming call to a first step."],
    ["an empty first Play step", [emptyPlay("p")], [edge("start", "p")], "The first Play step needs to be complete before publishing."],
    ["an empty first step behind an alias", [goTo("g"), node("f", "forward", { phoneNumber: "12" })], [edge("start", "g"), edge("g", "f")], "The first Forward step needs to be complete before publishing."],
    ["a first step of an unknown kind", [node("x", "teleport")], [edge("start", "x")], "The first Unknown step needs to be complete before publishing."],
    ["a complete first step and a draft elsewhere", [ring("r"), emptyPlay("p")], [edge("start", "r")], null],
  ])("%s", (_name, nodes, edges, first) => {
    const { problems, request } = preparePublish([startNode(), ...nodes], edges, 1);
    expect(problems[0] ?? null).toBe(first);
    if (first === null) expect(request.root_node_id).toBe("r");
  });
});

describe("the success message", () => {
  const steps = (n: number) => Array.from({ length: n }, (_, i) => ({ canvasId: `s${i}`, config: {} }));
  const drafts = (...titles: string[]) => titles.map((title, i) => ({ canvasId: `d${i}`, title, reason: "incomplete" as const }));
  it.each([
    [0, [], "Call flow published — 0 steps live"],
    [1, [], "Call flow published — 1 step live"],
    [3, [], "Call flow published — 3 steps live"],
    [0, ["Play"], "Published — 0 steps live, 1 saved as a draft (Play)"],
    [2, ["Play", "Forward", "Play"], "Published — 2 steps live, 3 saved as drafts (Play, Forward)"],
  ])("%i steps and drafts %j", (n, titles, message) => {
    expect(publishedMessage({ steps: steps(n), drafts: drafts(...titles) })).toBe(message);
  });
});
