// Where each message of the page socket goes. Rings are looked at first so a
// ring never waits behind anything else; every other family goes to its owner.
import { applyPresence } from "../presence/presenceStore";
import { applyTyping } from "../presence/typingStore";
import { noteMoved } from "../presence/webhookMoves";
import type { RealtimeMessage } from "../realtime";
import type { SyncFrame } from "./changes";
import { currentAssistantOwner, handleRingMessage } from "./owners";

export interface SyncMessageHandlers {
  frame(frame: SyncFrame): void;
  reconcileDigest(message: RealtimeMessage): void;
  reconcileResult(message: RealtimeMessage): void;
}

export function routeMessage(message: RealtimeMessage, handlers: SyncMessageHandlers): void {
  const type = message.type;
  if (type === "incoming_ring" || type === "ring_canceled") {
    handleRingMessage(message);
    return;
  }
  switch (type) {
    case "presence":
      applyPresence(message as { online?: unknown; offline?: unknown });
      return;
    case "typing":
      applyTyping(message as { conversation_id?: unknown; typist_id?: unknown; stopped?: unknown });
      return;
    case "webhook_log_moved": {
      const webhookId = (message as { webhook_id?: unknown }).webhook_id;
      if (typeof webhookId === "string") noteMoved(webhookId);
      return;
    }
  }
  if (type.startsWith("ask_")) {
    currentAssistantOwner()?.apply(message);
    return;
  }
  switch (type) {
    case "history_sync_frame":
      handlers.frame(message as SyncFrame);
      return;
    case "history_sync_reconcile_digest":
      handlers.reconcileDigest(message);
      return;
    case "history_sync_reconcile_result":
      handlers.reconcileResult(message);
      return;
  }
}
