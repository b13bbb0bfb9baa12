import type { NumberSetting, SettingsPage } from ".";

export const NUMBER_SETTING_LABELS: Record<NumberSetting, string> = {
  "direct-ring": "Direct ring",
  receptionist: "AI receptionist",
  "business-hours": "Business Hours",
  "auto-replies": "Auto-replies",
  voicemail: "Voicemail",
  "sticky-agent": "Sticky Agent",
  sounds: "Sounds",
};

/** What the breadcrumb needs from the local tables, by server id. */
export interface PageLookups {
  number(id: string): { phoneNumber: string } | null;
  sender(id: string): { displayName: string | null; e164: string } | null;
  trunk(id: string): { name: string | null } | null;
  webhook(id: string): { name: string | null } | null;
  /** Roles are not stored locally yet: always null, so the label reads "Role". */
  role(id: string): { name: string | null } | null;
  queue(id: string): { emoji: string | null; name: string | null } | null;
}

/** A page's breadcrumb label. */
export function pageLabel(page: SettingsPage, lookups: PageLookups, format: (e164: string) => string): string {
  switch (page.kind) {
    case "number": {
      const n = lookups.number(page.id);
      return n?.phoneNumber ? format(n.phoneNumber) : "Number";
    }
    case "number-setting":
      return NUMBER_SETTING_LABELS[page.setting];
    case "sender": {
      const s = lookups.sender(page.id);
      return s?.displayName?.trim() || (s?.e164 ? format(s.e164) : "") || "Sender";
    }
    case "trunk":
      return lookups.trunk(page.id)?.name || "Trunk";
    case "webhook":
      return lookups.webhook(page.id)?.name || "Webhook";
    case "role":
      return lookups.role(page.id)?.name || "Role";
    case "queue": {
      if (page.id === null) return "Add";
      const q = lookups.queue(page.id);
      return `${q?.emoji ?? ""} ${q?.name ?? ""}`.trim() || "Queue";
    }
    case "queue-live":
      return "Live";
  }
}
