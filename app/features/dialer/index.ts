// The dialer: the provider the signed-in home is wrapped in, the dial phase
// of the call window, and the line chooser other screens reuse.
export { DialerProvider, useDialerContext, useOptionalDialer, type DialerContextValue, type StartCallOptions } from "./DialerProvider";
export { ComposeView, useContactsBeside, CONTACTS_BESIDE_QUERY } from "./components/ComposeView";
export { DialerDialog } from "./components/DialerDialog";
export { Keypad } from "./components/Keypad";
export { LineChooser, type ChooserLine } from "./components/LineChooser";
export { ContactsPanel } from "./components/ContactsPanel";
export { selectedLineStore, recentCallsStore } from "./stores";
export type { DialerLine } from "./lines";
export type { Readout } from "./numberEntry";
