// The settings dialog's place: a tab, the pages drilled into from it, and at most one open dialog.

export const SETTINGS_TAB_KEYS = [
  "account",
  "preferences",
  "team",
  "roles",
  "sessions",
  "compliance",
  "texting",
  "sender-ids",
  "byo-trunks",
  "numbers",
  "whatsapp",
  "call-queues",
  "groups",
  "desk-phones",
  "sounds",
  "snippets",
  "billing",
  "api",
  "webhooks",
  "developer",
] as const;

export type SettingsTab = (typeof SETTINGS_TAB_KEYS)[number];

export const NUMBER_SETTINGS = ["direct-ring", "receptionist", "business-hours", "auto-replies", "voicemail", "sticky-agent", "sounds"] as const;
export type NumberSetting = (typeof NUMBER_SETTINGS)[number];

export type SettingsPage =
  | { kind: "number"; id: string }
  | { kind: "number-setting"; numberId: string; setting: NumberSetting }
  | { kind: "sender"; id: string }
  | { kind: "trunk"; id: string }
  | { kind: "webhook"; id: string }
  | { kind: "role"; id: string }
  | { kind: "queue"; id: string | null }
  | { kind: "queue-live"; id: string };

export type SettingsDialogEntry =
  | { kind: "buy-number" }
  | { kind: "invite" }
  | { kind: "ring-targets"; numberId: string }
  | { kind: "users"; numberId: string }
  | { kind: "call-flow"; numberId: string }
  | { kind: "adjust-plan" };

export type SettingsIntent = "buy-number" | "invite-teammate";

export interface SettingsRoute {
  tab: SettingsTab;
  trail: SettingsPage[];
  dialog: SettingsDialogEntry | null;
}

export const initialSettingsRoute: SettingsRoute = { tab: "account", trail: [], dialog: null };

export function isSettingsTab(value: unknown): value is SettingsTab {
  return typeof value === "string" && (SETTINGS_TAB_KEYS as readonly string[]).includes(value);
}

export function pageKey(page: SettingsPage): string {
  if (page.kind === "number-setting") return `number-setting:${page.numberId}:${page.setting}`;
  return `${page.kind}:${page.id ?? "new"}`;
}

export function routeKey(route: Pick<SettingsRoute, "tab" | "trail">): string {
  return [route.tab, ...route.trail.map(pageKey)].join("/");
}

export function intentDialog(intent: SettingsIntent): SettingsDialogEntry {
  return intent === "buy-number" ? { kind: "buy-number" } : { kind: "invite" };
}

/** The navigate operations as pure steps over the route. */
export const routeSteps = {
  show: (_r: SettingsRoute, tab: SettingsTab, trail: SettingsPage[] = []): SettingsRoute => ({ tab, trail: [...trail], dialog: null }),
  open: (r: SettingsRoute, page: SettingsPage): SettingsRoute => ({ ...r, trail: [...r.trail, page] }),
  back: (r: SettingsRoute): SettingsRoute => ({ ...r, trail: r.trail.slice(0, -1) }),
  backTo: (r: SettingsRoute, n: number): SettingsRoute => ({ ...r, trail: r.trail.slice(0, Math.max(0, n)) }),
  openDialog: (r: SettingsRoute, dialog: SettingsDialogEntry): SettingsRoute => ({ ...r, dialog }),
  closeDialog: (r: SettingsRoute): SettingsRoute => ({ ...r, dialog: null }),
};

/**
 * The route after opening the dialog: with a tab, that tab and the given
 * trail; without one, the previous tab and trail. The intent sets the
 * dialog, else the dialog is cleared.
 */
export function routeOnOpen(previous: SettingsRoute, tab?: SettingsTab, intent?: SettingsIntent, trail?: SettingsPage[]): SettingsRoute {
  const base = tab ? { tab, trail: [...(trail ?? [])] } : { tab: previous.tab, trail: previous.trail };
  return { ...base, dialog: intent ? intentDialog(intent) : null };
}

/** "back" when the new place lies before the old one (an earlier tab, or the same tab with fewer pages), else "in". */
export function drillDirection(from: Pick<SettingsRoute, "tab" | "trail">, to: Pick<SettingsRoute, "tab" | "trail">): "back" | "in" {
  const a = SETTINGS_TAB_KEYS.indexOf(from.tab);
  const b = SETTINGS_TAB_KEYS.indexOf(to.tab);
  if (b !== a) return b < a ? "back" : "in";
  return to.trail.length < from.trail.length ? "back" : "in";
}

/**
 * The number in view: the number named by the open dialog, else the number
 * of the trail's last page when that is a number or a number setting, else
 * the last number found (it stays in force while none is in view).
 */
export function numberInView(route: SettingsRoute, lastFound: string | null): string | null {
  const dialog = route.dialog;
  if (dialog && "numberId" in dialog) return dialog.numberId;
  const last = route.trail[route.trail.length - 1];
  if (last?.kind === "number") return last.id;
  if (last?.kind === "number-setting") return last.numberId;
  return lastFound;
}
