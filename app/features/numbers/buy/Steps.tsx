// The buy-number dialog's last two steps: sent for review, and bought.
import type { ReactNode } from "react";
import { COMPLIANCE_DOCUMENTS_ADDRESS } from "../../../lib/compliance";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { Icon } from "../../../ui/icons/Icon";
import { nextChargeDate, type BoughtNumber } from "./model";
import { CapabilityIcons } from "./PoolList";

function Tick() {
  return (
    <span className="flex size-10 items-center justify-center rounded-full bg-green-100 text-green-700 dark:bg-green-900/40 dark:text-green-300">
      <Icon name="check" size={20} />
    </span>
  );
}

function Rows({ rows }: { rows: Array<[ReactNode, ReactNode]> }) {
  return (
    <dl className="flex flex-col divide-y divide-line rounded-lg border border-line">
      {rows.map(([k, v], i) => (
        <div key={i} className="flex items-center justify-between gap-3 px-3 py-2 text-[13px]">
          <dt className="text-fg-muted">{k}</dt>
          <dd className="font-medium">{v}</dd>
        </div>
      ))}
    </dl>
  );
}

export function SentStep({ country, email }: { country: string | null; email: string | null }) {
  const name = country ?? "That country";
  return (
    <div className="flex flex-col gap-4" data-step="sent">
      <div className="flex flex-col items-center gap-2 text-center">
        <Tick />
        <p className="text-[12px] font-medium text-fg-muted">{name}</p>
        <p className="text-[14px]">Everything {name} asks for is now with a reviewer.</p>
      </div>
      <Rows
        rows={[
          ["You sent it", "Just now"],
          ["We check it", "Usually the same day"],
          [`${name} checks it`, "2–3 working days"],
        ]}
      />
      <p className="text-[13px] text-fg-muted">
        {email ? `We’ll write to ${email} the moment it moves.` : "We’ll write to you the moment it moves."} Nothing here needs you to wait on this screen.
      </p>
    </div>
  );
}

export function BoughtStep({ bought, country, payment }: { bought: BoughtNumber; country: string; payment: string }) {
  return (
    <div className="flex flex-col gap-4" data-step="bought">
      <div className="flex flex-col items-center gap-1.5 text-center">
        <Tick />
        <p className="text-[18px] font-semibold tabular-nums">{displayNumber(bought.phone_number)}</p>
        <p className="flex items-center gap-1.5 text-[13px] text-fg-muted">
          {country} · <CapabilityIcons capability={bought.capability ?? []} />
        </p>
      </div>
      <Rows
        rows={[
          ["Charged today", `$${bought.charged_usd}`],
          [`Next charge, ${nextChargeDate(bought.created_at)}`, `$${bought.monthly_price_usd}`],
          ["Payment method", payment],
        ]}
      />
      {bought.state === "awaiting_compliance" && (
        <p role="note" className="rounded-md border border-amber-300 bg-amber-50 px-3 py-2 text-[13px] text-amber-950 dark:border-amber-700 dark:bg-amber-900/30 dark:text-amber-100">
          Not live yet — we've emailed you what {country} asks for. Send it to {COMPLIANCE_DOCUMENTS_ADDRESS} and the number starts taking calls once we have checked it.
        </p>
      )}
    </div>
  );
}
