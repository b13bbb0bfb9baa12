// Webhook writes go through the service; each answered webhook is stored in
// the local table at once and the webhook reads are refreshed. A signing
// secret is answered to the caller only, never cached or stored.
import { infiniteQueryOptions, queryOptions } from "@tanstack/react-query";
import {
  apiErrorMessage,
  createTeamWebhook,
  deleteTeamWebhook,
  getTeamWebhookDelivery,
  listTeamWebhookDeliveries,
  listTeamWebhooks,
  queryClient,
  retryTeamWebhookDelivery,
  revealTeamWebhookSecret,
  rotateTeamWebhookSecret,
  testTeamWebhook,
  updateTeamWebhook,
  type ApiEnvelope,
} from "../../../lib/api";
import { deleteWebhooksBatch, syncWebhooksFromSync } from "../../../lib/db";
import { error as toastError, success as toastSuccess } from "../../../ui/foundations/toastStore";
import type { Delivery } from "../model/webhookLines";

type ServiceWebhook = { id: string } & Record<string, unknown>;

export const webhookKeys = {
  all: ["webhooks"] as const,
  events: ["webhooks", "available-events"] as const,
  deliveries: (id: string) => ["webhooks", id, "deliveries"] as const,
  delivery: (id: string, deliveryId: string) => ["webhooks", id, "deliveries", deliveryId] as const,
};

/** The events the form offers: read once, never refetched, not retried. */
export const availableEventsQuery = queryOptions({
  queryKey: webhookKeys.events,
  queryFn: async () => {
    const answer = await listTeamWebhooks<{ available_events?: string[] }>();
    return answer.data?.available_events ?? [];
  },
  staleTime: Infinity,
  gcTime: Infinity,
  retry: false,
  refetchOnWindowFocus: false,
  refetchOnReconnect: false,
});

export const DELIVERY_PAGE = 50;
export const DELIVERIES_REFETCH_MS = 60_000;

export const deliveriesQuery = (id: string) =>
  infiniteQueryOptions({
    queryKey: webhookKeys.deliveries(id),
    queryFn: async ({ pageParam }) => {
      const answer = await listTeamWebhookDeliveries<{ deliveries?: Delivery[]; next_cursor?: string | null }>(id, DELIVERY_PAGE, pageParam ?? undefined);
      return { deliveries: answer.data?.deliveries ?? [], nextCursor: answer.data?.next_cursor ?? null };
    },
    initialPageParam: null as string | null,
    getNextPageParam: (last) => last.nextCursor,
    refetchInterval: DELIVERIES_REFETCH_MS,
  });

export const deliveryQuery = (id: string, deliveryId: string) =>
  queryOptions({
    queryKey: webhookKeys.delivery(id, deliveryId),
    queryFn: async () => (await getTeamWebhookDelivery<Delivery>(id, deliveryId)).data ?? null,
  });

const refreshReads = () => queryClient.invalidateQueries({ queryKey: webhookKeys.all, predicate: (q) => q.queryKey[1] !== "available-events" });

async function run<T>(call: () => PromiseLike<ApiEnvelope<T>>, failure: string, done?: string): Promise<{ ok: true; data: T | undefined } | { ok: false }> {
  try {
    const answer = await call();
    if (!answer.success) throw new Error("");
    if (done) toastSuccess(done);
    return { ok: true, data: answer.data };
  } catch (e) {
    toastError(apiErrorMessage(e) || failure);
    return { ok: false };
  }
}

async function stored(result: { ok: true; data: ServiceWebhook | undefined } | { ok: false }): Promise<ServiceWebhook | null> {
  if (!result.ok) return null;
  if (result.data?.id) await syncWebhooksFromSync([result.data]);
  void refreshReads();
  return result.data ?? null;
}

export interface WebhookDraft {
  name: string;
  url: string;
  events: string[];
  numberIds: string[] | null;
}

const body = (d: WebhookDraft) => ({ name: d.name.trim() === "" ? null : d.name.trim(), url: d.url.trim(), events: d.events, number_ids: d.numberIds });

export const addWebhook = async (d: WebhookDraft) => stored(await run(() => createTeamWebhook<ServiceWebhook>(body(d)), "Could not add the webhook.", "Webhook added — a test is on its way"));
export const saveWebhook = async (id: string, change: Partial<ReturnType<typeof body>> & { enabled?: boolean }) =>
  stored(await run(() => updateTeamWebhook<ServiceWebhook>(id, change), "Could not save the webhook."));
export const editWebhook = (id: string, d: WebhookDraft) => saveWebhook(id, body(d));
export const switchWebhook = (id: string, enabled: boolean) => saveWebhook(id, { enabled });

export async function removeWebhook(id: string): Promise<boolean> {
  const result = await run(() => deleteTeamWebhook(id), "Could not remove the webhook.", "Webhook removed");
  if (!result.ok) return false;
  await deleteWebhooksBatch([id]);
  void refreshReads();
  return true;
}

export async function sendTest(id: string): Promise<void> {
  if ((await run(() => testTeamWebhook(id), "Could not send a test.", "Test sent — watch the log")).ok) void refreshReads();
}

export async function sendAgain(id: string, deliveryId: string): Promise<void> {
  if ((await run(() => retryTeamWebhookDelivery(id, deliveryId), "Could not send it again.", "Sending it again")).ok) void refreshReads();
}

/** The signing secret, for the page that asked; null after an error toast. */
export async function readSecret(id: string, rotate: boolean): Promise<string | null> {
  const result = rotate
    ? await run(() => rotateTeamWebhookSecret<{ secret?: string }>(id), "Could not rotate the secret.", "New secret made — the old one has stopped working")
    : await run(() => revealTeamWebhookSecret<{ secret?: string }>(id), "Could not read the secret.");
  if (!result.ok) return null;
  const secret = result.data?.secret;
  if (typeof secret !== "string" || secret === "") {
    toastError(rotate ? "Could not rotate the secret." : "Could not read the secret.");
    return null;
  }
  return secret;
}

export const turnOffQuestion = (name: string) => `Turn off "${name}"? Nothing that happens while it is off is kept.`;
export const deleteQuestion = (name: string) => `Delete "${name}"? Anything waiting to be sent to it goes with it.`;
