// A finished answer reads its thread afresh, even while a read begun during
// the answer is still under way.
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderHook, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import type { ReactNode } from "react";
import { askStore, resetAsk } from "../../../lib/ask";
import { askKeys, threadQuery } from "./askQueries";
import { useAskConnection } from "./useAskConnection";

const replies: Array<(text: string) => void> = [];
const api = vi.hoisted(() => ({ getAskThread: vi.fn() }));
vi.mock("../../../lib/api", async (original) => ({ ...(await original<object>()), ...api }));

const threadWith = (text: string) => ({ data: { messages: [{ seq: 1, role: "user", content: [{ type: "text", text: "Q" }] }, { seq: 2, role: "assistant", content: [{ type: "text", text }] }], changes: [] } });

afterEach(() => {
  resetAsk();
  replies.length = 0;
  api.getAskThread.mockReset();
});

describe("settling an answer", () => {
  it("does not take the thread from a read that began while it streamed", async () => {
    api.getAskThread.mockImplementation(() => new Promise((resolve) => replies.push((text) => resolve(threadWith(text)))));
    const client = new QueryClient();
    const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
    renderHook(() => useAskConnection(), { wrapper });
    // The thread screen opened mid-answer and asked for the thread.
    void client.fetchQuery(threadQuery("th_1")).catch(() => undefined);
    await waitFor(() => expect(replies).toHaveLength(1));
    askStore.setState({
      live: { id: 1, threadId: "th_1", question: "Q", afterSeq: null, answer: { steps: [], text: "All of it", cards: [], stopped: false }, status: "answered", failure: null, textBreak: false },
    });
    await waitFor(() => expect(replies).toHaveLength(2));
    // The early read answers late with the part it saw; the fresh one with all.
    replies[0]!("All");
    replies[1]!("All of it");
    await waitFor(() => expect(askStore.getState().live).toBeNull());
    const thread = client.getQueryData<{ messages: Array<{ content: Array<{ text: string }> }> }>(askKeys.thread("th_1"));
    expect(thread?.messages[1]?.content[0]?.text).toBe("All of it");
  });
});
