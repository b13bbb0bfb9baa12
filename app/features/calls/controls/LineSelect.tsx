// "Call from": which of the team's lines dials out, for calls that have no
// line of their own (teammate calls).
import { Select } from "../../../ui/foundations/Select";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import type { OwnLineOption } from "./directory";

export function LineSelect({ lines, value, onChange, z }: { lines: OwnLineOption[]; value: string | null; onChange: (e164: string) => void; z?: number }) {
  if (lines.length === 0) return <span className="text-[12px] text-fg-subtle">No lines to call from</span>;
  return (
    <Select
      ariaLabel="Call from"
      value={value}
      z={z}
      menuWidth="wide"
      options={lines.map((l) => ({ key: l.e164, label: `${l.emoji ? `${l.emoji} ` : ""}${l.name}`, hint: displayNumber(l.e164) }))}
      onSelect={onChange}
      className="max-w-[220px]"
    />
  );
}
