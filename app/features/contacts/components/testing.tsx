// Shared set-up of the Contacts component tests: a query client, the side
// panel's content rendered beside the screen, and service replies.
import type { ReactNode } from "react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { beforeEach } from "vitest";
import { bumpDatabaseGeneration } from "../../../lib/db/access/generation";
import { useEmptyDatabase } from "../../../lib/db/testing";
import { useStore } from "zustand";
import { sidePanelStore } from "../../../lib/home";

/** An empty database per test, and the shared table reads started over from it. */
export function useEmptyContacts(): void {
  useEmptyDatabase();
  beforeEach(() => bumpDatabaseGeneration());
}

export function withQueries(children: ReactNode) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return <QueryClientProvider client={client}>{children}</QueryClientProvider>;
}

/** The side panel's content while open. */
export function PanelOutlet() {
  const open = useStore(sidePanelStore, (s) => s.open);
  const content = useStore(sidePanelStore, (s) => s.content);
  return open && content ? <aside data-testid="side-panel" aria-label={content.title}>{content.body}</aside> : null;
}

export const reply = <T,>(data: T) => Promise.resolve({ success: true, data });

export const serviceContact = (id: string, first: string, last: string, phone: string, extra: Record<string, unknown> = {}) => ({
  id,
  team_id: "t1",
  first_name: first,
  last_name: last,
  phone_e164: phone,
  created_by_user_id: "u1",
  ...extra,
});

/** jsdom lays nothing out; the virtual list measures its box through this. */
export function giveElementsASize(height = 800, width = 600): void {
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => height });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => width });
  Object.defineProperty(HTMLElement.prototype, "offsetHeight", { configurable: true, get: () => height });
  Object.defineProperty(HTMLElement.prototype, "offsetWidth", { configurable: true, get: () => width });
  HTMLElement.prototype.getBoundingClientRect = function () {
    return { x: 0, y: 0, top: 0, left: 0, bottom: height, right: width, width, height, toJSON: () => ({}) } as DOMRect;
  };
}
