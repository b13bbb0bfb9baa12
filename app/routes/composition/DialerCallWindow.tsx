// The call window with the dialer in its dial phase: "New call" and mod+d
// open the dialer, which opens the window; mod+d closes it again, in any
// phase but a blocked call (a live call goes on and shows when the window
// opens again). The
// dialer's open state follows the window whichever way it opens or closes;
// a number the dialer places moves the window on to the call.
import { useEffect } from "react";
import { useStore } from "zustand";
import { CallWindowHost, callWindowStore, homeCalling, isBlockingError } from "../../features/calls";
import { ComposeView, useDialerContext } from "../../features/dialer";

export function DialerCallWindow() {
  const dialer = useDialerContext();
  const { isOpen, open, close, entry } = dialer;

  useEffect(() => {
    const window = callWindowStore.getState();
    if (isOpen && !window.open) window.openWindow();
    // A blocked call keeps the window until "Dismiss" (a ring that ended in one must not take it away).
    if (!isOpen && window.open && !isBlockingError(homeCalling().client.store.get().error)) window.close();
  }, [isOpen]);

  useEffect(() => {
    return callWindowStore.subscribe((state, previous) => {
      if (previous.open && !state.open) close();
      // Opened by a ring or an answer: the next mod+d closes it.
      if (!previous.open && state.open) open();
    });
  }, [open, close]);

  // A placed number: the window shows the call once it leaves "idle".
  const waiting = useStore(entry, (s) => s.waitingForCall);
  useEffect(() => {
    if (!waiting) return;
    entry.stopWaiting();
    callWindowStore.getState().awaitCall(true);
  }, [waiting, entry]);

  return (
    <CallWindowHost
      floatToken={dialer.floatToken}
      onRingSilenced={dialer.silenceRing}
      compose={() => <ComposeView onClose={() => callWindowStore.getState().close()} />}
    />
  );
}
