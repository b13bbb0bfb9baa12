// The receptionist's calendar: what this number books into, and the dialog
// that connects calendars and sets the booking rules.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { Icon } from "../../../ui/icons/Icon";
import { PROVIDER_NAMES, statusText } from "./bookingText";
import { CalendarDialog, ProviderIcon } from "./CalendarDialog";
import { bookingQuery, useConnections } from "./useCalendars";

export function CalendarSection({ numberId, lineName }: { numberId: string; lineName: string }) {
  const [open, setOpen] = useState(false);
  const connections = useConnections(open);
  const booking = useQuery(bookingQuery(numberId)).data ?? null;
  const connection = booking ? (connections.find((c) => c.id === booking.connection_id) ?? null) : null;
  return (
    <section className="flex flex-col gap-2 py-3" aria-label="Calendar" data-list-section="Calendar">
      <div className="flex items-start justify-between gap-4">
        <div className="flex min-w-0 flex-col gap-0.5">
          <h3 className="text-[13px] leading-[18px] font-medium">Calendar</h3>
          <p className="max-w-[448px] text-[12px] leading-[16px] text-fg-muted">Where this receptionist puts a booking. Mention it in a skill to let a caller take a slot.</p>
        </div>
        <Tooltip label="Connect a calendar">
          <PlainButton aria-label="Connect a calendar" onClick={() => setOpen(true)} className="flex size-8 shrink-0 items-center justify-center rounded-lg border border-line bg-surface text-fg-muted hover:bg-hover hover:text-fg">
            <Icon name="plus" size={16} />
          </PlainButton>
        </Tooltip>
      </div>
      {booking && connection ? (
        <PlainButton onClick={() => setOpen(true)} className="flex items-center gap-3 rounded-lg border border-line px-3 py-2 text-left hover:bg-hover" data-booking-row="">
          <ProviderIcon provider={connection.provider} />
          <span className="flex min-w-0 flex-1 flex-col">
            <span className="truncate text-[13px] font-medium">{booking.target_label ? `${PROVIDER_NAMES[connection.provider]} — ${booking.target_label}` : PROVIDER_NAMES[connection.provider]}</span>
            <span className="truncate text-[12px] text-fg-muted">{booking.duration_minutes ? `${connection.account} · ${booking.duration_minutes} minute bookings` : connection.account}</span>
          </span>
          <span className="text-[12px] text-fg-muted">{statusText(connection) ?? "Change"}</span>
        </PlainButton>
      ) : (
        <p className="rounded-lg border border-dashed border-line px-3 py-4 text-center text-[13px] text-fg-muted">No calendar yet. Connect one to let callers book a time.</p>
      )}
      {open && <CalendarDialog numberId={numberId} lineName={lineName} booking={booking} connections={connections} onClose={() => setOpen(false)} />}
    </section>
  );
}
