import type { FlagName } from "../flags";
import type { Permissions } from "../profile";
import type { SettingsTab } from "./route";

export interface SettingsTabInfo {
  key: SettingsTab;
  label: string;
  /** Whether the tab is listed and its content shown. */
  shown(flags: (flag: FlagName) => boolean, permissions: Permissions): boolean;
}

const always = () => true;
const setsNumbersUp = (p: Permissions) => p.canEditCallFlows || p.canEditReceptionist;

/** The tabs in menu order. */
export const SETTINGS_TABS: readonly SettingsTabInfo[] = [
  { key: "account", label: "Account", shown: always },
  { key: "preferences", label: "Preferences", shown: always },
  { key: "team", label: "Team", shown: always },
  { key: "roles", label: "Roles", shown: (f, p) => f("enable_roles") && p.canManageMembers },
  { key: "sessions", label: "Sessions", shown: always },
  { key: "compliance", label: "Compliance", shown: (f, p) => f("enable_compliance_m2") && p.canManageNumbers },
  { key: "texting", label: "Texting in the US", shown: (f, p) => f("enable_sms_registration_web") && p.canManageNumbers },
  { key: "sender-ids", label: "Sender IDs", shown: (f, p) => f("enable_sender_ids_web") && p.canManageNumbers },
  { key: "byo-trunks", label: "SIP trunks", shown: (f, p) => f("enable_byo_trunks") && p.canManageNumbers },
  { key: "numbers", label: "Numbers", shown: (_f, p) => p.canManageNumbers || setsNumbersUp(p) },
  { key: "whatsapp", label: "WhatsApp", shown: (f, p) => f("enable_whatsapp_web") && p.canManageNumbers },
  { key: "call-queues", label: "Call queues", shown: (f, p) => f("enable_call_queues") && p.canEditCallFlows },
  { key: "groups", label: "Member groups", shown: (_f, p) => p.canManageMembers },
  { key: "desk-phones", label: "Desk phones", shown: (f, p) => f("enable_desk_phones") && p.canManageNumbers },
  { key: "sounds", label: "Sounds", shown: (_f, p) => setsNumbersUp(p) },
  { key: "snippets", label: "Snippets", shown: always },
  { key: "billing", label: "Billing & plans", shown: (_f, p) => p.canManageBilling },
  { key: "api", label: "API", shown: (f, p) => f("enable_public_api_web") && p.canManageTeamSettings },
  { key: "webhooks", label: "Webhooks", shown: (f, p) => f("enable_public_api_web") && p.canManageTeamSettings },
  { key: "developer", label: "Developer [internal]", shown: (f) => f("dev_tools_enabled") },
];

const byKey = new Map(SETTINGS_TABS.map((t) => [t.key, t]));

export function settingsTab(key: SettingsTab): SettingsTabInfo {
  return byKey.get(key)!;
}

export function tabLabel(key: SettingsTab): string {
  return settingsTab(key).label;
}
