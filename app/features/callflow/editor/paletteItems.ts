// Which step kinds the palette offers for a number, and which drops it takes.
import type { FlagName } from "../../../lib/flags";
import { STEP_KINDS, stepKind, type StepKind, type StepKindType } from "../model";

export const DRAG_TYPE = "application/call-flow-node";
export const SMS_OFF_TIP = "Enable SMS on this number to use it";

export interface PaletteItem {
  kind: StepKind;
  /** Shown greyed: no click, no drag, with this tooltip. */
  disabledReason: string | null;
}

const FLAGGED: Partial<Record<StepKindType, FlagName>> = {
  call_queue: "enable_call_queues",
  dial_by_extension: "enable_extensions",
  last_agent: "enable_last_agent_node",
};

export function paletteItems(flag: (name: FlagName) => boolean, smsStatus: string): PaletteItem[] {
  const out: PaletteItem[] = [];
  for (const kind of STEP_KINDS) {
    const needs = FLAGGED[kind.type];
    if (needs && !flag(needs)) continue;
    if (kind.type === "send_sms") {
      if (smsStatus === "unsupported") continue;
      out.push({ kind, disabledReason: smsStatus === "supported" ? SMS_OFF_TIP : null });
      continue;
    }
    out.push({ kind, disabledReason: null });
  }
  return out;
}

/**
 * The kind a drop adds: only one the palette offers and enables. Drag data
 * can come from anywhere (another page, a file, a crafted drag), so "start",
 * a hidden or greyed kind, or any other text adds nothing.
 */
export function droppedKind(data: string, items: readonly PaletteItem[]): StepKindType | null {
  const kind = stepKind(data);
  if (!kind) return null;
  return items.some((i) => i.kind.type === kind.type && i.disabledReason === null) ? kind.type : null;
}
