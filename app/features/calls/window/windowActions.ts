// What the call window lets the views inside it do to the window itself:
// hanging up closes it, the keypad expands it, the notes and transfer panels
// open over it.
import { createContext, useContext } from "react";

export interface CallWindowActions {
  /** Ends the call and closes the window. */
  hangUp(): void;
  showKeypad(): void;
  /** Present when the call can have notes. */
  openNotes: (() => void) | null;
}

export const CallWindowActionsContext = createContext<CallWindowActions | null>(null);

export function useCallWindowActions(): CallWindowActions | null {
  return useContext(CallWindowActionsContext);
}
