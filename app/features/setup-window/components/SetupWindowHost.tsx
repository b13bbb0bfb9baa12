// Opens the set-up window once the service owes it and the numbers are in;
// it hides, keeping its place, while a ring or a call is up.
import { useCall, useHomeCalling } from "../../calls";
import { createTableStore, useTableStore, type PhoneNumber } from "../../../lib/db";
import { phoneNumbersTable } from "../../../lib/db/schema/phoneNumbers";
import { useCloseSetupWindow, useSetupWindowOwed } from "../hooks/useSetupWindowOwed";
import type { SetupWindowSlots } from "../slots";
import { SetupWindow } from "./SetupWindow";

const numbersStore = createTableStore<PhoneNumber>(phoneNumbersTable.name, ["phone_number", "name"]);

export function SetupWindowHost({ slots }: { slots: SetupWindowSlots }) {
  const owed = useSetupWindowOwed();
  const numbers = useTableStore(numbersStore);
  const close = useCloseSetupWindow();
  const call = useCall(useHomeCalling().client);
  if (!owed.owed || !numbers.loaded) return null;
  const busy = call.inboundRings.length > 0 || call.isActive;
  return <SetupWindow country={owed.country} firstNumberId={numbers.records[0]?.serverId ?? null} hidden={busy} onClose={close} slots={slots} />;
}
