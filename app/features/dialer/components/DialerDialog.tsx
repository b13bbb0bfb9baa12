// The dial phase shown in a plain centred dialog, for homes that do not have
// the floating call window: Escape or a press outside closes it, and once a
// placed call leaves "idle" the dialog steps aside for the home's call line.
import { Dialog } from "@base-ui/react/dialog";
import { useEffect } from "react";
import { useStore } from "zustand";
import { useCall, useHomeCalling } from "../../calls";
import { AudioSettingsButton } from "../../calls/audio";
import { useDialerContext } from "../DialerProvider";
import { ComposeView, useContactsBeside } from "./ComposeView";

export function DialerDialog() {
  const dialer = useDialerContext();
  const call = useCall(useHomeCalling().client);
  const waiting = useStore(dialer.entry, (s) => s.waitingForCall);
  const beside = useContactsBeside();
  const { close, entry } = dialer;

  useEffect(() => {
    if (!waiting || (call.callState === "idle" && !call.error)) return;
    entry.stopWaiting();
    close();
  }, [waiting, call.callState, call.error, entry, close]);

  const width = beside ? 760 : 410;
  return (
    <>
    {call.isActive && (
      // The call's device menu sits above the home's call line while a call runs.
      <div className="fixed right-4 bottom-20 z-40 rounded-full bg-raised shadow-lg">
        <AudioSettingsButton />
      </div>
    )}
    <Dialog.Root open={dialer.isOpen && call.inboundRings.length === 0} onOpenChange={(next) => (next ? dialer.open() : dialer.close())}>
      <Dialog.Portal>
        <Dialog.Backdrop className="fixed inset-0 z-40 bg-black/30 transition-opacity duration-300 data-[ending-style]:opacity-0 data-[starting-style]:opacity-0" />
        <Dialog.Popup
          aria-label="New call"
          data-dialer-dialog=""
          className="fixed left-1/2 z-40 flex -translate-x-1/2 overflow-hidden rounded-2xl border border-line bg-raised text-fg shadow-pop outline-none transition-[opacity,scale] duration-300 data-[ending-style]:scale-95 data-[ending-style]:opacity-0 data-[starting-style]:scale-95 data-[starting-style]:opacity-0"
          style={{
            width: `min(${width}px, calc(100vw - 48px))`,
            height: "min(540px, calc(100vh - 48px))",
            top: "clamp(24px, calc(100vh - 540px - 24px), 112px)",
          }}
        >
          <Dialog.Title className="sr-only">New call</Dialog.Title>
          <ComposeView />
        </Dialog.Popup>
      </Dialog.Portal>
    </Dialog.Root>
    </>
  );
}
