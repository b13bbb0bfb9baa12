// The settings dialog entry "call-flow": the editor, loaded when first opened.
import { lazy, Suspense } from "react";
import type { SettingsDialogScreens } from "../settings";
import type { CallFlowSlots } from "./editor/CallFlowEditor";

const CallFlowEditor = lazy(() => import("./editor/CallFlowEditor").then((m) => ({ default: m.CallFlowEditor })));

export type { CallFlowSlots };

/** The editor's entry, with the screens of other areas it opens filled in by the caller. */
export function callFlowDialogs(slots: CallFlowSlots): SettingsDialogScreens {
  return {
    "call-flow": (entry, close) => (
      <Suspense fallback={null}>
        <CallFlowEditor key={entry.numberId} numberId={entry.numberId} onClose={close} slots={slots} />
      </Suspense>
    ),
  };
}
