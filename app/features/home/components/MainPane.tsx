import { useStore } from "zustand";
import { homeNavStore, isThreadOpen } from "../../../lib/home";
import type { HomeSlots } from "../slots";
import { SimplePane } from "./PaneHeader";
import { TabbedPane } from "./TabbedPane";

/** The pane the navigation's context chooses. */
export function MainPane({ panes, numberTitle }: { panes: HomeSlots["panes"]; numberTitle: string }) {
  const nav = useStore(homeNavStore);
  const threadOpen = isThreadOpen(nav);
  switch (nav.context) {
    case "contacts":
      return <SimplePane title="Contacts">{panes.contacts}</SimplePane>;
    case "analytics":
      return <SimplePane title="Analytics">{panes.analytics}</SimplePane>;
    case "ask":
      // The assistant has a header of its own.
      return panes.ask;
    case "queue":
      return <SimplePane title="Call queue">{panes.queue}</SimplePane>;
    case "team":
      return <SimplePane title="Team chat">{panes.team}</SimplePane>;
    case "whatsapp":
      return (
        <TabbedPane title="WhatsApp" tab={nav.tab} onTab={nav.setTab} threadOpen={threadOpen} all={panes.whatsapp} calls={panes.whatsappCalls} />
      );
    default:
      return (
        <TabbedPane
          title={nav.context === "assigned" ? (nav.selectedAssignmentView === "mine" ? "Assigned to me" : "Unassigned") : numberTitle}
          tab={nav.tab}
          onTab={nav.setTab}
          threadOpen={threadOpen}
          all={panes.phoneInbox}
          calls={panes.phoneCalls}
        />
      );
  }
}
