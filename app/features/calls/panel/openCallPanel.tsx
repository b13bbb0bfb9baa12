import { sidePanelStore } from "../../../lib/home";
import { CallPanel, type CallPanelTab } from "./components/CallPanel";

let requests = 0;

/**
 * Opens a call in the side panel (titled "Call", keyed by the call's id) on
 * the tab asked for; asking again while it is open switches its tab.
 */
export function openCallPanel(serverId: string, { tab = "comments", otherPartyName = null }: { tab?: CallPanelTab; otherPartyName?: string | null } = {}): void {
  const close = () => sidePanelStore.getState().closePanel();
  sidePanelStore.getState().openPanel({
    key: serverId,
    title: "Call",
    body: <CallPanel key={serverId} serverId={serverId} tab={tab} request={++requests} otherPartyName={otherPartyName} onClose={close} />,
  });
}
