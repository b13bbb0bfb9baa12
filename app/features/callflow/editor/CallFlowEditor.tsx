// The call-flow editor: a full-window dialog with the palette, the canvas
// and the selected step's settings, publishing, and the questions about
// unsaved changes and newer versions.
import { Dialog } from "@base-ui/react/dialog";
import { ReactFlowProvider } from "@xyflow/react";
import { useCallback, useMemo, useRef, useState } from "react";
import { useStore } from "zustand";
import { effectiveFlag, runtimeConfigStore, useFlag, type FlagName } from "../../../lib/flags";
import { useNumberDetail, useTeamDirectory } from "../../../lib/numbers";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { useUnsavedChangesGuard } from "../../../lib/unsaved";
import { ActionButton, CloseButton } from "../../../ui/foundations/buttons";
import { dialogLevels } from "../../../ui/foundations/levels";
import { LevelContext } from "../../../ui/foundations/levelContext";
import { useCallFlowPublisher } from "../hooks/useCallFlowPublisher";
import { describePublish, START_ID } from "../model";
import { callFlowTree, useCallFlowTree } from "../stores/callFlowTree";
import { StepSettings, type StepSettingsSlots } from "../stepSettings/StepSettings";
import { ConflictDialog, DiscardDialog, type DiscardReason } from "./FlowDialogs";
import { FlowCanvas } from "./FlowCanvas";
import { NewerVersionBanner } from "./NewerVersionBanner";
import { Palette } from "./Palette";
import { paletteItems } from "./paletteItems";
import { SummaryContext } from "./summaryContext";
import { useColorMode } from "./useColorMode";
import { useFlowSummaryContext } from "./useFlowSummaryContext";

export const LOAD_FAILED = "Couldn't load this call flow.";

export interface CallFlowSlots extends StepSettingsSlots {}

function useFlagReader(): (name: FlagName) => boolean {
  const state = useStore(runtimeConfigStore, (s) => s);
  return useCallback((name: FlagName) => effectiveFlag(state, name), [state]);
}

/** The first selected node in node order, unless it is the entry. */
function useSelectedId(): string | null {
  return useCallFlowTree((s) => {
    const first = s.nodes.find((n) => n.selected);
    return first && first.id !== START_ID ? first.id : null;
  });
}

export function CallFlowEditor({ numberId, onClose, slots }: { numberId: string; onClose: () => void; slots: CallFlowSlots }) {
  const { detail } = useNumberDetail(numberId);
  const publisher = useCallFlowPublisher(true, numberId, callFlowTree, detail?.callFlowVersion ?? null);
  const dirty = useCallFlowTree((s) => s.dirty);
  const flag = useFlagReader();
  const summariesOn = useFlag("enable_rich_flow_steps_web");
  const summaryContext = useFlowSummaryContext(numberId, summariesOn);
  const colorMode = useColorMode();
  const directory = useTeamDirectory();
  const myId = useStore(currentUserStore, (s) => s.userId);
  const [discard, setDiscard] = useState<DiscardReason | null>(null);
  const selectedId = useSelectedId();
  const items = useMemo(() => paletteItems(flag, detail?.smsStatus ?? "unsupported"), [flag, detail?.smsStatus]);

  const describe = (info: Parameters<typeof describePublish>[0]) => describePublish(info, myId ?? null, (id) => directory.member(id)?.name ?? directory.member(id)?.email);
  const newer = publisher.newerVersion ? describe(publisher.newerVersion) : null;
  const order = dialogLevels.dialog;

  // An exit from outside (a shortcut, the settings place changing, signing
  // out) asks with the close text and, once discarded, goes where it was headed.
  const pendingLeave = useRef<(() => void) | null>(null);
  useUnsavedChangesGuard(
    "settings-dialog",
    () => callFlowTree.getState().dirty,
    (leave) => {
      pendingLeave.current = leave;
      setDiscard("close");
    },
  );
  const requestClose = () => {
    pendingLeave.current = null;
    if (callFlowTree.getState().dirty) setDiscard("close");
    else onClose();
  };
  const keepEditing = () => {
    pendingLeave.current = null;
    setDiscard(null);
  };
  const requestLoadLatest = () => {
    pendingLeave.current = null;
    if (callFlowTree.getState().dirty) setDiscard("load-latest");
    else void publisher.loadLatest();
  };
  // Steps added on the empty canvas after a failed load are replaced by the flow a retry brings.
  const requestRetryLoad = () => {
    pendingLeave.current = null;
    if (callFlowTree.getState().dirty) setDiscard("retry-load");
    else publisher.retryLoad();
  };
  const confirmDiscard = () => {
    const reason = discard;
    setDiscard(null);
    if (reason === "close") {
      const leave = pendingLeave.current;
      pendingLeave.current = null;
      callFlowTree.getState().reset();
      if (leave) leave();
      else onClose();
    } else if (reason === "retry-load") publisher.retryLoad();
    else void publisher.loadLatest();
  };
  const canPublish = dirty && publisher.canPublish && !publisher.publishing;

  return (
    <Dialog.Root open onOpenChange={(open) => !open && requestClose()}>
      <Dialog.Portal>
        <Dialog.Backdrop className="fixed inset-0 bg-scrim" style={{ zIndex: order.backdrop }} />
        <Dialog.Popup
          data-call-flow-editor={numberId}
          className="fixed inset-2 flex flex-col overflow-hidden rounded-xl border border-line bg-canvas text-fg shadow-pop outline-none"
          style={{ zIndex: order.surface }}
        >
          <LevelContext.Provider value="dialog">
            <header className="flex h-14 shrink-0 items-center gap-3 border-b border-line bg-surface px-4">
              <span className="text-[20px] leading-none" aria-hidden>
                {detail?.emoji || "☎️"}
              </span>
              <div className="flex min-w-0 flex-1 flex-col">
                <Dialog.Title className="truncate text-[14px] leading-[20px] font-semibold">{detail?.name || "Call flow"}</Dialog.Title>
                <span className="truncate text-[12px] leading-[16px] text-fg-muted">{detail?.display}</span>
              </div>
              <ActionButton disabled={!canPublish} onClick={() => void publisher.publish()}>
                {publisher.publishing ? "Publishing…" : "Publish"}
              </ActionButton>
              <CloseButton size={28} onClick={requestClose} />
            </header>
            {newer && publisher.newerVersion && (
              <NewerVersionBanner description={newer} publisher={publisher.newerVersion.publishedBy ? directory.member(publisher.newerVersion.publishedBy) : null} onLoadLatest={requestLoadLatest} />
            )}
            {publisher.loadFailed && (
              <div role="alert" className="flex shrink-0 items-center gap-3 border-b border-line bg-danger-soft px-4 py-2 text-[13px] text-danger">
                <span className="flex-1">{LOAD_FAILED}</span>
                <ActionButton variant="secondary" onClick={requestRetryLoad}>
                  Try again
                </ActionButton>
              </div>
            )}
            <SummaryContext.Provider value={summaryContext}>
              <ReactFlowProvider>
                <div className="flex min-h-0 flex-1">
                  {publisher.loading ? (
                    // Steps added now would be lost when the flow arrives.
                    <div role="status" className="flex flex-1 items-center justify-center text-[13px] text-fg-muted">
                      Loading call flow…
                    </div>
                  ) : (
                    <>
                      <Palette items={items} />
                      <FlowCanvas items={items} colorMode={colorMode} />
                    </>
                  )}
                  {selectedId && (
                    <aside className="w-[380px] shrink-0 overflow-y-auto border-l border-line bg-surface" aria-label="Step settings">
                      <StepSettings key={selectedId} nodeId={selectedId} numberId={numberId} slots={slots} />
                    </aside>
                  )}
                </div>
              </ReactFlowProvider>
            </SummaryContext.Provider>
            <DiscardDialog reason={discard} onKeep={keepEditing} onDiscard={confirmDiscard} />
            <ConflictDialog
              open={publisher.refused}
              newer={newer}
              onDismiss={publisher.dismissRefused}
              onLoadLatest={() => void publisher.loadLatest()}
              onPublishAnyway={() => void publisher.publishAnyway()}
            />
          </LevelContext.Provider>
        </Dialog.Popup>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
