// What the in-call controls need of the engine: its message facade. Every
// control message carries the call's runner id; without one nothing is sent.
import type { ClientMessage, RealtimeMessage } from "../../../lib/realtime";
import type { CallKind } from "../engine/types";

export interface CallWs {
  subscribe(listener: (message: RealtimeMessage) => void): () => void;
  send(message: ClientMessage): void;
  getRunnerId(): string | null;
}

type WithoutRunner<M> = M extends { runner_id: string } ? Omit<M, "runner_id"> : never;
export type ControlMessage = WithoutRunner<ClientMessage>;

/** Sends `message` with the current runner id; false when there is none. */
export function sendWithRunner(ws: CallWs, message: ControlMessage): boolean {
  const runnerId = ws.getRunnerId();
  if (!runnerId) return false;
  ws.send({ ...message, runner_id: runnerId } as ClientMessage);
  return true;
}

/** Kinds of call whose hold and recording the backend answers for. */
export const controllableKind = (kind: CallKind) => kind === "pstn" || kind === "whatsapp";

/** A message refusing a control: typed as that control, with a non-empty `errors` list. */
export function refusalErrors(message: RealtimeMessage): ServiceErrorLike[] | null {
  const errors = (message as { errors?: unknown }).errors;
  return Array.isArray(errors) && errors.length > 0 ? (errors as ServiceErrorLike[]) : null;
}

export interface ServiceErrorLike {
  code?: string;
  title?: string;
  detail?: string;
}
