// The Numbers settings tab, a number's page and its setting pages and dialogs.
import type { SettingsDialogScreens, SettingsPageScreens } from "../settings";
import { NumberPage } from "./components/NumberPage";
import { NumbersTab } from "./components/NumbersTab";
import { NumberSettingPage } from "./components/NumberSettingPage";
import { RingTargetsDialog } from "./components/RingTargetsDialog";
import { UsersDialog } from "./components/UsersDialog";

export { NumbersTab };

export const numberPages: SettingsPageScreens = {
  number: (page) => <NumberPage numberId={page.id} />,
  "number-setting": (page) => <NumberSettingPage numberId={page.numberId} setting={page.setting} />,
};

export const numberDialogs: SettingsDialogScreens = {
  "ring-targets": (entry, close) => <RingTargetsDialog numberId={entry.numberId} onClose={close} />,
  users: (entry, close) => <UsersDialog numberId={entry.numberId} onClose={close} />,
};
