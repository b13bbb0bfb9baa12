// The call's controls as the window holds them: one state for the compact and
// expanded views and the room view, so hold, recording, an open transfer
// panel and the room's roster outlast every switch between them.
import { useCallback, useRef } from "react";
import { useCallControlState } from "../controls";
import type { CallController } from "../engine/callEngine";
import type { CallSnapshot } from "../engine/types";

export interface WindowCallControlsInputs {
  controller: CallController;
  snapshot: CallSnapshot;
  minimized: boolean;
  onKeypad(show: boolean): void;
  /** Bumped on every opening of the window, which starts the views afresh. */
  openings?: number;
}

export function useWindowCallControls({ controller, snapshot, minimized, onKeypad, openings = 0 }: WindowCallControlsInputs) {
  // The transfer panel needs the expanded window; closing it gives back the compact one it came from.
  const minimizedBeforeTransfer = useRef(false);
  const minimizedNow = useRef(minimized);
  minimizedNow.current = minimized;
  const onTransferPanel = useCallback(
    (open: boolean) => {
      if (open) {
        minimizedBeforeTransfer.current = minimizedNow.current;
        if (minimizedNow.current) onKeypad(true);
      } else if (minimizedBeforeTransfer.current) {
        minimizedBeforeTransfer.current = false;
        onKeypad(false);
      }
    },
    [onKeypad],
  );
  return useCallControlState({ call: controller, snapshot, onTransferPanel, resetKey: String(openings) });
}
