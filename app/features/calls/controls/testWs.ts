// A call message facade for tests: records what is sent and lets a test
// deliver the backend's messages.
import type { ClientMessage, RealtimeMessage } from "../../../lib/realtime";
import type { CallWs } from "./callWs";

export function fakeWs(runnerId: string | null = "run_1") {
  const listeners = new Set<(m: RealtimeMessage) => void>();
  const sent: ClientMessage[] = [];
  const ws: CallWs & { runnerId: string | null } = {
    runnerId,
    subscribe: (listener) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    send: (message) => void sent.push(message),
    getRunnerId: () => ws.runnerId,
  };
  return {
    ws,
    sent,
    types: () => sent.map((m) => m.type),
    deliver: (message: Record<string, unknown> & { type: string }) => {
      for (const l of [...listeners]) l(message as RealtimeMessage);
    },
    listenerCount: () => listeners.size,
  };
}
