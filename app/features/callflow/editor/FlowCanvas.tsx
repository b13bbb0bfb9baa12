// The canvas: the tree's nodes and edges on React Flow, drops from the
// palette, and the connection rules (never a node to itself).
import "@xyflow/react/dist/style.css";
import { Background, BackgroundVariant, Controls, ReactFlow, useNodesInitialized, useReactFlow, type Connection, type Edge, type IsValidConnection, type NodeTypes } from "@xyflow/react";
import { useEffect, useRef, type DragEvent } from "react";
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

export function FlowCanvas({ items, colorMode }: { items: readonly PaletteItem[]; colorMode: "light" | "dark" }) {
  const nodes = useCallFlowTree((s) => s.nodes);
  const edges = useCallFlowTree((s) => s.edges);
  const { screenToFlowPosition, fitView } = useReactFlow();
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

  return (
    <div className="h-full min-w-0 flex-1" data-canvas="" onDragOver={onDragOver} onDrop={onDrop}>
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
        deleteKeyCode="Backspace"
        proOptions={{ hideAttribution: true }}
        minZoom={0.2}
      >
        <Background variant={BackgroundVariant.Dots} gap={18} size={1.2} />
        <Controls showInteractive={false} />
      </ReactFlow>
    </div>
  );
}
