// "Where you're rung": how many devices ring, and a popover switching each.
import { useRef, useState } from "react";
import { PlainButton } from "../../../ui/foundations/buttons";
import { FloatingPanel } from "../../../ui/foundations/FloatingPanel";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";
import { Switch } from "../../../ui/inputs/Switch";
import { SettingsItem } from "../../settings";
import { useRingDevices } from "../hooks/useRingDevices";
import { ringSummary, ringsOn } from "../model/ringDevices";

const notify = { success: (m: string) => showSuccess(m), error: (m: string) => showError(m) };

export function RingDevicesItem() {
  const { devices, disabled, busy, setRinging } = useRingDevices(notify);
  const [open, setOpen] = useState(false);
  const anchor = useRef<HTMLButtonElement>(null);
  const summary = ringSummary(devices, disabled);
  return (
    <>
      <SettingsItem
        title={summary.title}
        description={summary.description}
        control={
          <PlainButton ref={anchor} aria-expanded={open} onClick={() => setOpen((o) => !o)} className="text-[13px] font-medium text-accent hover:underline">
            change
          </PlainButton>
        }
      />
      <FloatingPanel open={open} anchorRef={anchor} onDismiss={() => setOpen(false)} width={300} placement="bottom-end" label="Ring me on">
        <div className="flex flex-col p-2" role="group" aria-label="Ring me on">
          <p className="px-2 pt-1 pb-2 text-[12px] font-semibold text-fg-muted">Ring me on</p>
          {devices.map((d) => (
            <div key={d.clientType} className="flex items-center justify-between gap-3 rounded-md px-2 py-1.5">
              <span className="flex min-w-0 items-center gap-2 text-[13px]">
                <span className="truncate">{d.label}</span>
                {d.current && <span className="shrink-0 rounded-full bg-accent-soft px-1.5 py-0.5 text-[11px] font-medium text-accent">This device</span>}
              </span>
              <Switch size="sm" checked={ringsOn(d, disabled)} disabled={busy} label={`Ring on ${d.label}`} onChange={(on) => void setRinging(d, on)} />
            </div>
          ))}
        </div>
      </FloatingPanel>
    </>
  );
}
