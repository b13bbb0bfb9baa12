// The page's one calling engine, built when the home first loads. Its
// controller is the ring presenter, and a ring accepted in the shell's toast
// is answered through the same Accept as a ring shown in the pages.
import { useSyncExternalStore } from "react";
import { tokenStore } from "../../../lib/api";
import { registerAcceptedRingPresenter } from "../../../lib/shell";
import { error as showErrorToast } from "../../../ui/foundations/toastStore";
import { createCallingClient, type CallingClient } from "../engine/callEngine";
import { createPagePlatform } from "../platform/pagePlatform";
import { createAccept, type CallReadout } from "../rings/accept";
import { registerRingPresenter } from "../rings/routeRingMessage";

export interface HomeCalling {
  client: CallingClient;
  accept: ReturnType<typeof createAccept>;
  /** Who the call window shows for the call being started (a ring's caller, a dialled number, a teammate). */
  readout(): CallReadout | null;
  showReadout(readout: CallReadout): void;
  subscribeReadout(listener: () => void): () => void;
}

let calling: HomeCalling | null = null;

/** The engine with its Accept and the readout the call window shows. */
export function createHomeCalling(client: CallingClient): HomeCalling {
  let readout: CallReadout | null = null;
  const listeners = new Set<() => void>();
  const showReadout = (next: CallReadout) => {
    readout = next;
    for (const listener of listeners) listener();
  };
  return {
    client,
    accept: createAccept(client, showReadout),
    readout: () => readout,
    showReadout,
    subscribeReadout: (listener) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
  };
}

function build(): HomeCalling {
  const client = createCallingClient({
    platform: createPagePlatform((text) => showErrorToast(text)),
    getToken: () => tokenStore.get(),
    pageEvents: window,
  });
  const home = createHomeCalling(client);
  registerRingPresenter(client.controller);
  registerAcceptedRingPresenter((ring) => home.accept(ring));
  return home;
}

/** The page's calling engine, built on first use. */
export function homeCalling(): HomeCalling {
  calling ??= build();
  return calling;
}

/** Hangs up the page's call, if any, as Hang up does: signing out ends the call first. */
export function hangUpForSignOut(): void {
  calling?.client.controller.endCall();
}

export function useHomeCalling(): HomeCalling {
  return homeCalling();
}

export function useCallReadout(calling: HomeCalling): CallReadout | null {
  return useSyncExternalStore(calling.subscribeReadout, calling.readout, calling.readout);
}
