// Whether a closed conversation waits on a template's answer: the newest
// outgoing template that did not fail, when newer than the newest incoming
// message, is "read" once its status says so, else "waiting".

export type WaitState = { kind: "none" } | { kind: "waiting"; sentAt: number } | { kind: "read"; readAt: number };

export interface WaitEntry {
  direction: "incoming" | "outgoing";
  messageType: string;
  status: string;
  createdAt: string;
  updatedAt: string;
}

const ms = (iso: string) => {
  const v = Date.parse(iso);
  return Number.isFinite(v) ? v : 0;
};

export function templateWaitState(entries: readonly WaitEntry[]): WaitState {
  let template: WaitEntry | null = null;
  let incoming = -Infinity;
  for (const e of entries) {
    if (e.direction === "incoming") incoming = Math.max(incoming, ms(e.createdAt));
    else if (e.messageType === "template" && e.status !== "failed" && (!template || ms(e.createdAt) >= ms(template.createdAt))) template = e;
  }
  if (!template || ms(template.createdAt) <= incoming) return { kind: "none" };
  return template.status === "read" ? { kind: "read", readAt: ms(template.updatedAt) } : { kind: "waiting", sentAt: ms(template.createdAt) };
}
