// The room hook: rosters of this call's runner, refusals (a refused add is
// a toast), and the host's actions.
import { useEffect, useMemo, useRef, useState } from "react";
import { useStore } from "zustand";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { error as showErrorToast } from "../../../ui/foundations/toastStore";
import type { CallWs } from "./callWs";
import { addRefusalText, EMPTY_ROOM, logRefusal, mineOf, roomActions, roomReducer, type RoomState } from "./room";

export interface RoomOptions {
  ws: CallWs;
  runnerId: string | null;
  /** Where a refused add is shown; the page's toast by default. */
  showError?: (text: string) => void;
}

export function useRoom({ ws, runnerId, showError = showErrorToast }: RoomOptions) {
  const [state, setState] = useState<RoomState>(EMPTY_ROOM);
  const current = useRef<RoomState>(EMPTY_ROOM);
  const userId = useStore(currentUserStore, (s) => s.userId);
  const apply = (next: RoomState) => {
    current.current = next;
    setState(next);
  };

  useEffect(() => {
    apply(EMPTY_ROOM);
    return ws.subscribe((message) => {
      const before = current.current;
      let next = roomReducer(before, message, ws.getRunnerId());
      if (!next) return;
      const refusal = next.lastRefusal !== before.lastRefusal ? next.lastRefusal : null;
      if (refusal) {
        logRefusal(refusal);
        if (refusal.control === "add_participants") {
          showError(addRefusalText(refusal.errors, before.roster.length > 0));
          next = { ...next, lastRefusal: null };
        }
      }
      apply(next);
    });
  }, [ws, runnerId, showError]);

  const actions = useMemo(() => roomActions(ws), [ws]);
  const mine = mineOf(state.roster, userId);
  return {
    roster: state.roster,
    isRoom: state.roster.length > 0,
    mine,
    hostedByUs: mine?.host === true,
    isRecording: state.recording,
    lastRefusal: state.lastRefusal,
    ...actions,
    muteEveryone: () => actions.muteEveryone(state.roster, mine?.id ?? null),
    dismissRefusal: () => apply({ ...current.current, lastRefusal: null }),
  };
}

export type RoomHook = ReturnType<typeof useRoom>;
