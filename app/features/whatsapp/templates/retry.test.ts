import { afterEach, describe, expect, it, vi } from "vitest";

const sendWhatsappTemplateMessage = vi.fn();
vi.mock("../../../lib/api", async (importOriginal) => ({ ...(await importOriginal<object>()), sendWhatsappTemplateMessage: (...args: unknown[]) => sendWhatsappTemplateMessage(...args) }));

const { retryTemplate, rememberFill } = await import("./retry");
const { managerUrl } = await import("./settings");

afterEach(() => sendWhatsappTemplateMessage.mockReset());

describe("sending a failed template again", () => {
  it("goes with the fill the message stores", async () => {
    sendWhatsappTemplateMessage.mockResolvedValue({ success: true, data: { id: "wm_2" } });
    await retryTemplate({
      senderId: "wa_1",
      to: "15550100411",
      template: JSON.stringify({ templateId: "tpl_1", name: "order", variables: ["Priya", "#5"], headerText: "Hi", headerFileId: null, buttonUrlSuffix: "5" }),
    });
    expect(sendWhatsappTemplateMessage).toHaveBeenCalledWith("wa_1", "tpl_1", { to: "+15550100411", variables: ["Priya", "#5"], header_text: "Hi", header_file_id: null, button_url_suffix: "5" });
  });

  it("falls back to the fill remembered when it was sent from this page", async () => {
    sendWhatsappTemplateMessage.mockResolvedValue({ success: true, data: { id: "wm_3" } });
    rememberFill("wm_1", "tpl_9", { variables: ["x"], headerText: null, headerFileId: "file_1", buttonUrlSuffix: null });
    await retryTemplate({ serverId: "wm_1", senderId: "wa_1", to: "+1555", template: { name: "promo" } });
    expect(sendWhatsappTemplateMessage).toHaveBeenCalledWith("wa_1", "tpl_9", { to: "+1555", variables: ["x"], header_text: null, header_file_id: "file_1", button_url_suffix: null });
  });

  it("fails with the service's words, or the fallback when it knows no template", async () => {
    sendWhatsappTemplateMessage.mockRejectedValue(new Error("WhatsApp could not send it"));
    await expect(retryTemplate({ senderId: "wa_1", to: "+1555", template: { templateId: "tpl_1", variables: [] } })).rejects.toThrow("WhatsApp could not send it");
    await expect(retryTemplate({ senderId: "wa_1", to: "+1555", template: null })).rejects.toThrow("Failed to send the template");
  });
});

describe("the WhatsApp Manager link", () => {
  it.each([
    ["https://manager.test/templates/", "waba_1", "https://manager.test/templates/?waba_id=waba_1"],
    ["https://manager.test/t?x=1", "a&b", "https://manager.test/t?x=1&waba_id=a%26b"],
    ["http://manager.test/", "waba_1", null],
    ["not a url", "waba_1", null],
  ])("%s for %s", (base, waba, href) => {
    expect(managerUrl(waba, base)).toBe(href);
  });
});
