import { describe, expect, it } from "vitest";
import { canvasDocument, readCanvas } from "./canvasDocument";
import type { FlowEdge, FlowNode } from "./stepData";

describe("the canvas document", () => {
  it("takes only the document's members from the canvas library's nodes and edges", () => {
    const nodes: FlowNode[] = [
      { id: "start", type: "phoneNode", position: { x: 0, y: 0 }, data: { kind: "start" }, deletable: false, measured: { width: 244, height: 80 }, selected: true },
      { id: "r", type: "phoneNode", position: { x: 320, y: 40 }, data: { kind: "ring", targets: [] }, dragging: true, selected: false, width: 244, height: 120 },
    ];
    const edges: FlowEdge[] = [
      { id: "xy-edge__start-r", source: "start", target: "r", sourceHandle: null, targetHandle: null, selected: true },
      { id: "e2", source: "r", target: "start", sourceHandle: "no_answer", targetHandle: null, animated: true },
    ];
    expect(JSON.parse(JSON.stringify(canvasDocument(nodes, edges)))).toEqual({
      version: 1,
      nodes: [
        { id: "start", position: { x: 0, y: 0 }, data: { kind: "start" }, deletable: false },
        { id: "r", position: { x: 320, y: 40 }, data: { kind: "ring", targets: [] } },
      ],
      edges: [
        { id: "xy-edge__start-r", source: "start", target: "r" },
        { id: "e2", source: "r", target: "start", sourceHandle: "no_answer" },
      ],
    });
  });

  it.each([
    ["no canvas", null],
    ["a canvas that is not an object", "nodes"],
    ["no nodes", { version: 1, nodes: [], edges: [] }],
    ["only nodes without ids", { version: 1, nodes: [{ position: { x: 1, y: 1 } }, 7] }],
  ])("reads %s as none", (_name, doc) => {
    expect(readCanvas(doc)).toBeNull();
  });

  it("opens a stored canvas as saved, keeping what it does not know and adding a missing entry", () => {
    const read = readCanvas({
      version: 1,
      nodes: [
        { id: "m", position: { x: 320, y: -40 }, data: { kind: "phone_menu", keys: [{ digit: "2", label: "Billing" }], playSource: "sound_store" } },
        { id: "m", position: { x: 0, y: 0 }, data: { kind: "ring" } },
        { id: "x", position: { x: "far" }, data: { kind: "teleport", where: "mars" } },
        { id: "y", position: { x: 10, y: 10 } },
        { id: "z", position: { x: 10, y: 20 }, data: { label: "kindless" }, deletable: false },
      ],
      edges: [
        { id: "e1", source: "m", target: "x", sourceHandle: "2" },
        { id: "e1", source: "m", target: "y" },
        { id: "e2", source: "m", target: "gone" },
        { id: "e3", source: "x", target: "y", sourceHandle: null },
        { source: "x", target: "z" },
      ],
    })!;
    expect(read.nodes).toEqual([
      { id: "start", type: "phoneNode", position: { x: 0, y: 0 }, data: { kind: "start" }, deletable: false },
      { id: "m", type: "phoneNode", position: { x: 320, y: -40 }, data: { kind: "phone_menu", keys: [{ digit: "2", label: "Billing" }], playSource: "sound_store" } },
      { id: "x", type: "phoneNode", position: { x: 0, y: 0 }, data: { kind: "teleport", where: "mars" } },
      { id: "y", type: "phoneNode", position: { x: 10, y: 10 }, data: { kind: "" } },
      { id: "z", type: "phoneNode", position: { x: 10, y: 20 }, data: { kind: "", label: "kindless" }, deletable: false },
    ]);
    expect(read.edges).toEqual([
      { id: "e1", source: "m", target: "x", sourceHandle: "2" },
      { id: "e3", source: "x", target: "y" },
    ]);
  });

  it("keeps a stored entry node where it was and never lets it be deleted", () => {
    const read = readCanvas({ version: 1, nodes: [{ id: "start", position: { x: -50, y: 30 }, data: { kind: "play" } }], edges: [] })!;
    expect(read.nodes).toEqual([{ id: "start", type: "phoneNode", position: { x: -50, y: 30 }, data: { kind: "start" }, deletable: false }]);
  });
});
