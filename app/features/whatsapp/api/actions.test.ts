import { beforeEach, describe, expect, it, vi } from "vitest";

const api = vi.hoisted(() => ({ sendWhatsappMessage: vi.fn() }));
vi.mock("../../../lib/api", async (original) => ({ ...(await original<object>()), ...api }));

const { whatsappActions, registerTemplateRetry } = await import("./actions");
const { retryStore, RETRIED_MESSAGES_KEY } = await import("../model/retryStore");
const { currentToast, dismissToast } = await import("../../../ui/foundations/toastStore");

const actions = whatsappActions({ conversationId: "conv_1", senderId: "wa_1", to: "+447700900123", contactName: "Priya" });
const failed = (serverId: string, messageType = "text") => ({ serverId, body: "Your order ships today", messageType, direction: "outgoing" as const, ourReaction: null, template: { templateId: "tpl_1" } });

beforeEach(() => {
  vi.clearAllMocks();
  retryStore.setState({ sending: [], replaced: [] });
  const shown = currentToast();
  if (shown) dismissToast(shown.id);
  registerTemplateRetry(null);
});

describe("retrying a failed message", () => {
  it.each([
    ["a text", "text"],
    ["a template", "template"],
  ])("%s goes once for a double click, shows it is on its way, and is replaced once it went", async (_name, messageType) => {
    let finish!: (value: unknown) => void;
    const went = new Promise((resolve) => (finish = resolve));
    api.sendWhatsappMessage.mockReturnValue(went);
    const templateRetry = vi.fn(async () => (await went, true));
    registerTemplateRetry(templateRetry);
    const message = failed("wm_failed", messageType);

    const first = actions.retry(message);
    const second = actions.retry(message);
    expect(actions.retrying(message)).toBe(true);
    finish({ success: true, data: { id: "wm_new" } });
    await Promise.all([first, second]);

    expect(messageType === "text" ? api.sendWhatsappMessage.mock.calls.length : templateRetry.mock.calls.length).toBe(1);
    expect(currentToast()).toBeNull();
    expect(actions.retrying(message)).toBe(false);
    expect(retryStore.getState().replaced).toEqual(["wm_failed"]);
    expect(JSON.parse(localStorage.getItem(RETRIED_MESSAGES_KEY)!)).toEqual({ state: { replaced: ["wm_failed"] }, version: 0 });
    // Replaced: Retry no longer sends.
    await actions.retry(message);
    expect(api.sendWhatsappMessage.mock.calls.length + templateRetry.mock.calls.length).toBe(1);
  });

  it("a refused retry says so and may be tried again", async () => {
    api.sendWhatsappMessage.mockRejectedValueOnce(new Error("WhatsApp could not send; safe to retry"));
    await actions.retry(failed("wm_2"));
    expect(currentToast()?.message).toBe("Could not send it again");
    expect(retryStore.getState()).toMatchObject({ sending: [], replaced: [] });
    api.sendWhatsappMessage.mockResolvedValueOnce({ success: true, data: { id: "wm_3" } });
    await actions.retry(failed("wm_2"));
    expect(api.sendWhatsappMessage).toHaveBeenCalledTimes(2);
    expect(retryStore.getState().replaced).toEqual(["wm_2"]);
  });
});
