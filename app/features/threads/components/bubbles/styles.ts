// The two bubble looks: our own app's and WhatsApp's.
import type { Direction } from "../../model/entries";

export type Channel = "app" | "whatsapp";

export interface BubbleLook {
  background: string;
  colour: string;
  radius: number;
  tail: boolean;
}

export function bubbleLook(channel: Channel, direction: Direction): BubbleLook {
  if (channel === "whatsapp") return { background: direction === "outgoing" ? "#d9fdd3" : "#ffffff", colour: "#0a0a0a", radius: 7.5, tail: true };
  return direction === "outgoing"
    ? { background: "linear-gradient(167.5deg, #5aa8f0, #2f82e6)", colour: "#fafaf9", radius: 10, tail: false }
    : { background: "#edebe9", colour: "#0f0f0f", radius: 10, tail: false };
}

export const MAX_BUBBLE_WIDTH = 320;
export const MIN_WIDTH_WITH_REACTIONS = 150;
