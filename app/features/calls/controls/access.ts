// Who may use which control during a call.
import type { CallSnapshot } from "../engine/types";
import { controllableKind } from "./callWs";

/** Hold, recording and transfer need a connected phone or WhatsApp call. */
export const canControl = (snapshot: Pick<CallSnapshot, "callState" | "callKind">) =>
  snapshot.callState === "connected" && controllableKind(snapshot.callKind);

/** People can be added to phone and WhatsApp calls, and to teammate calls where teammate rooms are on. */
export const canAddPeople = (snapshot: Pick<CallSnapshot, "callKind">, teammateRooms: boolean) =>
  controllableKind(snapshot.callKind) || (snapshot.callKind === "internal" && teammateRooms);
