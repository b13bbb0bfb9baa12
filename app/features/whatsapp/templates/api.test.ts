import { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const listWhatsappTemplates = vi.fn();
const syncWhatsappTemplatesFromAPI = vi.fn();
vi.mock("../../../lib/api", async (importOriginal) => ({ ...(await importOriginal<object>()), listWhatsappTemplates: (...a: unknown[]) => listWhatsappTemplates(...a) }));
vi.mock("../../../lib/db", () => ({ syncWhatsappTemplatesFromAPI: (...a: unknown[]) => syncWhatsappTemplatesFromAPI(...a) }));

const { templatesQuery } = await import("./api");

beforeEach(() => vi.useFakeTimers({ now: new Date(2026, 5, 10, 12, 0) }));
afterEach(() => {
  vi.useRealTimers();
  listWhatsappTemplates.mockReset();
  syncWhatsappTemplatesFromAPI.mockReset();
});

describe("the sender's template list", () => {
  it("is asked again only after five minutes, and stored in the local table", async () => {
    listWhatsappTemplates.mockResolvedValue({ success: true, data: [{ id: "tpl_1", name: "a" }, { nope: true }] });
    const client = new QueryClient();
    await client.fetchQuery(templatesQuery("wa_1"));
    expect(syncWhatsappTemplatesFromAPI).toHaveBeenCalledWith([{ sender_id: "wa_1", id: "tpl_1", name: "a" }]);
    vi.advanceTimersByTime(4 * 60_000 + 59_000);
    await client.fetchQuery(templatesQuery("wa_1"));
    expect(listWhatsappTemplates).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(2_000);
    await client.fetchQuery(templatesQuery("wa_1"));
    expect(listWhatsappTemplates).toHaveBeenCalledTimes(2);
  });

  it("a failed answer is not retried and stores nothing", async () => {
    listWhatsappTemplates.mockRejectedValue(new Error("Meta didn't answer"));
    const client = new QueryClient();
    await expect(client.fetchQuery(templatesQuery("wa_1"))).rejects.toThrow("Meta didn't answer");
    expect(listWhatsappTemplates).toHaveBeenCalledTimes(1);
    expect(syncWhatsappTemplatesFromAPI).not.toHaveBeenCalled();
  });
});
