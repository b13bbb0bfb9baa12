// The Numbers settings tab, a number's page and its setting pages and dialogs,
// and the buy-number dialog with the pool list and purchase it is built from.
// Each screen loads when it is first opened, so the home does not carry them.
import { lazy, Suspense, type ReactNode } from "react";
import type { SettingsDialogScreens, SettingsPageScreens } from "../settings";

const NumbersTabScreen = lazy(() => import("./components/NumbersTab").then((m) => ({ default: m.NumbersTab })));
const NumberPage = lazy(() => import("./components/NumberPage").then((m) => ({ default: m.NumberPage })));
const NumberSettingPage = lazy(() => import("./components/NumberSettingPage").then((m) => ({ default: m.NumberSettingPage })));
const RingTargetsDialog = lazy(() => import("./components/RingTargetsDialog").then((m) => ({ default: m.RingTargetsDialog })));
const UsersDialog = lazy(() => import("./components/UsersDialog").then((m) => ({ default: m.UsersDialog })));
const BuyNumberRoute = lazy(() => import("./buy/BuyNumberRoute").then((m) => ({ default: m.BuyNumberRoute })));

const loading = <p className="p-6 text-[13px] text-fg-muted">Loading…</p>;
const screen = (node: ReactNode) => <Suspense fallback={loading}>{node}</Suspense>;
const dialog = (node: ReactNode) => <Suspense fallback={null}>{node}</Suspense>;

export function NumbersTab() {
  return screen(<NumbersTabScreen />);
}

export const numberPages: SettingsPageScreens = {
  number: (page) => screen(<NumberPage numberId={page.id} />),
  "number-setting": (page) => screen(<NumberSettingPage numberId={page.numberId} setting={page.setting} />),
};

export const numberDialogs: SettingsDialogScreens = {
  "ring-targets": (entry, close) => dialog(<RingTargetsDialog numberId={entry.numberId} onClose={close} />),
  users: (entry, close) => dialog(<UsersDialog numberId={entry.numberId} onClose={close} />),
  "buy-number": (_entry, close) => dialog(<BuyNumberRoute onClose={close} />),
};

export { BuyNumberDialog, type BuyNumberDialogProps } from "./buy/BuyNumberDialog";
export { PoolList, type PoolListProps } from "./buy/PoolList";
export { usePoolSearch, type PoolSearch } from "./buy/usePoolSearch";
export { usePurchase } from "./buy/usePurchase";
export { capabilityQuery, type BoughtNumber, type PoolNumber } from "./buy/model";
