// The overview and card hooks against the stand-in service in this process.
import type { ReactNode } from "react";
import { act, renderHook, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { configureApiClient, setApiToken } from "../api/config";
import { loginWithPassword } from "../api/operations";
import { currentToast } from "../toasts/toastStore";
import { startFakeService, type FakeService } from "../../../tests/fake-service/server.mjs";
import { providerNavigation } from "./providerAddress";
import { useBillingOverview } from "./useBillingOverview";
import { useUpdateCard } from "./useUpdateCard";

let service: FakeService;
let client: QueryClient;
const navigation = { inShell: providerNavigation.inShell, assign: providerNavigation.assign };

const control = (path: string, body?: unknown) =>
  fetch(`${service.url}/__control/${path}`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body ?? {}) }).then((r) => r.json());
const requests = async (operation: string) =>
  ((await (await fetch(`${service.url}/__control/requests`)).json()).requests as Array<{ operation: string }>).filter((r) => r.operation === operation);
const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;

beforeEach(async () => {
  service = await startFakeService({ port: 0 });
  configureApiClient({ baseUrl: service.url, appVersion: "0.3.62" });
  setApiToken((await loginWithPassword<{ token: string }>({ email: "demo@quillmere.test", password: "demo-password" })).data!.token);
  client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  providerNavigation.assign = vi.fn();
  providerNavigation.inShell = false;
});

afterEach(async () => {
  Object.assign(providerNavigation, navigation);
  client.clear();
  setApiToken(undefined);
  await service.close();
});

describe("useBillingOverview", () => {
  it("reads the live plan, the card and the invoices", async () => {
    const { result } = renderHook(() => useBillingOverview(), { wrapper });
    expect(result.current.isLoading).toBe(true);
    await waitFor(() => expect(result.current.isLoading).toBe(false));
    expect(result.current.plan).toMatchObject({ name: "Pro", interval: "Monthly", cost: "$59 / month · 3 users" });
    expect(result.current.paymentMethod).toEqual({ label: "Visa **** 4242" });
    expect(result.current.invoices.map((i) => [i.id, i.pdfUrl !== null])).toEqual([["in_0003", true], ["in_0002", true], ["in_0001", false]]);
    expect(result.current.subscription).toMatchObject({ planId: "plan_pro", interval: "month", isLive: true });
  });

  it.each([
    ["no plan and no card", { plan: "none", card: false }, { plan: null, paymentMethod: null, isLive: false }],
    ["a plan that ends", { plan: "ending" }, { isLive: true, cancelAtPeriodEnd: true }],
  ])("%s", async (_name, setting, expected) => {
    await control("billing", setting);
    const { result } = renderHook(() => useBillingOverview(), { wrapper });
    await waitFor(() => expect(result.current.isLoading).toBe(false));
    const { plan, paymentMethod, isLive, cancelAtPeriodEnd } = { ...result.current, ...result.current.subscription };
    expect({ plan, paymentMethod, isLive, cancelAtPeriodEnd }).toMatchObject(expected);
  });
});

describe("useUpdateCard", () => {
  const render = () => renderHook(() => ({ card: useUpdateCard(), overview: useBillingOverview() }), { wrapper });

  it("reads the overview again and sends the window to the card page", async () => {
    const { result } = render();
    await waitFor(() => expect(result.current.overview.isLoading).toBe(false));
    act(() => {
      result.current.card.updateCard();
      result.current.card.updateCard();
    });
    await waitFor(() => expect(result.current.card.isPending).toBe(true));
    await waitFor(() => expect(providerNavigation.assign).toHaveBeenCalledTimes(1));
    expect(vi.mocked(providerNavigation.assign).mock.calls[0]![0]).toMatch(new RegExp(`^${service.url}/__billing/pay\\?session=cs_`));
    expect(await requests("overview")).toHaveLength(2);
    // The window is leaving: a second press starts nothing.
    expect(result.current.card.isPending).toBe(true);
    act(() => result.current.card.updateCard());
    expect(await requests("paymentMethod")).toHaveLength(1);
  });

  it("in the shell the view stays: the busy state ends and the pages say where to finish", async () => {
    providerNavigation.inShell = true;
    const { result } = render();
    act(() => result.current.card.updateCard());
    await waitFor(() => expect(providerNavigation.assign).toHaveBeenCalledTimes(1));
    await waitFor(() => expect(result.current.card.isPending).toBe(false));
    expect(currentToast()).toMatchObject({ tone: "success", message: "Finish paying in your browser." });
  });

  it.each([
    ["without a subscription (404)", async () => control("billing", { plan: "none" })],
    ["with a script address", async () => control("fail", { operation: "paymentMethod", status: 200, body: { success: true, data: { url: "javascript:alert(1)" } } })],
    ["with plain http across the network", async () => control("fail", { operation: "paymentMethod", status: 200, body: { success: true, data: { url: "http://pay.example.com/card" } } })],
    ["without an address", async () => control("fail", { operation: "paymentMethod", status: 200, body: { success: true, data: {} } })],
  ])("%s: the failure toast, the window stays", async (_name, arrange) => {
    await arrange();
    const { result } = render();
    act(() => result.current.card.updateCard());
    await waitFor(() => expect(currentToast()).toMatchObject({ tone: "error", message: "Could not open card settings. Please try again." }));
    expect(providerNavigation.assign).not.toHaveBeenCalled();
    await waitFor(() => expect(result.current.card.isPending).toBe(false));
  });
});
