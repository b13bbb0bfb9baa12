import { afterEach, describe, expect, it, vi } from "vitest";
import { pendingMessages } from "../../features/threads";
import { sendWithPendingCopy } from "./InboxThread";

afterEach(() => pendingMessages.reset());

describe("a teammate message being sent", () => {
  it("shows a pending copy while the send is in flight, which takes the message's id on success", async () => {
    let answer!: (outcome: { success: true; serverId: string }) => void;
    const send = vi.fn(() => new Promise<{ success: true; serverId: string }>((resolve) => (answer = resolve)));
    const sending = sendWithPendingCopy("conv_team", "usr_sam", "Lunch?", send);
    expect(send).toHaveBeenCalledWith("usr_sam", "Lunch?");
    expect(pendingMessages.get("conv_team")).toEqual([expect.objectContaining({ key: "pending-0", body: "Lunch?", serverId: null })]);
    answer({ success: true, serverId: "cm_1" });
    await sending;
    expect(pendingMessages.get("conv_team")).toEqual([expect.objectContaining({ key: "pending-0", serverId: "cm_1" })]);
  });

  it("takes the copy away when the send fails, and the next copy counts on", async () => {
    const failed = await sendWithPendingCopy("conv_team", "usr_sam", "First", async () => ({ success: false, error: "Failed to send message" }));
    expect(failed.success).toBe(false);
    expect(pendingMessages.get("conv_team")).toEqual([]);
    void sendWithPendingCopy("conv_team", "usr_sam", "Second", () => new Promise(() => {}));
    expect(pendingMessages.get("conv_team").map((p) => p.key)).toEqual(["pending-1"]);
  });
});
