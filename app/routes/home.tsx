import { lazy, Suspense, useEffect } from "react";
import { redirect } from "react-router";
import { tokenStore } from "../lib/api";
import { useAcceptedRingTakeover } from "../lib/shell";
import { database, type PhoneNumber } from "../lib/db";
import { phoneNumbersTable } from "../lib/db/schema/phoneNumbers";
import { useWindowAccept } from "../features/calls";
import { CallsPage } from "../features/calls/history";
import { CallPanel } from "../features/calls/panel";
import { ConnectionBanner, ConnectionStatusRow } from "../features/connection-status";
import { DeveloperFlagsPage } from "../features/developer/components/flags-page";
import { AskConnection, AskPane } from "../features/ask";
import { SetupWindowHost } from "../features/setup-window";
import { setupWindowSlots } from "./composition/setupWindowSlots";
import { HomeFrame, OpenSidebarButton, type HomeSlots } from "../features/home";
import { ContactsPage, NewContactPanel, connectCalling, connectMessaging, contactSearchConditions } from "../features/contacts";
import { connectCommentsSeen } from "../features/comments";
import { DialerProvider, useDialerContext } from "../features/dialer";
import { PhoneInboxPane, TeamInboxPane, ViewsSection, WhatsappInboxPane, connectNotificationReads, markSeen, useSeenBaseline } from "../features/inbox";
import { ActivityBadge, ActivityFeed, markNotificationsRead, setCommentSeenMarker, toggleActivityFeed, useUnreadNotificationCount } from "../features/activity";
import { NewMessageDialog, openMessageLine, openNewMessage, openPhoneConversationAt } from "../features/new-message";
import { ThreadFromAddress } from "../features/threads";
import { inboxThread, teamThread } from "./composition/InboxThread";
import { whatsappThread } from "./composition/WhatsappThread";
import { WhatsappTemplateDialogs } from "../features/whatsapp/templates";
import { AskQuestionDialogHost } from "../features/whatsapp/interactive";
import { DialerCallWindow } from "./composition/DialerCallWindow";
import { AnalyticsPane } from "./composition/AnalyticsPane";
import { SettingsDialog, type SettingsPageScreens, type SettingsScreens } from "../features/settings";
import { numberDialogs, numberPages, NumbersTab } from "../features/numbers";
import { callFlowDialogs } from "../features/callflow/dialogs";
import { ReceptionistPage, SetUpReceptionist } from "../features/receptionist";
import { SenderSettingsPage, WhatsappSettingsTab } from "../features/whatsapp";
import { InviteDialog, MemberGroupsTab, RolePage, RolesTab, TeamTab } from "../features/team";
import { settingsDialogStore } from "../lib/settings";
import { DeskPhonesTab, TrunkPage, TrunksTab } from "../features/trunks";
import { ApiKeysTab, WebhookPage, WebhooksTab } from "../features/developer";
import { BillingTab, billingDialogs } from "../features/billing";
import { ActionButton } from "../ui/foundations/buttons";
import { useFlag } from "../lib/flags";
import { BalanceAddedDialog, GetAppBanner, VerificationBanner, type RequirementsFormSlot } from "../features/banners";
import { SearchPalette, openSearchPalette } from "../features/search";
import { useGlobalShortcut } from "../ui/foundations/useGlobalShortcut";
import { QueueForm, QueueLivePage, QueuePage, QueuePane, QueuesSection, QueuesTab, useMyQueues } from "../features/queues";

// The home renders with the team's numbers already read from the local
// database, then follows the table: the first history sync after a sign-in
// fills it while the home is on screen.
export async function clientLoader() {
  if (!tokenStore.hasStoredToken()) throw redirect("/login");
  const phoneNumbers = await database.get<PhoneNumber>(phoneNumbersTable.name).query().fetch();
  return { phoneNumberCount: phoneNumbers.length };
}

/** The sidebar sections other areas fill: assignment views and call queues. */
function useHomeSections(): HomeSlots["sections"] {
  const queuesOn = useFlag("enable_call_queues");
  // Hidden without a queue of the user's own (or, for a manager, any queue):
  // a member in no queue gets no empty heading.
  const mine = useMyQueues();
  return {
    views: <ViewsSection />,
    callQueues: queuesOn && mine.length > 0 ? <QueuesSection queues={mine} /> : null,
  };
}


// Reading a mention marks its comment thread seen; "Mark as read" on a row
// also reads that conversation's notifications.
setCommentSeenMarker(markSeen);
// An open comment list marks its call or text's comments seen.
connectCommentsSeen((parentId, newestAt) => void markSeen(`comments:${parentId}`, newestAt));
connectNotificationReads(markNotificationsRead);

// The contact menu's "Message" and its recent activity open conversations through the new-message routines.
connectMessaging({
  openMessageLine: (line) => void openMessageLine(line),
  openConversationAtEntry: (entry) =>
    openPhoneConversationAt({ phoneNumberId: entry.phoneNumberId, contactE164: entry.number, contactName: entry.name, at: entry.at.getTime(), entryId: entry.entryId, isSaved: entry.saved }),
});

// A call clicked in a calls list opens in the side panel on its comments.
let panelRequests = 0;
const callPanel = (call: { serverId: string; tab: "comments" }, close: () => void) => (
  <CallPanel key={call.serverId} serverId={call.serverId} tab={call.tab} request={++panelRequests} onClose={close} />
);

// Screens other areas fill; until then each place says which screen it is.
const panes: HomeSlots["panes"] = {
  // "?thread=<id>" (or "?teammate=<user id>") opens one conversation here by its address.
  phoneInbox: <ThreadFromAddress fallback={<PhoneInboxPane thread={inboxThread} />} />,
  phoneCalls: <CallsPage renderPanel={callPanel} />,
  team: <TeamInboxPane thread={teamThread} />,
  whatsapp: <WhatsappInboxPane thread={whatsappThread} />,
  whatsappCalls: <CallsPage kind="whatsapp" renderPanel={callPanel} />,
  contacts: <ContactsPage />,
  analytics: <AnalyticsPane />,
  queue: <QueuePane />,
  // The assistant draws its own header; narrow screens keep the sidebar button in it.
  ask: <AskPane leading={<OpenSidebarButton />} />,
};

// The call-flow editor's openings into screens of other areas: the
// receptionist dialog; the queue form saves back to the step.
const settingsDialogs = {
  ...numberDialogs,
  invite: (_entry: unknown, close: () => void) => <InviteDialog onClose={close} />,
  ...billingDialogs,
  ...callFlowDialogs({
    setUpReceptionist: (numberId) => <SetUpReceptionist numberId={numberId} />,
    queueForm: (queueId, done) => <QueueForm queueId={queueId} onSaved={done} />,
  }),
};

// A number's receptionist page comes from the receptionist area; its other settings from the numbers area.
const receptionistOr: NonNullable<SettingsPageScreens["number-setting"]> = (page) =>
  page.setting === "receptionist" ? <ReceptionistPage numberId={page.numberId} /> : numberPages["number-setting"]!(page);

// Loaded when its tab first opens.
const SnippetsSettingsPage = lazy(() => import("../features/snippets").then((m) => ({ default: m.SnippetsSettingsPage })));
const SoundsSettingsPage = lazy(() => import("../features/sounds").then((m) => ({ default: m.SoundsSettingsPage })));
const AccountTab = lazy(() => import("../features/account").then((m) => ({ default: m.AccountTab })));
const PreferencesTab = lazy(() => import("../features/account").then((m) => ({ default: m.PreferencesTab })));
const SessionsTab = lazy(() => import("../features/account").then((m) => ({ default: m.SessionsTab })));
const ComplianceTab = lazy(() => import("../features/compliance").then((m) => ({ default: m.ComplianceTab })));
const SenderIdsTab = lazy(() => import("../features/texting").then((m) => ({ default: m.SenderIdsTab })));
const TextingTab = lazy(() => import("../features/texting").then((m) => ({ default: m.TextingTab })));
const CountryRequirementsForm = lazy(() => import("../features/compliance").then((m) => ({ default: m.CountryRequirementsForm })));

// The documents dialog's form: the team country's requirements; the dialog submits.
const requirementsForm: RequirementsFormSlot = (props) => (
  <Suspense fallback={null}>
    <CountryRequirementsForm {...props} />
  </Suspense>
);

// The settings tabs built so far; the others say they are not built yet.
const settingsScreens: SettingsScreens = {
  account: (
    <Suspense fallback={null}>
      <AccountTab />
    </Suspense>
  ),
  preferences: (
    <Suspense fallback={null}>
      <PreferencesTab />
    </Suspense>
  ),
  sessions: (
    <Suspense fallback={null}>
      <SessionsTab />
    </Suspense>
  ),
  team: <TeamTab />,
  groups: <MemberGroupsTab />,
  roles: <RolesTab />,
  developer: <DeveloperFlagsPage />,
  snippets: (
    <Suspense fallback={null}>
      <SnippetsSettingsPage />
    </Suspense>
  ),
  numbers: <NumbersTab />,
  compliance: (
    <Suspense fallback={null}>
      <ComplianceTab />
    </Suspense>
  ),
  texting: (
    <Suspense fallback={null}>
      <TextingTab />
    </Suspense>
  ),
  "sender-ids": (
    <Suspense fallback={null}>
      <SenderIdsTab />
    </Suspense>
  ),
  whatsapp: <WhatsappSettingsTab />,
  billing: <BillingTab />,
  "call-queues": <QueuesTab />,
  sounds: (
    <Suspense fallback={null}>
      <SoundsSettingsPage />
    </Suspense>
  ),
  "byo-trunks": <TrunksTab />,
  "desk-phones": <DeskPhonesTab />,
  api: <ApiKeysTab />,
  webhooks: <WebhooksTab />,
};

// A role's page goes back to the list, or on to a role just made from it.
const rolePage = (page: { id: string }) => {
  const { navigate } = settingsDialogStore.getState();
  return <RolePage key={page.id} roleId={page.id} onBack={() => navigate.back()} onOpenRole={(role) => navigate.show("roles", [{ kind: "role", id: role.id }])} />;
};

export default function Home(_props: { loaderData?: { phoneNumberCount: number } }) {
  return (
    <DialerProvider>
      <SignedInHome />
    </DialerProvider>
  );
}

function SignedInHome() {
  const dialer = useDialerContext();
  // The contact menus' "Call" places calls through the dialer.
  useEffect(() => {
    connectCalling(dialer.startCall);
    return () => connectCalling(null);
  }, [dialer.startCall]);
  // A ring accepted in the shell's toast is answered by the call window's Accept.
  useAcceptedRingTakeover(useWindowAccept());
  // The conversation-seen baseline is recorded when the home mounts.
  useSeenBaseline();
  const sections = useHomeSections();
  const unreadNotifications = useUnreadNotificationCount();
  useGlobalShortcut("mod+k", openSearchPalette);
  const slots: HomeSlots = {
    banners: (
      <>
        <GetAppBanner />
        <VerificationBanner requirementsForm={requirementsForm} />
        <ConnectionBanner />
      </>
    ),
    statusRow: <ConnectionStatusRow />,
    panes,
    sections,
    newContactPanel: <NewContactPanel />,
    actions: { search: openSearchPalette, newCall: dialer.open, newMessage: openNewMessage, activity: toggleActivityFeed },
    activityBadge: <ActivityBadge count={unreadNotifications} />,
    // The search palette, new-message dialog, set-up window and "Balance added" go beside the settings dialog.
    globals: (
      <>
        <SettingsDialog
          screens={settingsScreens}
          pages={{
            ...numberPages,
            "number-setting": receptionistOr,
            sender: (page) => <SenderSettingsPage senderId={page.id} />,
            role: rolePage,
            trunk: (page) => <TrunkPage trunkId={page.id} />,
            webhook: (page) => <WebhookPage webhookId={page.id} />,
            queue: (page) => <QueuePage key={page.id ?? "new"} queueId={page.id} />,
            "queue-live": (page) => <QueueLivePage queueId={page.id} />,
          }}
          dialogs={settingsDialogs}
        />
        <NewMessageDialog contactConditions={contactSearchConditions} />
        <ActivityFeed />
        <WhatsappTemplateDialogs />
        <AskQuestionDialogHost />
        <AskConnection />
        <SetupWindowHost slots={setupWindowSlots} />
        <BalanceAddedDialog />
        <SearchPalette />
      </>
    ),
    // The floating call window: dialling, rings and calls.
    callWindow: <DialerCallWindow />,
  };
  return <HomeFrame slots={slots} />;
}
