// The open flow's versions: which published version the copy is based on,
// whether a newer one has appeared since, and publishing against the service
// with its conflict answer. Framework-free: the hook feeds it the editor's
// inputs and renders its state.
import { ApiError } from "../../../lib/api/errors";
import { preparePublish, publishedMessage } from "../model/publishRequest";
import { readCallFlowRecord, type CallFlowVersionInfo } from "../model/record";
import type { FindSound } from "../model/rebuild";
import type { CompileContext } from "../model/stepData";
import type { CallFlowTree } from "../stores/callFlowTree";
import { fetchCallFlowRecord, loadCallFlow, type CallFlowService } from "./loadCallFlow";

export const PUBLISH_FAILED = "Couldn't publish the call flow. Please try again.";
export const LOAD_LATEST_FAILED = "Couldn't load the latest call flow. Please try again.";

export interface PublisherState {
  copyVersion: CallFlowVersionInfo | null;
  newerVersion: CallFlowVersionInfo | null;
  publishing: boolean;
  /** The conflict dialog is open. */
  refused: boolean;
  /** Opening the flow failed: nothing can be published until it loads. */
  loadFailed: boolean;
  /** The open flow is on its way: edits made now would be replaced by it. */
  loading: boolean;
}

export interface PublisherInputs {
  open: boolean;
  numberId: string | null;
  /** The number's synced `call_flow_version`. */
  syncedVersion: number | null;
}

export interface PublisherDeps {
  tree: CallFlowTree;
  service: CallFlowService;
  findSound: FindSound;
  compileContext?: () => CompileContext;
  notify: { success(message: string): void; error(message: string): void };
}

export interface CallFlowPublisher {
  getState(): PublisherState;
  subscribe(listener: () => void): () => void;
  setInputs(inputs: PublisherInputs): void;
  publish(): Promise<void>;
  publishAnyway(): Promise<void>;
  loadLatest(): Promise<void>;
  dismissRefused(): void;
  /** Opens the flow again after a failed first load. */
  retryLoad(): void;
}

const INITIAL: PublisherState = { copyVersion: null, newerVersion: null, publishing: false, refused: false, loadFailed: false, loading: false };

export function createCallFlowPublisher({ tree, service, findSound, compileContext = () => ({}), notify }: PublisherDeps): CallFlowPublisher {
  let state = INITIAL;
  const listeners = new Set<() => void>();
  let inputs: PublisherInputs = { open: false, numberId: null, syncedVersion: null };
  // Bumped when the editor opens, closes or switches number: answers that
  // started before belong to another editing session and are dropped.
  let session = 0;
  // Bumped on every change of the inputs: a newer-version check answers for
  // the inputs it was asked with only.
  let watch = 0;

  const update = (patch: Partial<PublisherState>) => {
    state = { ...state, ...patch };
    listeners.forEach((l) => l());
  };
  const newestKnown = () => Math.max(state.copyVersion?.version ?? -Infinity, state.newerVersion?.version ?? -Infinity);

  async function openLoad(numberId: string, at: number) {
    try {
      const loaded = await loadCallFlow(service, numberId, findSound);
      if (at !== session) return;
      tree.getState().hydrate(loaded.nodes, loaded.edges, numberId);
      update({ copyVersion: loaded.info, newerVersion: null, loadFailed: false, loading: false });
    } catch {
      // Without a copy version publishing stays off; the editor says why and offers another try.
      if (at === session) update({ loadFailed: true, loading: false });
    }
  }

  function checkNewer() {
    const { open, numberId, syncedVersion } = inputs;
    if (!open || !numberId || syncedVersion === null || state.publishing || !state.copyVersion) return;
    if (syncedVersion <= newestKnown()) return;
    const asked = watch;
    fetchCallFlowRecord(service, numberId).then(
      (record) => {
        if (asked !== watch) return;
        if (record.info.version > newestKnown()) update({ newerVersion: record.info });
      },
      () => undefined,
    );
  }

  async function publishAs(version: CallFlowVersionInfo | null) {
    const numberId = inputs.numberId;
    if (!version || !inputs.open || !numberId || state.publishing) return;
    const { nodes, edges } = tree.getState();
    const prepared = preparePublish(nodes, edges, version.version, compileContext());
    if (prepared.problems.length > 0) {
      notify.error(prepared.problems[0]!);
      return;
    }
    const at = session;
    update({ publishing: true });
    const count = tree.getState().editCount();
    try {
      const reply = await service.publishCallFlow(numberId, prepared.request);
      if (at !== session) return;
      const record = readCallFlowRecord(reply?.data);
      if (!record) throw new Error(PUBLISH_FAILED);
      tree.getState().markPublished(count);
      update({ copyVersion: record.info, newerVersion: null });
      notify.success(publishedMessage(prepared.compiled));
    } catch (error) {
      if (at !== session) return;
      if (error instanceof ApiError && error.status === 409) {
        try {
          const latest = await fetchCallFlowRecord(service, numberId);
          if (at !== session) return;
          update({ newerVersion: latest.info, refused: true });
          return;
        } catch {
          if (at !== session) return;
        }
      }
      notify.error(PUBLISH_FAILED);
    } finally {
      if (at === session) update({ publishing: false });
    }
  }

  return {
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    setInputs(next) {
      const prev = inputs;
      if (prev.open === next.open && prev.numberId === next.numberId && prev.syncedVersion === next.syncedVersion) return;
      inputs = next;
      watch++;
      const opened = next.open && next.numberId !== null && (!prev.open || prev.numberId !== next.numberId);
      const closed = prev.open && (!next.open || next.numberId === null);
      if (opened || closed) {
        session++;
        update(INITIAL);
      }
      if (opened) {
        // Another number's nodes must never show, even when this load fails.
        if (tree.getState().numberId !== next.numberId) tree.getState().reset(next.numberId);
        update({ loading: true });
        void openLoad(next.numberId!, session);
        return;
      }
      if (prev.syncedVersion !== next.syncedVersion) checkNewer();
    },
    publish: () => publishAs(state.copyVersion),
    publishAnyway() {
      const newer = state.newerVersion;
      if (!newer) return Promise.resolve();
      update({ refused: false });
      return publishAs(newer);
    },
    async loadLatest() {
      const numberId = inputs.numberId;
      update({ refused: false });
      if (!inputs.open || !numberId) return;
      const at = session;
      try {
        const loaded = await loadCallFlow(service, numberId, findSound);
        if (at !== session) return;
        tree.getState().hydrate(loaded.nodes, loaded.edges, numberId);
        update({ copyVersion: loaded.info, newerVersion: null });
      } catch {
        if (at === session) notify.error(LOAD_LATEST_FAILED);
      }
    },
    dismissRefused: () => update({ refused: false }),
    retryLoad() {
      const numberId = inputs.numberId;
      if (!inputs.open || !numberId || state.copyVersion) return;
      update({ loadFailed: false, loading: true });
      void openLoad(numberId, session);
    },
  };
}
