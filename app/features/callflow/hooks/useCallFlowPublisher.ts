// The editor's publisher: loads the open number's flow, watches the synced
// version for a teammate's publish, and publishes the tree.
import { useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import { getCallFlow, listNodes, publishCallFlow } from "../../../lib/api";
import { findSoundByServerId } from "../../../lib/db";
import { useGreetings } from "../../../lib/sounds";
import { error as toastError, success as toastSuccess } from "../../../ui/foundations/toastStore";
import type { FindSound } from "../model/rebuild";
import { createCallFlowPublisher, type PublisherDeps, type PublisherState } from "../publishing/callFlowPublisher";
import type { CallFlowService } from "../publishing/loadCallFlow";
import { callFlowTree, type CallFlowTree } from "../stores/callFlowTree";

// The publish is sent directly, not through the guarded mutation call: that
// call answers only {success, error}, and a refused publish must be told
// apart by its status.
const serviceCalls: CallFlowService = { getCallFlow, listNodes, publishCallFlow };

const findLocalSound: FindSound = async (id) => {
  const row = await findSoundByServerId(id);
  return row ? { name: row.name ?? null, url: row.audioUrl || null, duration: typeof row.duration === "number" ? row.duration : null, saved: row.saved === true } : null;
};

export interface CallFlowPublishing extends PublisherState {
  canPublish: boolean;
  publish(): Promise<void>;
  publishAnyway(): Promise<void>;
  loadLatest(): Promise<void>;
  dismissRefused(): void;
  retryLoad(): void;
}

export function useCallFlowPublisher(
  open: boolean,
  numberId: string | null,
  tree: CallFlowTree = callFlowTree,
  syncedVersion: number | null = null,
  overrides: Partial<Pick<PublisherDeps, "service" | "findSound" | "notify">> = {},
): CallFlowPublishing {
  // A chosen greeting deleted since counts as none, once the list is known.
  const { greetings, isLoading } = useGreetings();
  const greetingIds = useMemo(() => (isLoading ? null : new Set(greetings.map((g) => g.id))), [greetings, isLoading]);
  const context = useRef(greetingIds);
  context.current = greetingIds;

  const [publisher] = useState(() =>
    createCallFlowPublisher({
      tree,
      service: overrides.service ?? serviceCalls,
      findSound: overrides.findSound ?? findLocalSound,
      notify: overrides.notify ?? { success: (m) => void toastSuccess(m), error: (m) => void toastError(m) },
      compileContext: () => ({ greetingIds: context.current }),
    }),
  );
  useEffect(() => {
    publisher.setInputs({ open, numberId, syncedVersion });
  }, [publisher, open, numberId, syncedVersion]);
  // An editor taken off the page counts as closed: a load still on its way is dropped.
  useEffect(() => () => publisher.setInputs({ open: false, numberId: null, syncedVersion: null }), [publisher]);
  const state = useSyncExternalStore(publisher.subscribe, publisher.getState);
  return {
    ...state,
    canPublish: state.copyVersion !== null,
    publish: publisher.publish,
    publishAnyway: publisher.publishAnyway,
    loadLatest: publisher.loadLatest,
    dismissRefused: publisher.dismissRefused,
    retryLoad: publisher.retryLoad,
  };
}
