import { redirect } from "react-router";
import { tokenStore } from "../lib/api";
import { useAcceptedRingTakeover } from "../lib/shell";
import { database, useObservableCount, type PhoneNumber } from "../lib/db";
import { phoneNumbersTable } from "../lib/db/schema/phoneNumbers";
import { CallWindowHost, callWindowStore, useWindowAccept } from "../features/calls";
import { ConnectionBanner, ConnectionStatusRow } from "../features/connection-status";
import { DeveloperFlagsPage } from "../features/developer/components/flags-page";
import { HomeFrame, type HomeSlots } from "../features/home";
import { ContactsPage, NewContactPanel } from "../features/contacts";
import { SettingsDialog, type SettingsScreens } from "../features/settings";
import { NOT_BUILT_TEXT, NotBuiltPane } from "../ui/foundations/NotBuilt";
import { useFlag } from "../lib/flags";

// The home renders with the team's numbers already read from the local
// database, then follows the table: the first history sync after a sign-in
// fills it while the home is on screen.
export async function clientLoader() {
  if (!tokenStore.hasStoredToken()) throw redirect("/login");
  const phoneNumbers = await database.get<PhoneNumber>(phoneNumbersTable.name).query().fetch();
  return { phoneNumberCount: phoneNumbers.length };
}

function NotBuiltRows({ name }: { name: string }) {
  return (
    <p data-not-built="" className="px-2 py-1 text-[12px] leading-[16px] text-fg-subtle">
      {name}: {NOT_BUILT_TEXT}
    </p>
  );
}

const countQueues = () => database.get("call_queues").query().observeCount(false);

/** The sidebar sections other areas fill: assignment views and call queues. */
function useHomeSections(): HomeSlots["sections"] {
  const queuesOn = useFlag("enable_call_queues");
  const queues = useObservableCount(queuesOn ? "sidebar-call-queues" : null, countQueues).count;
  return {
    views: <NotBuiltRows name="Views" />,
    // Hidden without queues.
    callQueues: queuesOn && queues > 0 ? <NotBuiltRows name="Call queues" /> : null,
  };
}

// Screens other areas fill; until then each place says which screen it is.
const panes: HomeSlots["panes"] = {
  phoneInbox: <NotBuiltPane screen="Phone inbox" />,
  phoneCalls: <NotBuiltPane screen="Calls" />,
  team: <NotBuiltPane screen="Team chat" />,
  whatsapp: <NotBuiltPane screen="WhatsApp inbox" />,
  whatsappCalls: <NotBuiltPane screen="WhatsApp calls" />,
  contacts: <ContactsPage />,
  analytics: <NotBuiltPane screen="Analytics" />,
  queue: <NotBuiltPane screen="Call queue" />,
  ask: <NotBuiltPane screen="Ask" />,
};

// The settings tabs built so far; the others say they are not built yet.
const settingsScreens: SettingsScreens = {
  developer: <DeveloperFlagsPage />,
};

export default function Home(_props: { loaderData?: { phoneNumberCount: number } }) {
  // A ring accepted in the shell's toast is answered by the call window's Accept.
  useAcceptedRingTakeover(useWindowAccept());
  // The conversation-seen baseline is recorded here when the home mounts, once unread state is built.
  const sections = useHomeSections();
  const slots: HomeSlots = {
    // The get-app and account-verification banners are not built yet; they go above the connection banner.
    banners: <ConnectionBanner />,
    statusRow: <ConnectionStatusRow />,
    panes,
    sections,
    newContactPanel: <NewContactPanel />,
    // New call opens the call window; the search palette, new message and the activity feed are not built yet (their controls say so).
    actions: { newCall: () => callWindowStore.getState().toggle() },
    // The search palette, new-message dialog, set-up window and "Balance added" go beside the settings dialog.
    globals: <SettingsDialog screens={settingsScreens} />,
    // The floating call window: dialling, rings and calls.
    callWindow: <CallWindowHost />,
  };
  return <HomeFrame slots={slots} />;
}
