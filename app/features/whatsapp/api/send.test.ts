import { beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "../../../lib/api";

const api = vi.hoisted(() => ({ sendWhatsappMessage: vi.fn(), uploadWhatsappMedia: vi.fn(), markWhatsappConversationRead: vi.fn() }));
vi.mock("../../../lib/api", async (original) => ({ ...(await original<object>()), ...api }));

const { sendWhatsapp, uploadMedia, SEND_FAILED } = await import("./send");

const apiError = (status: number, detail?: string) =>
  new ApiError({ method: "POST", url: "/x" }, { url: "/x", status, statusText: "", body: detail ? { errors: [{ detail }] } : {} }, "Request failed");

beforeEach(() => vi.clearAllMocks());

describe("sending", () => {
  it("posts the number with + and the reply target, and answers the server id", async () => {
    api.sendWhatsappMessage.mockResolvedValue({ success: true, data: { id: "wm_1" } });
    expect(await sendWhatsapp("wa_1", "447700900123", { kind: "text", body: "Hi" }, "wm_0")).toEqual({ ok: true, serverId: "wm_1" });
    expect(api.sendWhatsappMessage).toHaveBeenCalledWith("wa_1", { to: "+447700900123", kind: "text", body: "Hi", reply_to: "wm_0" });
  });

  it.each([
    ["the service's detail", apiError(400, "The 24-hour window is closed"), "The 24-hour window is closed"],
    ["the fallback", apiError(502), "Request failed"],
  ])("a refusal reads as %s", async (_name, error, text) => {
    api.sendWhatsappMessage.mockRejectedValue(error);
    expect(await sendWhatsapp("wa_1", "+1555", { kind: "text", body: "Hi" })).toEqual({ ok: false, error: text });
  });

  it("refuses a second send of the same kind while one runs", async () => {
    let finish!: (v: unknown) => void;
    api.sendWhatsappMessage.mockReturnValueOnce(new Promise((r) => (finish = r)));
    const first = sendWhatsapp("wa_1", "+1555", { kind: "text", body: "one" });
    expect(await sendWhatsapp("wa_1", "+1555", { kind: "text", body: "two" })).toEqual({ ok: false, error: SEND_FAILED });
    finish({ data: { id: "a" } });
    expect(await first).toEqual({ ok: true, serverId: "a" });
    expect(api.sendWhatsappMessage).toHaveBeenCalledTimes(1);
  });
});

describe("uploading", () => {
  it("sends the file as Base64 with its type and answers the file id and content type", async () => {
    api.uploadWhatsappMedia.mockResolvedValue({ data: { file_id: "f1", content_type: "image/png" } });
    const result = await uploadMedia("wa_1", new File([new Uint8Array([1, 2, 3])], "a.png", { type: "image/png" }));
    expect(result).toEqual({ ok: true, uploaded: { file_id: "f1", content_type: "image/png" } });
    expect(api.uploadWhatsappMedia).toHaveBeenCalledWith("wa_1", { filename: "a.png", content_type: "image/png", data: "AQID" });
  });

  it("says a refused file cannot be sent", async () => {
    api.uploadWhatsappMedia.mockRejectedValue(apiError(400, "bad"));
    expect(await uploadMedia("wa_1", new File(["x"], "a.bin"))).toEqual({ ok: false, error: "That file cannot be sent" });
  });

  it("does not read a picture over 16 MB at all", async () => {
    const big = new File([new Uint8Array(1)], "big.jpg", { type: "image/jpeg" });
    Object.defineProperty(big, "size", { value: 16 * 1024 * 1024 + 1 });
    const result = await uploadMedia("wa_1", big);
    expect(result).toMatchObject({ ok: false });
    expect(api.uploadWhatsappMedia).not.toHaveBeenCalled();
  });
});
