// The canvas: the tree's nodes and edges on React Flow, drops from the
// palette, the connection rules (never a node to itself) and the delete keys.
import "@xyflow/react/dist/style.css";
import { Background, BackgroundVariant, Controls, ReactFlow, useNodesInitialized, useReactFlow, type Connection, type Edge, type IsValidConnection, type NodeTypes } from "@xyflow/react";
import { useEffect, useRef, type DragEvent, type KeyboardEvent } from "react";
import { NODE_TYPE } from "../model";
import { callFlowTree, useCallFlowTree } from "../stores/callFlowTree";
import { DRAG_IMAGE_OFFSET } from "./Palette";
import { droppedKind, DRAG_TYPE, type PaletteItem } from "./paletteItems";
import { PhoneNodeCard } from "./PhoneNodeCard";

const nodeTypes: NodeTypes = { [NODE_TYPE]: PhoneNodeCard };
const edgeStyle = { stroke: "var(--qm-accent)", strokeWidth: 1.5 };
const defaultEdgeOptions = { style: edgeStyle };
const FIT = { maxZoom: 1, padding: 0.2 };

const isValidConnection: IsValidConnection<Edge> = (c: Edge | Connection) => Boolean(c.source && c.target && c.source !== c.target);

const DELETE_KEYS = new Set(["Backspace", "Delete"]);

/** Keys typed into a field edit its text, never the flow. */
function isTextEntry(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || target.tagName === "INPUT" || target.tagName === "TEXTAREA" || target.tagName === "SELECT";
}

export function FlowCanvas({ items, colorMode }: { items: readonly PaletteItem[]; colorMode: "light" | "dark" }) {
  const nodes = useCallFlowTree((s) => s.nodes);
  const edges = useCallFlowTree((s) => s.edges);
  const { screenToFlowPosition, fitView, deleteElements } = useReactFlow();
  // Every load fits the whole flow into view once its cards are measured.
  const loads = useCallFlowTree((s) => s.loads);
  const measured = useNodesInitialized();
  const fitted = useRef(-1);
  useEffect(() => {
    if (!measured || fitted.current === loads) return;
    fitted.current = loads;
    void fitView(FIT);
  }, [measured, loads, fitView]);
  const { onNodesChange, onEdgesChange, onConnect } = callFlowTree.getState();

  const onDragOver = (e: DragEvent) => {
    if (!e.dataTransfer.types.includes(DRAG_TYPE)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = "move";
  };
  const onDrop = (e: DragEvent) => {
    e.preventDefault();
    const kind = droppedKind(e.dataTransfer.getData(DRAG_TYPE), items);
    if (!kind) return;
    // The card lands where its picture was held: the pointer sits at the drag image's offset.
    const at = screenToFlowPosition({ x: e.clientX - DRAG_IMAGE_OFFSET, y: e.clientY - DRAG_IMAGE_OFFSET });
    callFlowTree.getState().addNodeAt(kind, at);
  };

  // The delete keys act on the selection only while the focus is in the
  // canvas: pressed on a palette item or a step-settings control they would
  // take the step and its links with no way back.
  const onKeyDown = (e: KeyboardEvent) => {
    if (!DELETE_KEYS.has(e.key) || e.altKey || e.ctrlKey || e.metaKey || isTextEntry(e.target)) return;
    const { nodes: all, edges: links } = callFlowTree.getState();
    const chosen = all.filter((n) => n.selected && n.deletable !== false);
    const chosenEdges = links.filter((edge) => edge.selected);
    if (chosen.length === 0 && chosenEdges.length === 0) return;
    e.preventDefault();
    void deleteElements({ nodes: chosen.map((n) => ({ id: n.id })), edges: chosenEdges.map((edge) => ({ id: edge.id })) });
  };

  return (
    <div className="h-full min-w-0 flex-1" data-canvas="" onDragOver={onDragOver} onDrop={onDrop} onKeyDown={onKeyDown}>
      <ReactFlow
        nodes={nodes}
        edges={edges}
        nodeTypes={nodeTypes}
        onNodesChange={onNodesChange}
        onEdgesChange={onEdgesChange}
        onConnect={onConnect}
        isValidConnection={isValidConnection}
        defaultEdgeOptions={defaultEdgeOptions}
        connectionLineStyle={edgeStyle}
        colorMode={colorMode}
        fitView
        fitViewOptions={FIT}
        deleteKeyCode={null}
        proOptions={{ hideAttribution: true }}
        minZoom={0.2}
      >
        <Background variant={BackgroundVariant.Dots} gap={18} size={1.2} />
        <Controls showInteractive={false} />
      </ReactFlow>
    </div>
  );
}
