// The rules of WhatsApp bubbles: labels, delivery ticks, what a message shows.
import { WHATSAPP_TYPE_LABELS, whatsappTypeLabel } from "../../../lib/whatsapp";
import type { WhatsappEntry } from "./entries";

/** A kind this client does not know reads as one it cannot show. */
export function typeLabel(type: string): string {
  return whatsappTypeLabel(type) ?? WHATSAPP_TYPE_LABELS.unsupported;
}

export const MEDIA_TYPES: ReadonlySet<string> = new Set(["image", "video", "audio", "document", "sticker"]);
export const TEXT_LIKE_TYPES: ReadonlySet<string> = new Set(["text", "button", "interactive", "reaction", "system", "template"]);

export type Delivery = "none" | "sent" | "delivered" | "read" | "failed";

export function deliveryState(entry: Pick<WhatsappEntry, "direction" | "status">): Delivery {
  if (entry.direction === "incoming") return "none";
  switch (entry.status) {
    case "failed":
      return "failed";
    case "read":
      return "read";
    case "delivered":
      return "delivered";
    case "sent":
    case "queued":
      return "sent";
    default:
      return "none";
  }
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);

export interface LocationContent {
  latitude: number;
  longitude: number;
  name: string | null;
  address: string | null;
  zoom: number | null;
}

export function locationOf(entry: Pick<WhatsappEntry, "content">): LocationContent | null {
  const l = entry.content.location;
  if (!isObject(l)) return null;
  const latitude = Number(l.latitude);
  const longitude = Number(l.longitude);
  if (!Number.isFinite(latitude) || !Number.isFinite(longitude)) return null;
  const zoom = Number(l.zoom);
  return {
    latitude,
    longitude,
    name: typeof l.name === "string" && l.name !== "" ? l.name : null,
    address: typeof l.address === "string" && l.address !== "" ? l.address : null,
    zoom: Number.isFinite(zoom) && l.zoom !== null && l.zoom !== undefined ? zoom : null,
  };
}

export interface ContactCard {
  name: string;
  phone: string | null;
  others: number;
}

export function contactCardOf(entry: Pick<WhatsappEntry, "content">): ContactCard | null {
  const list = entry.content.contacts;
  const cards = Array.isArray(list) ? list.filter(isObject) : isObject(list) ? [list] : [];
  const first = cards[0];
  if (!first) return null;
  const nameField = first.name;
  const name =
    typeof nameField === "string"
      ? nameField
      : isObject(nameField)
        ? String(nameField.formatted_name ?? [nameField.first_name, nameField.last_name].filter(Boolean).join(" "))
        : "";
  const phones = Array.isArray(first.phones) ? first.phones : [];
  const phoneItem = phones.find((p) => isObject(p) && typeof p.phone === "string") as Record<string, unknown> | undefined;
  const phone = typeof first.phone === "string" ? first.phone : phoneItem ? String(phoneItem.phone) : null;
  return { name: name.trim() || "Contact", phone, others: cards.length - 1 };
}

export interface Interactive {
  kind: string;
  header: string | null;
  footer: string | null;
  buttons: string[];
  button: string | null;
  url: string | null;
}

export function interactiveOf(entry: Pick<WhatsappEntry, "content">): Interactive | null {
  const i = entry.content.interactive;
  if (!isObject(i)) return null;
  const t = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);
  const buttons = Array.isArray(i.buttons)
    ? i.buttons.map((b) => (typeof b === "string" ? b : isObject(b) ? t(b.title) ?? "" : "")).filter((b) => b !== "")
    : [];
  return { kind: t(i.kind) ?? "", header: t(i.header), footer: t(i.footer), buttons, button: t(i.button), url: t(i.url) };
}

/** The rail of buttons under an interactive message: titles, and for a link button its address. */
export function railButtons(i: Interactive): Array<{ title: string; url?: string }> {
  switch (i.kind) {
    case "button":
      return i.buttons.map((title) => ({ title }));
    case "list":
      return i.button ? [{ title: i.button }] : [];
    case "cta_url":
      return [{ title: i.button ?? i.buttons[0] ?? "Open", url: i.url ?? undefined }];
    case "location_request_message":
      return [{ title: "Send location" }];
    default:
      return [];
  }
}

/** The line a message shows instead of its body when it has nothing this screen can draw. */
export function unsupportedLine(entry: Pick<WhatsappEntry, "messageType" | "content">): string | null {
  const type = entry.messageType;
  if (MEDIA_TYPES.has(type) || TEXT_LIKE_TYPES.has(type)) return null;
  if (locationOf(entry) || contactCardOf(entry) || interactiveOf(entry)) return null;
  return type === "unsupported" ? "Something we cannot show here yet" : `${typeLabel(type)} — we cannot show these here yet`;
}

/** The footnote of a message that failed to go out. */
export function failedFootnote(entry: Pick<WhatsappEntry, "status" | "error">): string | null {
  if (entry.status !== "failed") return null;
  const title = entry.error && typeof entry.error.title === "string" && entry.error.title !== "" ? entry.error.title : "WhatsApp could not deliver it";
  return `Not delivered — ${title}`;
}

/** A failed template or text message may be sent again, unless WhatsApp refused the recipient outright. */
export function canResend(entry: Pick<WhatsappEntry, "status" | "error" | "messageType">): boolean {
  if (entry.status !== "failed") return false;
  if (entry.error && Number(entry.error.code) === 131026) return false;
  return entry.messageType === "template" || entry.messageType === "text";
}

/** A picture or video with nothing else to show is drawn edge to edge. */
export function isEdgeToEdge(entry: WhatsappEntry): boolean {
  if (entry.messageType !== "image" && entry.messageType !== "video") return false;
  if (!entry.media || typeof entry.media.url !== "string" || entry.media.url === "") return false;
  if (entry.body.trim() !== "" || entry.contextWamid || entry.content.quoted) return false;
  return !locationOf(entry) && !contactCardOf(entry) && !interactiveOf(entry) && failedFootnote(entry) === null;
}

export interface Chip {
  emoji: string;
  count: number;
  mine: boolean;
}

/** WhatsApp reaction chips: one chip of two when both sides chose the same, else theirs then ours. */
export function whatsappChips(entry: Pick<WhatsappEntry, "ourReaction" | "theirReaction">): Chip[] {
  const { ourReaction: ours, theirReaction: theirs } = entry;
  if (ours && theirs && ours === theirs) return [{ emoji: ours, count: 2, mine: true }];
  const chips: Chip[] = [];
  if (theirs) chips.push({ emoji: theirs, count: 1, mine: false });
  if (ours) chips.push({ emoji: ours, count: 1, mine: true });
  return chips;
}

/** First name is every word but the last, last name the last word; a single word is the first name alone. */
export function splitName(full: string): { firstName: string; lastName: string } {
  const words = full.trim().split(/\s+/).filter(Boolean);
  if (words.length <= 1) return { firstName: words[0] ?? "", lastName: "" };
  return { firstName: words.slice(0, -1).join(" "), lastName: words[words.length - 1]! };
}

const DOC_COLOURS: Array<[string[], string]> = [
  [["pdf"], "#e5252a"],
  [["doc", "docx"], "#2a5699"],
  [["xls", "xlsx", "csv"], "#1d7044"],
  [["ppt", "pptx"], "#d24726"],
];

/** A document's extension (upper case, four letters at most) and its icon colour. */
export function documentLook(name: string | null | undefined): { extension: string | null; colour: string } {
  const match = /\.([a-z0-9]+)$/i.exec(name ?? "");
  const ext = match ? match[1]!.toLowerCase() : "";
  const colour = DOC_COLOURS.find(([list]) => list.includes(ext))?.[1] ?? "#8696a0";
  return { extension: ext && ext.length <= 4 ? ext.toUpperCase() : null, colour };
}

export interface MapSettings {
  key: string;
  staticMapUrl: string;
  mapsPageUrl: string;
}

/** The static map picture of a location; null without a key. */
export function staticMapUrl(l: LocationContent, settings: MapSettings): string | null {
  if (!settings.key) return null;
  const params = new URLSearchParams({
    center: `${l.latitude},${l.longitude}`,
    zoom: String(l.zoom ?? 16),
    size: "240x110",
    scale: "2",
    key: settings.key,
  });
  return `${settings.staticMapUrl}?${params.toString()}`;
}

export function mapsPageUrl(l: LocationContent, settings: MapSettings): string {
  return `${settings.mapsPageUrl}?${new URLSearchParams({ q: `${l.latitude},${l.longitude}` }).toString()}`;
}

export function locationText(l: LocationContent): { name: string; address: string } {
  return { name: l.name ?? "Shared location", address: l.address ?? `${l.latitude.toFixed(5)}, ${l.longitude.toFixed(5)}` };
}
