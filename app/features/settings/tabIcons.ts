import type { SettingsTab } from "../../lib/settings";
import type { GlyphName } from "../../ui/icons/glyphs";

export const TAB_ICONS: Record<SettingsTab, GlyphName> = {
  account: "person",
  preferences: "settings",
  team: "group",
  roles: "shield",
  sessions: "key",
  compliance: "briefcase",
  texting: "chatBubble",
  "sender-ids": "tag",
  "byo-trunks": "server",
  numbers: "phone",
  whatsapp: "whatsapp",
  "call-queues": "headset",
  groups: "layers",
  "desk-phones": "deskPhone",
  sounds: "music",
  snippets: "text",
  billing: "card",
  api: "code",
  webhooks: "link",
  developer: "sparkle",
};
