import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { describe, expect, it, vi } from "vitest";
import { useEmptyDatabase } from "../../../lib/db/testing";

const api = vi.hoisted(() => ({
  listVoicemailConfigs: vi.fn(async () => ({ success: true, data: { voicemail_configs: [{ id: "vmc_main", team_id: "team_demo", name: "Main voicemail", greeting_sound_id: null, max_recording_seconds: null, created_at: "2026-01-01T00:00:00Z", updated_at: "2026-01-01T00:00:00Z" }] } })),
}));
vi.mock("../../../lib/api", async (original) => ({ ...(await original<object>()), ...api }));

import type { CallFlowService } from "../publishing/loadCallFlow";
import { createCallFlowTree } from "../stores/callFlowTree";
import { useCallFlowPublisher } from "./useCallFlowPublisher";

useEmptyDatabase();

const record = (version: number, canvas: unknown = null) => ({ success: true, data: { id: "cf_1", version, published_by: "usr_sam", published_at: null, root_node_id: null, canvas } });

/** A voicemail step behind Incoming call whose greeting was deleted since. */
const canvas = {
  version: 1,
  nodes: [
    { id: "start", position: { x: 0, y: 0 }, data: { kind: "start" }, deletable: false },
    { id: "vm", position: { x: 320, y: 0 }, data: { kind: "voicemail", voicemailId: "vmc_deleted" } },
  ],
  edges: [{ id: "e", source: "start", target: "vm" }],
};

function setUp(service: Partial<CallFlowService>) {
  const tree = createCallFlowTree();
  const full: CallFlowService = { getCallFlow: vi.fn(async () => record(3, canvas)), listNodes: vi.fn(), publishCallFlow: vi.fn(async () => record(4, canvas)), ...service };
  const notify = { success: vi.fn(), error: vi.fn() };
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>{children}</QueryClientProvider>;
  const hook = renderHook(({ open, numberId, synced }) => useCallFlowPublisher(open, numberId, tree, synced, { service: full, notify, findSound: async () => null }), {
    wrapper,
    initialProps: { open: true, numberId: "pn_support" as string | null, synced: 3 as number | null },
  });
  return { tree, service: full, notify, ...hook };
}

describe("the call-flow publisher hook", () => {
  it("loads on open and publishes a deleted greeting as the default once the list is known", async () => {
    const { result, service, notify } = setUp({});
    await waitFor(() => expect(result.current.canPublish).toBe(true));
    await waitFor(() => expect(api.listVoicemailConfigs).toHaveBeenCalled());
    // The greetings reach the local table (and the hook) a moment after the list answers.
    await waitFor(async () => {
      await act(() => result.current.publish());
      expect(vi.mocked(service.publishCallFlow).mock.calls.at(-1)![1]).toMatchObject({ steps: [{ id: "vm", config: { node_type: "voicemail", voicemail_id: null } }] });
    });
    expect(notify.success).toHaveBeenCalledWith("Call flow published — 1 step live");
  });

  it("notices a higher synced version given by the number's row", async () => {
    const getCallFlow = vi.fn(async () => record(3, canvas));
    const { result, rerender } = setUp({ getCallFlow });
    await waitFor(() => expect(result.current.canPublish).toBe(true));
    getCallFlow.mockResolvedValue(record(4, canvas));
    rerender({ open: true, numberId: "pn_support", synced: 4 });
    await waitFor(() => expect(result.current.newerVersion).toMatchObject({ version: 4 }));
  });

  it("drops a load that lands after the editor is taken off the page", async () => {
    let answer!: (v: unknown) => void;
    const { tree, unmount, service } = setUp({ getCallFlow: vi.fn(() => new Promise<any>((resolve) => (answer = resolve))) });
    await waitFor(() => expect(service.getCallFlow).toHaveBeenCalled());
    unmount();
    answer(record(3, canvas));
    // Every step of the load after the answer is a microtask; one macrotask later they have all run.
    await new Promise<void>((resolve) => setTimeout(resolve, 0));
    expect(tree.getState().nodes.map((n) => n.id)).toEqual(["start"]);
  });
});
