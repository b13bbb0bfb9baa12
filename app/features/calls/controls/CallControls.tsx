// The in-call button row: Mute and Hang up.
import { ActionButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import type { CallController } from "../engine/callEngine";
import type { CallSnapshot } from "../engine/types";
import { useCallWindowActions } from "../window/windowActions";

export interface CallControlsProps {
  call: CallController;
  snapshot: CallSnapshot;
  layout: "full" | "compact";
}

export function CallControls({ call, snapshot, layout }: CallControlsProps) {
  const window = useCallWindowActions();
  return (
    <div role="toolbar" aria-label="Call controls" className={cn("flex items-center justify-center gap-2", layout === "full" ? "py-3" : "py-1")}>
      <ActionButton variant="secondary" aria-pressed={snapshot.isMuted} onClick={() => call.toggleMute()}>
        {snapshot.isMuted ? "Unmute" : "Mute"}
      </ActionButton>
      <ActionButton variant="destructive" onClick={() => (window ? window.hangUp() : call.endCall())}>
        Hang up
      </ActionButton>
    </div>
  );
}
