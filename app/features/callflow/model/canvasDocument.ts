// The canvas document the service stores beside the compiled steps and hands
// back unchanged: only the members the document defines, never the canvas
// library's own state (sizes, selection, dragging, empty handles).
import { isFields, textOf } from "./fields";
import { NODE_TYPE, START_ID, startNode, type FlowEdge, type FlowNode, type StepData } from "./stepData";

export interface CanvasDocumentNode {
  id: string;
  position: { x: number; y: number };
  data: StepData;
  deletable?: false;
}

export interface CanvasDocumentEdge {
  id: string;
  source: string;
  target: string;
  sourceHandle?: string;
}

export interface CanvasDocument {
  version: 1;
  nodes: CanvasDocumentNode[];
  edges: CanvasDocumentEdge[];
}

export function canvasDocument(nodes: readonly FlowNode[], edges: readonly FlowEdge[]): CanvasDocument {
  return {
    version: 1,
    nodes: nodes.map((n) => {
      const node: CanvasDocumentNode = { id: n.id, position: { x: n.position.x, y: n.position.y }, data: n.data };
      if (n.id === START_ID) node.deletable = false;
      return node;
    }),
    edges: edges.map((e) => {
      const edge: CanvasDocumentEdge = { id: e.id, source: e.source, target: e.target };
      if (typeof e.sourceHandle === "string") edge.sourceHandle = e.sourceHandle;
      return edge;
    }),
  };
}

const finite = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);

/**
 * A stored document as canvas nodes and edges, or null when it holds no
 * node. It may come from another client or an older one, so nothing is taken
 * on trust: a node without an id (or a repeated one) is dropped, a node of an
 * unknown kind is kept as it is (it stays a draft), a missing entry node is
 * added at (0, 0), and an edge must join two of the nodes.
 */
export function readCanvas(doc: unknown): { nodes: FlowNode[]; edges: FlowEdge[] } | null {
  if (!isFields(doc) || !Array.isArray(doc.nodes)) return null;
  const nodes: FlowNode[] = [];
  const ids = new Set<string>();
  for (const entry of doc.nodes) {
    if (!isFields(entry)) continue;
    const id = textOf(entry.id);
    if (!id || ids.has(id)) continue;
    ids.add(id);
    const p = isFields(entry.position) ? entry.position : {};
    const stored = isFields(entry.data) ? entry.data : {};
    const kind = id === START_ID ? "start" : typeof stored.kind === "string" ? stored.kind : "";
    const node: FlowNode = { id, type: NODE_TYPE, position: { x: finite(p.x) ?? 0, y: finite(p.y) ?? 0 }, data: { ...stored, kind } };
    if (id === START_ID || entry.deletable === false) node.deletable = false;
    nodes.push(node);
  }
  if (nodes.length === 0) return null;
  if (!ids.has(START_ID)) {
    nodes.unshift(startNode());
    ids.add(START_ID);
  }
  const edges: FlowEdge[] = [];
  const edgeIds = new Set<string>();
  for (const entry of Array.isArray(doc.edges) ? doc.edges : []) {
    if (!isFields(entry)) continue;
    const id = textOf(entry.id);
    const source = textOf(entry.source);
    const target = textOf(entry.target);
    if (!id || !source || !target || edgeIds.has(id) || !ids.has(source) || !ids.has(target)) continue;
    edgeIds.add(id);
    const edge: FlowEdge = { id, source, target };
    const handle = textOf(entry.sourceHandle);
    if (handle) edge.sourceHandle = handle;
    edges.push(edge);
  }
  return { nodes, edges };
}
