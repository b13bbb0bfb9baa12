// The buy-number dialog's rules: what a search asks for, when a number is
// included in the plan, what the main button does, and the notices.
import type { ComplianceMode, Gate } from "../../../lib/compliance";
import metadata from "libphonenumber-js/metadata.min.json";
import type { Country } from "../../../ui/inputs/countries";

export type CapabilityChoice = "call" | "sms" | "both";

export const CAPABILITY_CHOICES: ReadonlyArray<{ value: CapabilityChoice; label: string; asks: readonly string[] }> = [
  { value: "call", label: "Calling", asks: ["call"] },
  { value: "sms", label: "SMS", asks: ["sms"] },
  { value: "both", label: "Both", asks: ["call", "sms"] },
];

export const capabilityQuery = (choice: CapabilityChoice) => CAPABILITY_CHOICES.find((c) => c.value === choice)!.asks.join(",");

export interface PoolNumber {
  id: string;
  e164: string;
  capability: string[];
  monthly_price_usd: string;
  upfront_price_usd: string;
}

export interface SuggestedCountry {
  country_code: string;
  country_name: string;
}

export interface Included {
  country: string;
  remaining: number;
}

export interface PoolPage {
  numbers: PoolNumber[];
  has_more: boolean;
  next_anchor: string | null;
  suggested_countries: SuggestedCountry[];
  included: Included | null;
}

export interface BoughtNumber {
  phone_number_id: string;
  phone_number: string;
  capability: string[];
  state: string;
  charged_usd: string;
  monthly_price_usd: string;
  created_at: string;
}

const mainCountry = (dialCode: string) => (metadata.country_calling_codes as Record<string, string[]>)[dialCode.replace(/^\+/, "")]?.[0] ?? null;

/**
 * The suggested countries in the app's country list: by dial code and name,
 * else by dial code (the code's main country, as "+44" is the United
 * Kingdom's before Guernsey's); others dropped.
 */
export function suggestedCountries(suggested: readonly SuggestedCountry[], all: readonly Country[]): Country[] {
  const out: Country[] = [];
  for (const s of suggested) {
    const sameCode = all.filter((c) => c.dialCode === s.country_code);
    const main = mainCountry(s.country_code);
    const match = sameCode.find((c) => c.name.toLowerCase() === s.country_name.toLowerCase()) ?? sameCode.find((c) => c.iso === main) ?? sameCode[0];
    if (match && !out.includes(match)) out.push(match);
  }
  return out;
}

/** Whether a pool number is included in the plan: some left, and the number's country is the included one. */
export function isIncluded(numberCountry: string | null, included: Included | null | undefined): boolean {
  if (!included || !(included.remaining > 0) || !numberCountry) return false;
  return numberCountry.toUpperCase() === String(included.country ?? "").toUpperCase();
}

export type ButtonMode = "checking" | "continue" | "in-review" | "add-card" | "buy";

export const BUTTON_LABELS: Record<ButtonMode, string> = {
  checking: "Checking…",
  continue: "Continue",
  "in-review": "In review",
  "add-card": "Add card",
  buy: "Buy number",
};

export interface ButtonInput {
  checkLoading: boolean;
  mode: ComplianceMode;
  gate: Gate;
  hasCard: boolean;
  included: boolean;
}

export function buttonMode({ checkLoading, mode, gate, hasCard, included }: ButtonInput): ButtonMode {
  if (checkLoading) return "checking";
  if (mode === "self-serve" && gate === "blocked") return "continue";
  if (mode === "self-serve" && gate === "waiting") return "in-review";
  if (!hasCard && !included) return "add-card";
  return "buy";
}

export interface DisabledInput {
  selected: boolean;
  buttonMode: ButtonMode;
  openingCard: boolean;
  buying: boolean;
  hasCard: boolean;
  included: boolean;
}

export function buttonDisabled({ selected, buttonMode: m, openingCard, buying, hasCard, included }: DisabledInput): boolean {
  return !selected || m === "checking" || m === "in-review" || openingCard || buying || (m === "buy" && !hasCard && !included);
}

export interface NoticeInput {
  mode: ComplianceMode;
  gate: Gate;
  outstanding: number;
  country: string;
  buttonMode: ButtonMode;
}

export type Notice = { tone: "warning" | "quiet"; text: string } | null;

export function complianceNotice({ mode, gate, outstanding, country, buttonMode: m }: NoticeInput): Notice {
  if (mode === "concierge" && (gate === "blocked" || gate === "waiting")) {
    return { tone: "warning", text: `${country} asks who a number belongs to. We'll email you for it — the number is yours today, and takes calls once we have checked what you send.` };
  }
  if (mode === "self-serve" && gate === "blocked") {
    return { tone: "warning", text: `${country} asks who a number belongs to before it can be yours — ${outstanding} ${outstanding === 1 ? "thing" : "things"} to provide.` };
  }
  if (mode === "self-serve" && gate === "waiting") {
    return { tone: "quiet", text: `Everything ${country} asks for is with a reviewer. There is nothing for you to do, and nothing that will hurry it.` };
  }
  if (m === "add-card") return { tone: "quiet", text: "No card on file. Add one to buy this number." };
  return null;
}

/** "Next charge" falls 30 days after the purchase, in the locale's short day and month. */
export function nextChargeDate(createdAt: string, locale?: string): string {
  const at = new Date(createdAt);
  if (Number.isNaN(at.getTime())) return "";
  return new Intl.DateTimeFormat(locale, { day: "numeric", month: "short" }).format(new Date(at.getTime() + 30 * 86_400_000));
}
