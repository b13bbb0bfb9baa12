import { useEffect, useState } from "react";
import { setPhoneNumberSenderId } from "../../../lib/api";
import { replyData } from "../../../lib/compliance";
import { useSettingsPlace } from "../../../lib/settings";
import { numberPageRow, useTextingGate } from "../../../lib/texting";
import { ActionButton } from "../../../ui/foundations/buttons";
import { Select } from "../../../ui/foundations/Select";
import { error as toastError, success as toastSuccess } from "../../../ui/foundations/toastStore";
import { SettingRow } from "../../../ui/settings";

const NOT_SET = "__not_set__";

/**
 * The number page's texting row: why the number cannot text yet and where to
 * fix it, or the sender ID it sends under. A choice shows until the synced
 * row carries it; a refused one puts the previous value back.
 */
export function TextingRow({ numberId }: { numberId: string }) {
  const texting = useTextingGate(numberId);
  const { navigate } = useSettingsPlace();
  const [chosen, setChosen] = useState<string | null>(null);
  const country = texting.number?.senderIdCountry ?? null;
  const approved = (texting.senderIds ?? []).filter((s) => s.status === "approved" && s.isoCountry === country);
  const row = numberPageRow(texting.gate, texting.canFile, approved.length);
  const current = texting.number?.senderIdName ?? null;
  const currentKey = approved.find((s) => s.name === current)?.id ?? NOT_SET;
  // The synced row caught up with the choice.
  useEffect(() => {
    if (chosen !== null && chosen === currentKey) setChosen(null);
  }, [chosen, currentKey]);
  if (!row) return null;

  const choose = async (key: string) => {
    if (key === (chosen ?? currentKey)) return;
    setChosen(key);
    try {
      await replyData(setPhoneNumberSenderId(numberId, key === NOT_SET ? {} : { sender_id_id: key }));
      toastSuccess("Sender ID updated");
    } catch {
      setChosen(null);
      toastError("Could not change the sender ID");
    }
  };

  return (
    <SettingRow
      title={row.title}
      description={row.text}
      control={
        row.menu ? (
          <Select
            ariaLabel={row.title}
            value={chosen ?? currentKey}
            options={[{ key: NOT_SET, label: "Not set" }, ...approved.map((s) => ({ key: s.id, label: s.name }))]}
            onSelect={(key) => void choose(key)}
          />
        ) : row.action ? (
          <ActionButton variant="secondary" onClick={() => navigate.show(row.tab)}>
            {row.action}
          </ActionButton>
        ) : undefined
      }
    />
  );
}
