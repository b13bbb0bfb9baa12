import { describe, expect, it } from "vitest";
import type { EdgeChange, NodeChange } from "@xyflow/react";
import type { FlowEdge, FlowNode } from "../model";
import { createCallFlowTree } from "./callFlowTree";

function setUp() {
  let n = 0;
  const tree = createCallFlowTree({ newId: () => `n${++n}` });
  return { tree, s: () => tree.getState() };
}

/** A tree holding start → a, a → b by no_answer, and c, clean. */
function seeded() {
  const t = setUp();
  const node = (id: string, kind: string, x = 0): FlowNode => ({ id, type: "phoneNode", position: { x, y: 0 }, data: { kind } });
  t.s().hydrate(
    [{ id: "start", type: "phoneNode", position: { x: 0, y: 0 }, data: { kind: "start" }, deletable: false }, node("a", "ring", 320), node("b", "voicemail", 640), node("c", "end_call", 960)],
    [
      { id: "e1", source: "start", target: "a" },
      { id: "e2", source: "a", target: "b", sourceHandle: "no_answer" },
    ],
    "pn_support",
  );
  return t;
}

describe("the call-flow tree", () => {
  it("adds palette kinds only, cascading clicks", () => {
    const { s } = setUp();
    for (const kind of ["start", "", "__proto__", "teleport"]) expect(s().addNode(kind)).toBeNull();
    expect(s().nodes).toHaveLength(1);
    expect(s().dirty).toBe(false);
    expect(s().addNode("play")).toBe("n1");
    expect(s().addNode("ring")).toBe("n2");
    expect(s().nodes.slice(1).map((x) => [x.type, x.data.kind, x.position])).toEqual([
      ["phoneNode", "play", { x: 308, y: 28 }],
      ["phoneNode", "ring", { x: 336, y: 56 }],
    ]);
    expect(s().addNodeAt("voicemail", { x: 5, y: 6 })).toBe("n3");
    expect(s().nodes.at(-1)!.position).toEqual({ x: 5, y: 6 });
    expect(s().dirty).toBe(true);
    expect(s().editCount()).toBe(3);
  });

  it("adds a step linked from a branch beside its source, or alone when the source is gone", () => {
    const { s } = seeded();
    expect(s().addNodeLinkedTo("a", "no_answer", "start")).toBeNull();
    const id = s().addNodeLinkedTo("a", "no_answer", "forward")!;
    expect(s().nodes.find((x) => x.id === id)!.position).toEqual({ x: 640, y: 80 });
    // The new link replaces the branch's old edge.
    expect(s().edges.filter((e) => e.source === "a")).toEqual([{ id: `a-no_answer-${id}`, source: "a", target: id, sourceHandle: "no_answer" }]);
    const lone = s().addNodeLinkedTo("gone", "next", "play")!;
    expect(s().nodes.find((x) => x.id === lone)!.position).toEqual({ x: 280, y: 0 });
    expect(s().edges.some((e) => e.target === lone)).toBe(false);
  });

  it("connects one edge per branch and refuses a step connected to itself or into the entry", () => {
    const { s } = seeded();
    s().onConnect({ source: "a", target: "a", sourceHandle: "no_answer", targetHandle: null });
    s().onConnect({ source: "a", target: "start", sourceHandle: "no_answer", targetHandle: null });
    expect(s().dirty).toBe(false);
    s().onConnect({ source: "a", target: "c", sourceHandle: "no_answer", targetHandle: null });
    expect(s().edges.filter((e) => e.source === "a").map((e) => e.target)).toEqual(["c"]);
    // An edge without a handle is the `next` branch: a new `next` connection moves it.
    s().onConnect({ source: "start", target: "c", sourceHandle: "next", targetHandle: null });
    expect(s().edges.filter((e) => e.source === "start").map((e) => e.target)).toEqual(["c"]);
    expect(s().dirty).toBe(true);
  });

  it("links and unlinks an explicit branch", () => {
    const { s } = seeded();
    s().linkBranch("b", "b", "b");
    expect(s().dirty).toBe(false);
    s().linkBranch("start", "next", "c");
    expect(s().edges.filter((e) => e.source === "start")).toEqual([{ id: "start-next-c", source: "start", target: "c" }]);
    s().unlinkBranch("a", "no_answer");
    expect(s().edges.some((e) => e.source === "a")).toBe(false);
    const count = s().editCount();
    s().unlinkBranch("a", "no_answer");
    expect(s().editCount()).toBe(count);
  });

  it("merges data changes and keeps the node's kind", () => {
    const { s } = seeded();
    s().updateNodeData("a", { ringTimeoutSeconds: 30, kind: "play" });
    expect(s().nodes.find((x) => x.id === "a")!.data).toEqual({ kind: "ring", ringTimeoutSeconds: 30 });
    expect(s().dirty).toBe(true);
  });

  // What the canvas library reports, and whether it is an edit.
  it.each<[string, NodeChange<FlowNode>[], boolean]>([
    ["a selection", [{ type: "select", id: "a", selected: true }], false],
    ["a measured size", [{ type: "dimensions", id: "a", dimensions: { width: 244, height: 90 } }], false],
    ["a step of a drag", [{ type: "position", id: "a", position: { x: 400, y: 10 }, dragging: true }], false],
    ["the end of a drag", [{ type: "position", id: "a", position: { x: 400, y: 10 }, dragging: false }], true],
    ["a removal", [{ type: "remove", id: "c" }], true],
  ])("counts %s on nodes as an edit: %s", (_name, changes, edit) => {
    const { s } = seeded();
    s().onNodesChange(changes);
    expect(s().dirty).toBe(edit);
  });

  it.each<[string, EdgeChange<FlowEdge>[], boolean]>([
    ["a selection", [{ type: "select", id: "e1", selected: true }], false],
    ["a removal", [{ type: "remove", id: "e1" }], true],
  ])("counts %s on edges as an edit: %s", (_name, changes, edit) => {
    const { s } = seeded();
    s().onEdgesChange(changes);
    expect(s().dirty).toBe(edit);
  });

  it("removes a step with its edges and never the entry", () => {
    const { s } = seeded();
    s().onNodesChange([{ type: "remove", id: "start" }]);
    expect(s().nodes.some((x) => x.id === "start")).toBe(true);
    expect(s().dirty).toBe(false);
    s().onNodesChange([{ type: "remove", id: "a" }]);
    expect(s().nodes.map((x) => x.id)).toEqual(["start", "b", "c"]);
    expect(s().edges).toEqual([]);
  });

  it("clears dirty after a publish only when nothing was edited since it began", () => {
    const { s } = seeded();
    s().markDirty();
    const count = s().editCount();
    s().markPublished(count);
    expect(s().dirty).toBe(false);
    s().markDirty();
    const held = s().editCount();
    s().addNode("play");
    s().markPublished(held);
    expect(s().dirty).toBe(true);
  });

  it("hydrates and resets clean, keeping the edit counter and naming the number", () => {
    const { s } = seeded();
    s().markDirty();
    const count = s().editCount();
    s().reset("pn_demo");
    expect(s()).toMatchObject({ numberId: "pn_demo", dirty: false, edges: [] });
    expect(s().nodes.map((x) => x.id)).toEqual(["start"]);
    expect(s().editCount()).toBe(count);
  });
});
