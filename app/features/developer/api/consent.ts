// The consent page's two requests: they are not service operations of the
// client, so they use the page's own fetch to the service's address.
import { API_BASE_URL, APP_VERSION, tokenStore } from "../../../lib/api";

export interface ConsentQuery {
  client_id: string;
  redirect_uri: string;
  scope: string;
  state: string;
  code_challenge: string;
  code_challenge_method: string;
  resource: string;
}

export interface ConsentDetails {
  client_name: string;
  client_host: string;
  redirect_host: string;
  scopes: string[];
}

/** The query's values, empty when absent; the challenge method "S256" unless given. */
export function consentQuery(search: URLSearchParams): ConsentQuery {
  const get = (k: string) => search.get(k) ?? "";
  return {
    client_id: get("client_id"),
    redirect_uri: get("redirect_uri"),
    scope: get("scope"),
    state: get("state"),
    code_challenge: get("code_challenge"),
    code_challenge_method: search.get("code_challenge_method") ?? "S256",
    resource: get("resource"),
  };
}

async function consentFetch<T>(path: string, init: RequestInit = {}, fetcher: typeof fetch = fetch): Promise<T> {
  const response = await fetcher(API_BASE_URL + path, {
    ...init,
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${tokenStore.get() ?? ""}`, "X-App-Version": APP_VERSION },
  });
  let body: unknown = null;
  try {
    body = await response.json();
  } catch {
    body = null;
  }
  if (!response.ok) {
    const b = (body ?? {}) as { error?: { message?: unknown }; message?: unknown };
    const message = typeof b.error?.message === "string" && b.error.message ? b.error.message : typeof b.message === "string" && b.message ? b.message : "The request failed.";
    throw new Error(message);
  }
  return body as T;
}

export function fetchConsentDetails(q: ConsentQuery, fetcher?: typeof fetch): Promise<ConsentDetails> {
  const params = new URLSearchParams({ client_id: q.client_id, redirect_uri: q.redirect_uri, scope: q.scope });
  return consentFetch<ConsentDetails>(`/oauth/consent-details?${params}`, {}, fetcher);
}

export function approveConsent(q: ConsentQuery, approved: boolean, fetcher?: typeof fetch): Promise<{ redirect_to?: unknown }> {
  return consentFetch(`/oauth/approve`, { method: "POST", body: JSON.stringify({ ...q, approved }) }, fetcher);
}
