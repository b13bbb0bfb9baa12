import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { syncCallLogsFromAPI, syncSmsMessagesFromAPI, type CallLog } from "../../../lib/db";
import { useEmptyDatabase } from "../../../lib/db/testing";
import { DEFAULT_FILTER } from "./useAnalyticsFilter";
import { readCallReport, readMessageReport } from "./useReports";

useEmptyDatabase();

const NOW = new Date(2026, 11, 16, 12, 0);
const at = (day: number, hour: number) => new Date(2026, 11, day, hour).getTime();
const iso = (t: number) => new Date(t).toISOString();

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(NOW);
});
afterEach(() => vi.useRealTimers());

describe("reading the reports from the local database", () => {
  it("reads calls of the filter and every stored call back, so a direction rule keeps a rung-back caller out", async () => {
    const calls: CallLog[] = [
      { id: "miss", time: "", direction: "incoming", createdAt: at(15, 10), phoneNumberId: "n1", phoneE164: "+15550009999", formattedNumber: "", duration: 0, missed: true },
      { id: "back", time: "", direction: "outgoing", createdAt: at(15, 11), phoneNumberId: "n1", phoneE164: "+15550009999", formattedNumber: "", duration: 50, callUser: { id: "u1" } as never },
      { id: "never", time: "", direction: "incoming", createdAt: at(15, 12), phoneNumberId: "n1", phoneE164: "+15550008888", formattedNumber: "", duration: 0, missed: true },
    ];
    await syncCallLogsFromAPI(calls);
    const incoming = { ...DEFAULT_FILTER, rules: [...DEFAULT_FILTER.rules, { id: "d", property: "direction", operator: "is", value: "incoming" }] };
    const report = await readCallReport(incoming);
    expect(report.metrics.total).toBe(2);
    expect([...report.breakdowns.missedCallers.keys()]).toEqual(["+15550008888"]);
    expect((await readCallReport(DEFAULT_FILTER)).breakdowns.handlers.get("u1")).toMatchObject({ placed: 1, talkSeconds: 50 });
  });

  it("reads the texts of the range by direction and sender, with what each teammate sent", async () => {
    const text = (id: string, t: number, direction: string, sender: string, user: string | null) => ({ id, phone_number_id: "n1", direction, sender, user_id: user, from_e164: "+1", to_e164: "+2", body: "x", status: "sent", created_at: iso(t), updated_at: iso(t) });
    await syncSmsMessagesFromAPI([text("a", at(16, 9), "inbound", "contact", null), text("b", at(16, 10), "outbound", "user", "u1"), text("c", at(15, 10), "outbound", "ai", null), text("old", at(1, 1) - 40 * 86_400_000, "outbound", "user", "u1")]);
    const report = await readMessageReport(DEFAULT_FILTER);
    expect(report.total).toBe(3);
    expect(Object.fromEntries(report.sentBy)).toEqual({ u1: 1 });
    expect(report.days.at(-1)).toEqual({ inbound: 1, contact: 1, outbound: 1, user: 1 });
  });
});

describe("reading a long period", () => {
  // The database answers on the main thread: a report read in one go holds
  // the page for the whole read and tally of a year of calls.
  it("reads and tallies in tasks of their own: the page's own work runs before the report is done", async () => {
    const calls: CallLog[] = Array.from({ length: 12_000 }, (_, i) => ({ id: `c${i}`, time: "", direction: i % 3 === 0 ? "outgoing" : "incoming", createdAt: at(16, 0) - i * 60_000, phoneNumberId: "n1", phoneE164: `+1555000${String(i % 50).padStart(4, "0")}`, formattedNumber: "", duration: i % 4 === 0 ? 0 : 90, missed: i % 4 === 0 }));
    await syncCallLogsFromAPI(calls);
    const turns: string[] = [];
    const read = readCallReport(DEFAULT_FILTER).then((report) => {
      turns.push("report");
      return report;
    });
    // Work the page queued after the read began, one task at a time.
    const queue = (n: number) => setTimeout(() => (turns.push(`task ${n}`), n < 4 && queue(n + 1)), 0);
    queue(1);
    const report = await read;
    expect(turns.indexOf("report")).toBeGreaterThanOrEqual(3);
    expect(report.metrics.total).toBe(calls.length);
  });
});

describe("reports taken while history sync catches up", () => {
  it("are read again once it is live", async () => {
    const { renderHook, waitFor } = await import("@testing-library/react");
    const { QueryClient, QueryClientProvider } = await import("@tanstack/react-query");
    const { createElement } = await import("react");
    const { syncStatus } = await import("../../../lib/sync/syncStatus");
    const { useReports } = await import("./useReports");
    vi.useRealTimers();
    syncStatus.set({ phase: "catchingUp" });
    const client = new QueryClient();
    const { result } = renderHook(() => useReports(DEFAULT_FILTER), { wrapper: ({ children }) => createElement(QueryClientProvider, { client }, children) });
    await waitFor(() => expect(result.current.calls?.metrics.total).toBe(0));
    await syncCallLogsFromAPI([{ id: "late", time: "", direction: "incoming", createdAt: Date.now() - 60_000, phoneNumberId: "n1", phoneE164: "+15550007777", formattedNumber: "", duration: 30 }]);
    syncStatus.set({ phase: "live" });
    await waitFor(() => expect(result.current.calls?.metrics.total).toBe(1));
    syncStatus.set({ phase: "stopped" });
  });
});
