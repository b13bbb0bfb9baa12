// What each API scope lets a key do, in the words the key form shows.

// Scopes arrive from the service and from a consent link anyone can write, so
// they are looked up in a Map: "__proto__" or "constructor" is just an unknown scope.
export const SCOPE_LABELS: ReadonlyMap<string, string> = new Map([
  ["messages:read", "Read message history"],
  ["messages:write", "Send messages from your numbers"],
  ["calls:read", "Read calls, recordings and transcripts"],
  ["contacts:read", "Read the shared address book"],
  ["contacts:write", "Create and update contacts"],
  ["conversations:read", "Read conversations and their status"],
  ["conversations:write", "Move conversations between Open and Done"],
  ["numbers:read", "Read the numbers this workspace holds"],
  ["numbers:write", "Change your numbers' business hours"],
  ["call_flows:read", "Read what happens when your numbers are called"],
  ["call_flows:write", "Change what happens when your numbers are called, and the queues, groups and sounds it uses"],
  ["users:read", "Read who is in this workspace"],
  ["users:write", "Invite, re-role and remove teammates; each invite is a paid seat"],
  ["receptionist:read", "Read how your AI receptionists are set up"],
  ["receptionist:write", "Change what your AI receptionists are told and say"],
  ["knowledge:read", "Read what your AI receptionists know"],
  ["knowledge:write", "Change what your AI receptionists know"],
  ["webhooks:read", "Read your webhooks and how their deliveries went"],
  ["webhooks:write", "Subscribe to events"],
]);

export const scopeLabel = (scope: string) => SCOPE_LABELS.get(scope) ?? "Access to this resource";

/** The consent page's line for a scope: its label, else the scope itself. */
export const consentScopeLabel = (scope: string) => SCOPE_LABELS.get(scope) ?? scope;

/** The scopes the form offers: the service's list, else every known one. */
export function offeredScopes(available: readonly string[] | null | undefined): string[] {
  return available && available.length > 0 ? [...available] : [...SCOPE_LABELS.keys()];
}

/** Ticked when the form opens, where offered. */
export const startingScopes = (offered: readonly string[]) => ["messages:read", "messages:write"].filter((s) => offered.includes(s));
