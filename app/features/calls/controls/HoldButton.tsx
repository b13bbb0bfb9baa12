// "Hold"/"Resume" of a one-to-one call. The press shows at once, but until
// the call confirms it the button says it is waiting (a dashed, pulsing
// ring and aria-busy), so nobody takes an unconfirmed hold for a held caller.
import { ControlButton } from "./ControlButton";
import type { CallControlState } from "./CallControls";

export function HoldButton({ state, size = "md" }: { state: CallControlState; size?: "md" | "sm" }) {
  const { hold, control } = state;
  return (
    <ControlButton
      label={hold.isHeld ? "Resume" : "Hold"}
      icon={hold.isHeld ? "play" : "pause"}
      active={hold.isHeld}
      disabled={!control}
      size={size}
      onClick={state.toggleHold}
      aria-busy={hold.pending || undefined}
      data-pending={hold.pending || undefined}
      className={hold.pending ? "outline-2 outline-offset-2 outline-accent outline-dashed animate-pulse motion-reduce:animate-none" : undefined}
    />
  );
}
