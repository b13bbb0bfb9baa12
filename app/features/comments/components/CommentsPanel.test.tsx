import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import * as api from "../../../lib/api";
import { ApiError } from "../../../lib/api";
import { syncCommentsFromAPI } from "../../../lib/db";
import { useEmptyDatabase } from "../../../lib/db/testing";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { currentToast } from "../../../ui/foundations/toastStore";
import { setAttentionSource, type AttentionSource } from "../../../lib/attention";
import { connectCommentsSeen } from "../commentsSeen";
import { CommentsPanel } from "./CommentsPanel";

vi.mock("../../../lib/api", async (original) => {
  const actual = await original<typeof import("../../../lib/api")>();
  return { ...actual, createComment: vi.fn() };
});
const createComment = vi.mocked(api.createComment);

useEmptyDatabase();

beforeEach(() => {
  vi.clearAllMocks();
  currentUserStore.getState().setUserId("usr_demo");
});

const bubbles = () => [...document.querySelectorAll("[data-comment]")];
const box = () => screen.getByRole("textbox", { name: "Comment" }) as HTMLTextAreaElement;

function send(text: string) {
  fireEvent.change(box(), { target: { value: text } });
  fireEvent.keyDown(box(), { key: "Enter" });
}

function renderPanel(phoneNumberId: string | null = "pn_demo") {
  return render(<CommentsPanel parentType="sms_message" parentId="sms_1" phoneNumberId={phoneNumberId} />);
}

describe("comment panel", () => {
  it("shows a posted comment once, pending first, through the answer and the synced row", async () => {
    let answer!: (value: unknown) => void;
    createComment.mockImplementation((() => new Promise((resolve) => (answer = resolve))) as never);
    renderPanel();
    await screen.findByText("No comments yet.");
    send("On it");
    await waitFor(() => expect(bubbles()).toHaveLength(1));
    const first = bubbles()[0]!;
    expect(first.getAttribute("data-pending")).toBe("true");
    expect(box().value).toBe("");
    expect(createComment).toHaveBeenCalledWith("pn_demo", { body: "On it", parent_id: "sms_1", parent_type: "sms_message" });

    await act(async () => answer({ success: true, data: { id: "cmt_1", user_id: "usr_demo", body: "On it", created_at: new Date().toISOString() } }));
    await waitFor(() => expect(bubbles()[0]!.getAttribute("data-pending")).toBeNull());
    // The same row arriving through history sync changes nothing.
    await act(async () => {
      await syncCommentsFromAPI([{ id: "cmt_1", phone_number_id: "pn_demo", parent_type: "sms_message", parent_id: "sms_1", user_id: "usr_demo", body: "On it", mentions: [] }]);
    });
    expect(bubbles()).toHaveLength(1);
    // Same element all along: no flicker.
    expect(bubbles()[0]).toBe(first);
  });

  it("gives a refused comment's text back with the service's detail", async () => {
    createComment.mockImplementation((() =>
      Promise.reject(new ApiError({ method: "POST", url: "/x" } as never, { url: "/x", status: 404, statusText: "", body: { errors: [{ detail: "That text is gone" }] } }, "Phone number or parent not found"))) as never);
    renderPanel();
    await screen.findByText("No comments yet.");
    send("Hello there");
    await waitFor(() => expect(box().value).toBe("Hello there"));
    expect(bubbles()).toHaveLength(0);
    expect(currentToast()?.message).toBe("That text is gone");
  });

  it("is unavailable without a number", async () => {
    renderPanel(null);
    expect(box()).toBeDisabled();
    expect(box()).toHaveAttribute("placeholder", "Comments unavailable");
  });

  it("marks its parent seen up to the newest confirmed comment through the connected marker, only while someone looks", async () => {
    const state = { looking: false };
    const listeners = new Set<() => void>();
    const source: AttentionSource = { visible: () => true, focused: () => state.looking, listen: (fn) => (listeners.add(fn), () => listeners.delete(fn)) };
    setAttentionSource(source);
    const marker = vi.fn();
    connectCommentsSeen(marker);
    try {
      await syncCommentsFromAPI([
        { id: "cmt_1", phone_number_id: "pn_demo", parent_type: "sms_message", parent_id: "sms_1", user_id: "usr_sam", body: "First", mentions: [], created_at: "2026-03-01T12:00:00.000Z" },
        { id: "cmt_2", phone_number_id: "pn_demo", parent_type: "sms_message", parent_id: "sms_1", user_id: "usr_sam", body: "Second", mentions: [], created_at: "2026-03-01T12:05:00.000Z" },
      ]);
      renderPanel();
      await screen.findByText("Second");
      expect(marker).not.toHaveBeenCalled();
      act(() => {
        state.looking = true;
        for (const fn of listeners) fn();
      });
      await waitFor(() => expect(marker).toHaveBeenCalledWith("sms_1", Date.parse("2026-03-01T12:05:00.000Z")));
    } finally {
      connectCommentsSeen(null);
      setAttentionSource(null);
    }
  });
});
