// The flow being edited: canvas nodes and edges, whether they hold unsaved
// changes, and the number they belong to. Kept in memory only; every edit
// bumps a counter so a publish can tell whether the user went on editing
// while it ran.
import { addEdge, applyEdgeChanges, applyNodeChanges, type Connection, type EdgeChange, type NodeChange, type XYPosition } from "@xyflow/react";
import { useStore } from "zustand";
import { createStore, type StoreApi } from "zustand/vanilla";
import { registerSignOutReset } from "../../../lib/stores/sign-out-reset";
import { branchOfEdge, edgeChangesEdit, isStepKindType, NEXT, NODE_TYPE, nodeChangesEdit, START_ID, startNode, type FlowEdge, type FlowNode, type StepData } from "../model";

export interface CallFlowTreeState {
  /** The number whose flow the tree holds; null before the first load. */
  numberId: string | null;
  nodes: FlowNode[];
  edges: FlowEdge[];
  dirty: boolean;
  /** Edits since the tree was made; never goes back. */
  edits: number;
  /** Times the tree was replaced by a load or a reset: the canvas fits the flow into view after each. */
  loads: number;
  addNode(kind: string): string | null;
  addNodeAt(kind: string, position: XYPosition): string | null;
  onConnect(connection: Connection): void;
  linkBranch(sourceId: string, branch: string, targetId: string): void;
  unlinkBranch(sourceId: string, branch: string): void;
  addNodeLinkedTo(sourceId: string, branch: string, kind: string): string | null;
  updateNodeData(nodeId: string, patch: Partial<StepData>): void;
  onNodesChange(changes: NodeChange<FlowNode>[]): void;
  onEdgesChange(changes: EdgeChange<FlowEdge>[]): void;
  markDirty(): void;
  editCount(): number;
  markPublished(count: number): void;
  hydrate(nodes: FlowNode[], edges: FlowEdge[], numberId?: string | null): void;
  reset(numberId?: string | null): void;
}

export type CallFlowTree = StoreApi<CallFlowTreeState>;

const CASCADE = 28;
const LINKED_OFFSET = { x: 320, y: 80 };
const UNLINKED_POSITION = { x: 280, y: 0 };

/** Edges leaving `source` by any branch but `branch`. */
const withoutBranch = (edges: readonly FlowEdge[], source: string, branch: string) => edges.filter((e) => !(e.source === source && branchOfEdge(e) === branch));

export function createCallFlowTree({ newId = () => crypto.randomUUID() }: { newId?: () => string } = {}): CallFlowTree {
  return createStore<CallFlowTreeState>()((set, get) => {
    const edited = (patch: Partial<CallFlowTreeState>) => set((s) => ({ ...patch, dirty: true, edits: s.edits + 1 }));
    const has = (id: string) => get().nodes.some((n) => n.id === id);
    /** Palette kinds only: the entry node is never added, nor a kind this client does not know. */
    const newNode = (kind: string, position: XYPosition): FlowNode | null =>
      isStepKindType(kind) ? { id: newId(), type: NODE_TYPE, position: { x: position.x, y: position.y }, data: { kind } } : null;
    const canLink = (source: string, target: string) => source !== target && target !== START_ID && has(source) && has(target);
    const linked = (edges: FlowEdge[], source: string, branch: string, target: string): FlowEdge[] => {
      const edge: FlowEdge = { id: `${source}-${branch}-${target}`, source, target };
      if (branch !== NEXT) edge.sourceHandle = branch;
      return [...withoutBranch(edges, source, branch), edge];
    };

    return {
      numberId: null,
      nodes: [startNode()],
      edges: [],
      dirty: false,
      edits: 0,
      loads: 0,
      addNode(kind) {
        const n = get().nodes.length;
        return get().addNodeAt(kind, { x: 280 + CASCADE * n, y: CASCADE * n });
      },
      addNodeAt(kind, position) {
        const node = newNode(kind, position);
        if (!node) return null;
        edited({ nodes: [...get().nodes, node] });
        return node.id;
      },
      onConnect(connection) {
        const { source, target } = connection;
        if (!source || !target || !canLink(source, target)) return;
        const branch = connection.sourceHandle ?? NEXT;
        edited({ edges: addEdge(connection, withoutBranch(get().edges, source, branch)) });
      },
      linkBranch(sourceId, branch, targetId) {
        if (!canLink(sourceId, targetId)) return;
        edited({ edges: linked(get().edges, sourceId, branch, targetId) });
      },
      unlinkBranch(sourceId, branch) {
        const edges = withoutBranch(get().edges, sourceId, branch);
        if (edges.length !== get().edges.length) edited({ edges });
      },
      addNodeLinkedTo(sourceId, branch, kind) {
        const source = get().nodes.find((n) => n.id === sourceId);
        const position = source ? { x: source.position.x + LINKED_OFFSET.x, y: source.position.y + LINKED_OFFSET.y } : UNLINKED_POSITION;
        const node = newNode(kind, position);
        if (!node) return null;
        const { nodes, edges } = get();
        edited({ nodes: [...nodes, node], edges: source ? linked(edges, sourceId, branch, node.id) : edges });
        return node.id;
      },
      updateNodeData(nodeId, patch) {
        const nodes = get().nodes;
        if (!nodes.some((n) => n.id === nodeId)) return;
        // The kind is what the node is; a patch never turns it into another.
        edited({ nodes: nodes.map((n) => (n.id === nodeId ? { ...n, data: { ...n.data, ...patch, kind: n.data.kind } } : n)) });
      },
      onNodesChange(changes) {
        const allowed = changes.filter((c) => !(c.type === "remove" && c.id === START_ID));
        if (allowed.length === 0) return;
        const nodes = applyNodeChanges(allowed, get().nodes);
        const removed = new Set(allowed.flatMap((c) => (c.type === "remove" ? [c.id] : [])));
        // A step's edges go with it, whoever reported the removal.
        const edges = removed.size > 0 ? get().edges.filter((e) => !removed.has(e.source) && !removed.has(e.target)) : get().edges;
        if (nodeChangesEdit(allowed)) edited({ nodes, edges });
        else set({ nodes, edges });
      },
      onEdgesChange(changes) {
        const edges = applyEdgeChanges(changes, get().edges);
        if (edgeChangesEdit(changes)) edited({ edges });
        else set({ edges });
      },
      markDirty: () => edited({}),
      editCount: () => get().edits,
      markPublished(count) {
        if (get().edits === count) set({ dirty: false });
      },
      hydrate(nodes, edges, numberId = get().numberId) {
        set((s) => ({ nodes, edges, numberId, dirty: false, loads: s.loads + 1 }));
      },
      reset(numberId = get().numberId) {
        set((s) => ({ nodes: [startNode()], edges: [], numberId, dirty: false, loads: s.loads + 1 }));
      },
    };
  });
}

/** The editor's one tree. */
export const callFlowTree = createCallFlowTree();

registerSignOutReset(() => callFlowTree.getState().reset(null));

export function useCallFlowTree<T>(selector: (state: CallFlowTreeState) => T): T {
  return useStore(callFlowTree, selector);
}
