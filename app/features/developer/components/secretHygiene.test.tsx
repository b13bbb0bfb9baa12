// A created key's token and a webhook's secret live only in the screen that
// shows them: once it is closed or left, no query, mutation, stored row,
// storage entry or log record holds them.
import { QueryClientProvider } from "@tanstack/react-query";
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { database } from "../../../lib/db";
import { useEmptyDatabase } from "../../../lib/db/testing";

const TOKEN = "qm_live_SECRET-token-3f9a";
const SECRET = "whsec_SECRET-signing-9b1e";
const ROTATED = "whsec_ROTATED-signing-77aa";
const api = vi.hoisted(() => ({
  listApiKeys: vi.fn(),
  createApiKey: vi.fn(),
  revokeApiKey: vi.fn(),
  deleteApiKey: vi.fn(),
  listTeamWebhookDeliveries: vi.fn(),
  revealTeamWebhookSecret: vi.fn(),
  rotateTeamWebhookSecret: vi.fn(),
}));
vi.mock("../../../lib/api", async (original) => ({ ...(await original<object>()), ...api }));

import { queryClient } from "../../../lib/api";
import { SettingsPlaceContext, type SettingsPlace } from "../../../lib/settings";
import { syncWebhooksFromSync } from "../../../lib/db";
import { ApiKeysTab } from "./ApiKeysTab";
import { WebhookPage } from "./WebhookPage";

useEmptyDatabase();

const logged: string[] = [];
beforeEach(() => {
  logged.length = 0;
  for (const method of ["log", "debug", "info", "warn", "error"] as const) {
    vi.spyOn(console, method).mockImplementation((...args: unknown[]) => void logged.push(args.map((a) => (typeof a === "string" ? a : JSON.stringify(a))).join(" ")));
  }
  const keys = [{ id: "key_live", name: "Zapier", masked: "qm_live_••••3f9a", scopes: ["messages:read"], last_used_at: null, revoked_at: null }];
  api.listApiKeys.mockResolvedValue({ success: true, data: { api_keys: keys, available_scopes: ["messages:read", "messages:write"], max_keys: 5 } });
  api.createApiKey.mockResolvedValue({ success: true, data: { ...keys[0], id: "key_new", name: "CI", token: TOKEN } });
  api.listTeamWebhookDeliveries.mockResolvedValue({ success: true, data: { deliveries: [], next_cursor: null } });
  api.revealTeamWebhookSecret.mockResolvedValue({ success: true, data: { secret: SECRET } });
  api.rotateTeamWebhookSecret.mockResolvedValue({ success: true, data: { secret: ROTATED } });
});
afterEach(() => {
  vi.restoreAllMocks();
  queryClient.clear();
});

/** Everything the page keeps beside the screen: caches, stored rows, storage and logs. */
async function everywhereElse(): Promise<string> {
  const queries = queryClient.getQueryCache().getAll().map((q) => ({ key: q.queryKey, data: q.state.data }));
  const mutations = queryClient.getMutationCache().getAll().map((m) => ({ vars: m.state.variables, data: m.state.data }));
  const rows: unknown[] = [];
  for (const table of Object.keys(database.schema.tables)) rows.push(...(await database.get(table).query().fetch()).map((r) => r._raw));
  return JSON.stringify({ queries, mutations, rows, local: { ...localStorage }, session: { ...sessionStorage }, history: window.history.state, logged });
}

describe("a created key's token", () => {
  it("shows once, and after Done nothing holds it", async () => {
    render(
      <QueryClientProvider client={queryClient}>
        <ApiKeysTab />
      </QueryClientProvider>,
    );
    fireEvent.click(await screen.findByRole("button", { name: "Create key" }));
    const create = screen.getByRole("dialog", { name: "Create an API key" });
    fireEvent.change(within(create).getByLabelText("Name"), { target: { value: "  CI " } });
    fireEvent.click(within(create).getByRole("button", { name: "Create key" }));
    const copy = await screen.findByRole("dialog", { name: "Copy your key" });
    expect(within(copy).getByText(TOKEN)).toBeTruthy();
    expect(api.createApiKey).toHaveBeenCalledWith({ name: "CI", scopes: ["messages:read", "messages:write"] });
    // While shown it is in the dialog alone.
    expect(await everywhereElse()).not.toContain(TOKEN);
    fireEvent.click(within(copy).getByRole("button", { name: "Done" }));
    await waitFor(() => expect(screen.queryByText(TOKEN)).toBeNull());
    await waitFor(() => expect(api.listApiKeys).toHaveBeenCalledTimes(2));
    expect(await everywhereElse()).not.toContain(TOKEN);
    expect(document.body.innerHTML).not.toContain(TOKEN);
  });
});

describe("a webhook's signing secret", () => {
  it("is read and rotated into the page only, and leaving the page drops it", async () => {
    await syncWebhooksFromSync([{ id: "wh_1", team_id: "t1", name: "CRM", url: "https://crm.example.com/h", events: ["call.missed"], number_ids: null, health: "delivering", created_at: "2026-01-01T00:00:00Z" }]);
    const place: SettingsPlace = {
      route: { tab: "webhooks", trail: [{ kind: "webhook", id: "wh_1" }], dialog: null },
      navigate: { show: vi.fn(), open: vi.fn(), back: vi.fn(), backTo: vi.fn(), openDialog: vi.fn(), closeDialog: vi.fn() },
    };
    vi.spyOn(window, "confirm").mockReturnValue(true);
    const view = render(
      <QueryClientProvider client={queryClient}>
        <SettingsPlaceContext.Provider value={place}>
          <WebhookPage webhookId="wh_1" />
        </SettingsPlaceContext.Provider>
      </QueryClientProvider>,
    );
    fireEvent.click(await screen.findByRole("button", { name: "Reveal" }));
    await screen.findByText(SECRET);
    fireEvent.click(screen.getByRole("button", { name: "Rotate secret" }));
    await screen.findByText(ROTATED);
    expect(await everywhereElse()).not.toMatch(/SECRET-signing|ROTATED-signing/);
    view.unmount();
    expect(await everywhereElse()).not.toMatch(/SECRET-signing|ROTATED-signing/);
    expect(document.body.innerHTML).not.toMatch(/SECRET-signing|ROTATED-signing/);
  });
});
