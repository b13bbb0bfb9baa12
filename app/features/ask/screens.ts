// The assistant's screens as the home navigation keeps them.
import type { AskScreen } from "../../lib/home/homeNavStore";

export type Screen = { kind: "landing" } | { kind: "history" } | { kind: "thread"; threadId: string } | { kind: "pending"; turnId: number };

/** Reads the navigation's loose screen record; anything unknown is the landing. */
export function readScreen(raw: AskScreen | null | undefined): Screen {
  if (raw?.kind === "history") return { kind: "history" };
  if (raw?.kind === "thread" && typeof raw.threadId === "string") return { kind: "thread", threadId: raw.threadId };
  if (raw?.kind === "pending" && typeof raw.turnId === "number") return { kind: "pending", turnId: raw.turnId };
  return { kind: "landing" };
}
