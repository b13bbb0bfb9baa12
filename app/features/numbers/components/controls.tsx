// Row controls of the number settings: each changes at once, sends its
// write, shows its toast and returns to the stored value on failure. The
// picked value stays shown until the write it started settles.
import type { ReactNode } from "react";
import { Select, type SelectOption } from "../../../ui/foundations/Select";
import { toastResult, type MutationResult } from "../../../ui/foundations/toastStore";
import { usePendingValue } from "../../../ui/foundations/usePendingValue";
import { ActionButton } from "../../../ui/foundations/buttons";
import { Switch } from "../../../ui/inputs/Switch";

export function SavingSwitch({ stored, label, write, toasts }: { stored: boolean; label: string; write: (next: boolean) => Promise<MutationResult>; toasts: [on: string, off: string] }) {
  const [shown, change] = usePendingValue(stored);
  return <Switch checked={shown} label={label} onChange={(next) => void change(next, () => toastResult(write(next), next ? toasts[0] : toasts[1]))} />;
}

/**
 * A menu that saves its choice. `stored` is the raw stored value: choosing
 * it does nothing, and a value outside the options shows the first one.
 */
export function SavingSelect({
  stored,
  options,
  label,
  write,
  toast,
}: {
  stored: string | null;
  options: readonly SelectOption<string>[];
  label: string;
  write: (next: string) => Promise<MutationResult>;
  toast: string;
}) {
  const [shown, change] = usePendingValue<string | null>(stored);
  const visible = options.some((o) => o.key === shown) ? shown : (options[0]?.key ?? null);
  return (
    <Select
      value={visible}
      options={options}
      ariaLabel={label}
      onSelect={(next) => {
        if (next === stored && shown === stored) return;
        void change(next, () => toastResult(write(next), toast));
      }}
    />
  );
}

export function ConfigureButton({ onClick, children = "Configure" }: { onClick: () => void; children?: ReactNode }) {
  return (
    <ActionButton variant="secondary" onClick={onClick}>
      {children}
    </ActionButton>
  );
}
