// One step on the canvas: its icon, title and summary, a row per labelled
// branch with that branch's handle, and a delete button on hover.
import { Handle, Position, useReactFlow, useUpdateNodeInternals, type NodeProps } from "@xyflow/react";
import { memo, useEffect, useRef } from "react";
import { cn } from "../../../ui/foundations/cn";
import { Icon } from "../../../ui/icons/Icon";
import { branchesOf, branchOfEdge, NEXT, START_ID, START_KIND, stepKind, titleOf, type FlowNode, type StepData } from "../model";
import { callFlowTree, useCallFlowTree } from "../stores/callFlowTree";
import { stepSummary } from "../summary";
import { useBranchHandle } from "../stepSettings/branchHandle";
import { StepPicker } from "../stepSettings/StepPicker";
import { StepIcon } from "./stepLook";
import { SummaryBlock } from "./SummaryBlock";
import { useSummaryContext } from "./summaryContext";

const handleClass = "!size-2.5 !border-2 !border-surface !bg-accent";

/** Only that node selected: what clicking a connected branch row does. */
export function selectOnly(nodeId: string) {
  const { nodes, onNodesChange } = callFlowTree.getState();
  onNodesChange(nodes.map((n) => ({ type: "select" as const, id: n.id, selected: n.id === nodeId })));
}

function useJumpTarget(node: { id: string; data: StepData }, wanted: boolean): StepData | null {
  return useCallFlowTree((s) => {
    if (!wanted) return null;
    const edge = s.edges.find((e) => e.source === node.id && branchOfEdge(e) === NEXT);
    return edge ? (s.nodes.find((n) => n.id === edge.target)?.data ?? null) : null;
  });
}

/**
 * The entry's own way to its first step, for those who do not drag: a picker
 * of the steps in the flow (or a new one). Arrow keys pressed in it stay with
 * it, so they walk its list instead of moving the card.
 */
function StartLink() {
  const branches = useBranchHandle(START_ID);
  return (
    <div className="nodrag nopan border-t border-line px-3 py-2" onKeyDown={(e) => e.key.startsWith("Arrow") && e.stopPropagation()}>
      <StepPicker branch={NEXT} branches={branches} label={`Connect ${START_KIND.title} to a step`} />
    </div>
  );
}

function PhoneNodeCardImpl({ id, data, selected }: NodeProps<FlowNode>) {
  const { deleteElements } = useReactFlow();
  const ctx = useSummaryContext();
  const isStart = id === START_ID;
  const jumpTarget = useJumpTarget({ id, data }, ctx !== null && data.kind === "go_to_step");
  const summary = ctx ? stepSummary(data, ctx, jumpTarget) : null;
  const branches = branchesOf(data);
  const single = branches.length === 1 && branches[0]!.label === null;
  const subtitle = isStart ? START_KIND.subtitle : (stepKind(data.kind)?.subtitle ?? "");
  // One text per card, so a card draws again only when its own links change.
  const linked = useCallFlowTree((s) => branches.map((b) => s.edges.find((e) => e.source === id && branchOfEdge(e) === b.key)?.target ?? "").join("\u0000"));
  const targets = linked.split("\u0000");
  const targetOf = (key: string) => targets[branches.findIndex((b) => b.key === key)] || null;
  // The canvas measures a card's handles only when the card changes size: a
  // branch given another key (a menu option's new digit) keeps the size, so
  // the handles are measured again whenever the branch keys change.
  const updateNodeInternals = useUpdateNodeInternals();
  const handleKeys = branches.map((b) => b.key).join("\u0000");
  const measuredKeys = useRef(handleKeys);
  useEffect(() => {
    if (measuredKeys.current === handleKeys) return;
    measuredKeys.current = handleKeys;
    updateNodeInternals(id);
  }, [id, handleKeys, updateNodeInternals]);

  return (
    <div
      data-step={data.kind}
      data-node-id={id}
      className={cn("group relative w-[244px] rounded-xl border bg-surface text-fg shadow-sm", selected ? "border-accent ring-2 ring-accent/25" : "border-line-strong")}
    >
      <div className="relative flex items-center gap-2.5 px-3 py-2.5">
        {!isStart && <Handle type="target" position={Position.Left} className={handleClass} />}
        <StepIcon kind={data.kind} />
        <div className="flex min-w-0 flex-1 flex-col">
          <span className="truncate text-[13px] leading-[18px] font-semibold">{titleOf(data)}</span>
          <span className="truncate text-[12px] leading-[16px] text-fg-muted" data-headline="">
            {summary?.headline ?? subtitle}
          </span>
        </div>
        {single && <Handle type="source" id={NEXT} position={Position.Right} className={handleClass} />}
      </div>
      {summary && <SummaryBlock summary={summary} />}
      {isStart && <StartLink />}
      {!single && branches.length > 0 && (
        <div className="flex flex-col border-t border-line">
          {branches.map((b) => {
            const to = targetOf(b.key);
            return (
              <div
                key={b.key}
                data-branch={b.key}
                role={to ? "button" : undefined}
                tabIndex={to ? 0 : undefined}
                onClick={to ? (e) => (e.stopPropagation(), selectOnly(to)) : undefined}
                onKeyDown={to ? (e) => (e.key === "Enter" || e.key === " ") && (e.preventDefault(), e.stopPropagation(), selectOnly(to)) : undefined}
                className={cn("nodrag relative flex h-8 items-center justify-end px-3 text-[12px] text-fg-muted", to && "cursor-pointer hover:bg-hover hover:text-fg")}
              >
                <span className="truncate">{b.label}</span>
                <Handle type="source" id={b.key} position={Position.Right} className={handleClass} />
              </div>
            );
          })}
        </div>
      )}
      {!isStart && (
        <button
          type="button"
          aria-label="Delete step"
          onClick={(e) => {
            e.stopPropagation();
            void deleteElements({ nodes: [{ id }] });
          }}
          className="nodrag absolute -top-2.5 -right-2.5 hidden size-6 items-center justify-center rounded-full border border-line-strong bg-raised text-fg-muted shadow-sm group-hover:flex hover:text-danger"
        >
          <Icon name="close" size={12} />
        </button>
      )}
    </div>
  );
}

export const PhoneNodeCard = memo(PhoneNodeCardImpl);
