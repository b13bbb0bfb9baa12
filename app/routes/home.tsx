import { redirect } from "react-router";
import { tokenStore } from "../lib/api";
import { useAcceptedRingTakeover } from "../lib/shell";
import { database, type PhoneNumber } from "../lib/db";
import { phoneNumbersTable } from "../lib/db/schema/phoneNumbers";
import { ConnectionBanner, ConnectionStatusRow } from "../features/connection-status";
import { DeveloperFlagsPage } from "../features/developer/components/flags-page";
import { HomeFrame, type HomeSlots } from "../features/home";
import { ContactsPage, NewContactPanel } from "../features/contacts";
import { SettingsDialog, type SettingsScreens } from "../features/settings";
import { NotBuiltPane } from "../ui/foundations/NotBuilt";
import { useHomeSections } from "./home.sections";

// The home renders with the team's numbers already read from the local
// database, then follows the table: the first history sync after a sign-in
// fills it while the home is on screen.
export async function clientLoader() {
  if (!tokenStore.hasStoredToken()) throw redirect("/login");
  const phoneNumbers = await database.get<PhoneNumber>(phoneNumbersTable.name).query().fetch();
  return { phoneNumberCount: phoneNumbers.length };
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
  // A ring accepted in the shell's toast goes to the registered ring presenter.
  useAcceptedRingTakeover();
  // The conversation-seen baseline is recorded here when the home mounts, once unread state is built.
  const sections = useHomeSections();
  const slots: HomeSlots = {
    // The get-app and account-verification banners are not built yet; they go above the connection banner.
    banners: <ConnectionBanner />,
    statusRow: <ConnectionStatusRow />,
    panes,
    sections,
    newContactPanel: <NewContactPanel />,
    // Search palette, dialer, new message and the activity feed: not built yet (their controls say so).
    actions: {},
    // The search palette, new-message dialog, set-up window and "Balance added" go beside the settings dialog.
    globals: <SettingsDialog screens={settingsScreens} />,
    // The floating call window goes here.
    callWindow: null,
  };
  return <HomeFrame slots={slots} />;
}
