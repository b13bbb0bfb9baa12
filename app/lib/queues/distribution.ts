// How a queue picks the agent to ring, in the words every queue screen uses.
import { own } from "../lookup";
const LABELS: Record<string, string> = {
  longest_idle: "Longest idle",
  ring_all: "Ring all",
  round_robin: "Round robin",
  sequential: "Sequential",
};

/** The distribution's label; a value this client does not know is shown as it comes. */
export const distributionLabel = (value: string | null | undefined): string => (value ? (own(LABELS, value) ?? value) : "");
