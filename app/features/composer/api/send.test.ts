import { beforeEach, describe, expect, it, vi } from "vitest";

const api = vi.hoisted(() => ({
  uploadSmsMedia: vi.fn(),
  sendSmsMessage: vi.fn(),
  sendMessage: vi.fn(),
}));
vi.mock("../../../lib/api", async (original) => ({ ...(await original<typeof import("../../../lib/api")>()), ...api }));

import { ApiError } from "../../../lib/api";
import { sendMessage, sendSms } from "./send";

const picture = (name: string) => new File([new Uint8Array([1, 2, 3])], name, { type: "image/png" });
const apiError = (status: number, body: unknown, message = "Bad request") =>
  new ApiError({ method: "POST", url: "/x" }, { url: "/x", status, statusText: "", body }, message);

beforeEach(() => {
  api.uploadSmsMedia.mockReset();
  api.sendSmsMessage.mockReset();
  api.sendMessage.mockReset();
});

describe("sendSms", () => {
  it("uploads each file in order, then sends the text with their ids", async () => {
    api.uploadSmsMedia.mockResolvedValueOnce({ success: true, data: { team_file_id: "tf_1" } }).mockResolvedValueOnce({ success: true, data: { team_file_id: "tf_2" } });
    api.sendSmsMessage.mockResolvedValue({ success: true, data: { id: "sms_9" } });
    const result = await sendSms("pn_1", "+15550100201", "Hello", [picture("a.png"), picture("b.png")]);
    expect(result).toEqual({ success: true, serverId: "sms_9" });
    expect(api.uploadSmsMedia.mock.calls).toEqual([
      ["pn_1", { filename: "a.png", content_type: "image/png", data: "AQID" }],
      ["pn_1", { filename: "b.png", content_type: "image/png", data: "AQID" }],
    ]);
    expect(api.sendSmsMessage).toHaveBeenCalledWith("pn_1", { to: "+15550100201", body: "Hello", media_ids: ["tf_1", "tf_2"] });
  });

  it.each([
    ["an answer without a file id", () => api.uploadSmsMedia.mockResolvedValue({ success: true, data: {} }), "Media upload failed"],
    ["a refused upload", () => api.uploadSmsMedia.mockRejectedValue(apiError(400, { errors: [{ detail: "Unsupported picture" }] })), "Unsupported picture"],
    [
      "a gateway's refusal",
      () =>
        api.uploadSmsMedia.mockRejectedValue(
          new ApiError({ method: "POST", url: "/x" }, { url: "/x", status: 413, statusText: "Payload Too Large", body: "<html>413</html>" }, 'Generic Error: status: 413; status text: Payload Too Large; body: "<html>413</html>"', true),
        ),
      "Media upload failed",
    ],
    ["a network failure", () => api.uploadSmsMedia.mockRejectedValue(new TypeError("Failed to fetch")), "Media upload failed"],
  ])("stops before any text goes out after %s", async (_name, arrange, error) => {
    arrange();
    const result = await sendSms("pn_1", "+1555", "Hi", [picture("a.png"), picture("b.png")]);
    expect(result).toEqual({ success: false, error });
    expect(api.uploadSmsMedia).toHaveBeenCalledTimes(1);
    expect(api.sendSmsMessage).not.toHaveBeenCalled();
  });

  it.each([
    ["the service's detail", () => api.sendSmsMessage.mockRejectedValue(apiError(502, { errors: [{ detail: "Carrier unreachable" }] })), "Carrier unreachable"],
    ["the status text", () => api.sendSmsMessage.mockRejectedValue(apiError(502, null, "SMS could not be sent; safe to retry")), "SMS could not be sent; safe to retry"],
    ["an answer without data", () => api.sendSmsMessage.mockResolvedValue({ success: false }), "Failed to send message"],
  ])("a failed send reports %s", async (_name, arrange, error) => {
    arrange();
    expect(await sendSms("pn_1", "+1555", "Hi")).toEqual({ success: false, error });
  });

  it("fails a second send while one is in flight, and takes the next after", async () => {
    let answer!: (value: unknown) => void;
    api.sendSmsMessage.mockReturnValueOnce(new Promise((resolve) => (answer = resolve)));
    const first = sendSms("pn_1", "+1555", "one");
    expect(await sendSms("pn_1", "+1555", "two")).toEqual({ success: false, error: "Failed to send message" });
    answer({ success: true, data: { id: "sms_1" } });
    expect(await first).toEqual({ success: true, serverId: "sms_1" });
    api.sendSmsMessage.mockResolvedValue({ success: true, data: { id: "sms_2" } });
    expect(await sendSms("pn_1", "+1555", "three")).toEqual({ success: true, serverId: "sms_2" });
    expect(api.sendSmsMessage).toHaveBeenCalledTimes(2);
  });
});

describe("sendMessage", () => {
  it("answers the message and conversation ids", async () => {
    api.sendMessage.mockResolvedValue({ success: true, data: { id: "cm_1", conversation_id: "conv_1" } });
    expect(await sendMessage("usr_sam", "Hi")).toEqual({ success: true, serverId: "cm_1", conversationId: "conv_1" });
    expect(api.sendMessage).toHaveBeenCalledWith({ to_user_id: "usr_sam", body: "Hi" });
  });

  it("fails with its own text", async () => {
    api.sendMessage.mockRejectedValue(apiError(404, { errors: [{ detail: "Recipient not on your team" }] }));
    expect(await sendMessage("usr_x", "Hi")).toEqual({ success: false, error: "Failed to send message" });
  });
});
