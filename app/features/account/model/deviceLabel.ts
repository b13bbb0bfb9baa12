// How a signed-in place reads: by its client type, or for the web by the
// browser and system its agent names.
export const CLIENT_TYPES = ["ios", "android", "web", "macos", "windows", "script"] as const;
export type ClientType = (typeof CLIENT_TYPES)[number];

const BY_TYPE: Partial<Record<string, string>> = {
  ios: "iPhone or iPad",
  android: "Android phone",
  macos: "Mac app",
  windows: "Windows app",
  script: "API script",
};

// The first test that matches names the browser (Edge and Opera carry "Chrome/" too).
const BROWSERS: ReadonlyArray<[(ua: string) => boolean, string]> = [
  [(ua) => ua.includes("Edg/"), "Edge"],
  [(ua) => ua.includes("OPR/") || ua.includes("Opera"), "Opera"],
  [(ua) => ua.includes("CriOS/"), "Chrome"],
  [(ua) => ua.includes("FxiOS/"), "Firefox"],
  [(ua) => ua.includes("Firefox/"), "Firefox"],
  [(ua) => ua.includes("Chrome/"), "Chrome"],
  [(ua) => ua.includes("Safari/"), "Safari"],
];

const SYSTEMS: ReadonlyArray<[(ua: string) => boolean, string]> = [
  [(ua) => ua.includes("Windows"), "Windows"],
  [(ua) => ua.includes("iPhone") || ua.includes("iPad") || ua.includes("iOS"), "iOS"],
  [(ua) => ua.includes("Macintosh") || ua.includes("Mac OS X"), "macOS"],
  [(ua) => ua.includes("Android"), "Android"],
  [(ua) => ua.includes("Linux"), "Linux"],
];

const first = (tests: ReadonlyArray<[(ua: string) => boolean, string]>, ua: string) => tests.find(([test]) => test(ua))?.[1] ?? null;

export function deviceLabel(clientType: string | null | undefined, userAgent: string | null | undefined): string {
  const byType = clientType ? BY_TYPE[clientType] : undefined;
  if (byType) return byType;
  const ua = userAgent ?? "";
  const browser = first(BROWSERS, ua);
  const system = first(SYSTEMS, ua);
  if (browser && system) return `${browser} on ${system}`;
  return browser ?? system ?? "Browser";
}

/** "A", "A and B", "A, B and C". */
export function joinLabels(labels: readonly string[]): string {
  if (labels.length <= 1) return labels[0] ?? "";
  return `${labels.slice(0, -1).join(", ")} and ${labels[labels.length - 1]}`;
}
