// The calendar dialog: connect mode (the workspace's connections, Google's
// sign-in and a Cal.com key) and booking mode (what this number books into
// and when a caller may book).
import { useEffect, useRef, useState, type ReactNode } from "react";
import { useBusinessHours } from "../../../lib/numbers";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { TextInput } from "../../../ui/foundations/fields";
import { Menu, MenuItem } from "../../../ui/foundations/Menu";
import { Select } from "../../../ui/foundations/Select";
import * as toasts from "../../../ui/foundations/toastStore";
import { Icon } from "../../../ui/icons/Icon";
import { Switch } from "../../../ui/inputs/Switch";
import { openableAddress, openOutside } from "../shared/outsideLinks";
import { BlockedDates } from "./BlockedDates";
import { BUFFERS, bookingBody, DURATIONS, durationText, dayText, INCREMENTS, initialBookingForm, NOTICES, PROVIDER_NAMES, statusText, WINDOWS, type BookingForm, type Connection, type NumberBooking } from "./bookingText";
import { useCalendarWrites, useTargets } from "./useCalendars";

export function ProviderIcon({ provider }: { provider: Connection["provider"] }) {
  return (
    <span className="flex size-8 shrink-0 items-center justify-center rounded-lg bg-sunken text-fg-muted" data-provider={provider}>
      <Icon name={provider === "google" ? "globe" : "link"} size={15} />
    </span>
  );
}

const minuteOptions = (values: readonly number[]) => values.map((v) => ({ key: String(v), label: durationText(v) }));
const dayOptions = (values: readonly number[]) => values.map((v) => ({ key: String(v), label: dayText(v) }));

export function CalendarDialog({ numberId, lineName, booking, connections, onClose }: { numberId: string; lineName: string; booking: NumberBooking | null; connections: readonly Connection[]; onClose: () => void }) {
  const writes = useCalendarWrites(numberId);
  const [form, setForm] = useState<BookingForm>(() => initialBookingForm(booking, connections));
  const [connectMode, setConnectMode] = useState(false);
  const [reconnecting, setReconnecting] = useState<Connection | null>(null);
  const [key, setKey] = useState("");
  // Refilled when the booking or the first connection really change while open,
  // not on every refetch, so a read after a disconnect keeps unsaved choices.
  const filled = useRef(JSON.stringify([booking, connections[0]?.id ?? null]));
  useEffect(() => {
    const now = JSON.stringify([booking, connections[0]?.id ?? null]);
    if (now === filled.current) return;
    filled.current = now;
    setForm(initialBookingForm(booking, connections));
  }, [booking, connections]);

  const chosen = connections.find((c) => c.id === form.connectionId) ?? null;
  const { targets, error: targetsError } = useTargets(chosen?.id ?? null, true);
  const inConnect = connectMode || !chosen;

  const leaveConnect = () => {
    setConnectMode(false);
    setReconnecting(null);
    setKey("");
  };
  const close = () => {
    setKey("");
    onClose();
  };
  const choose = (c: Connection) => {
    setForm((f) => ({ ...f, connectionId: c.id, targetRef: null, targetLabel: null }));
    leaveConnect();
  };

  const connect = async () => {
    const trimmed = key.trim();
    if (!trimmed) return;
    const result = await writes.connect(trimmed);
    if (!result.success) return toasts.error(result.error);
    const id = (result.reply as { data?: { id?: string } })?.data?.id ?? null;
    const again = reconnecting !== null;
    setForm((f) => ({ ...f, connectionId: id ?? f.connectionId, ...(again ? {} : { targetRef: null, targetLabel: null }) }));
    leaveConnect();
    toasts.success(again ? "Calendar reconnected" : "Calendar connected");
  };
  const google = async () => {
    const result = await writes.startGoogle();
    if (!result.success) return toasts.error(result.error);
    const address = openableAddress(result.address);
    if (!address) return toasts.error("Could not start the Google sign-in");
    openOutside(address);
  };
  const switchOne = async (c: Connection, on: boolean) => {
    const result = await writes.switchOn(c.id, on);
    if (!result.success) return toasts.error(result.error);
    toasts.success(on ? "Calendar turned on" : "Calendar turned off");
  };
  const disconnect = async (c: Connection) => {
    if (!window.confirm(`Disconnect ${c.account}? Any number booking into it stops offering times.`)) return;
    const result = await writes.disconnect(c.id);
    if (!result.success) return toasts.error(result.error);
    if (form.connectionId === c.id) setForm((f) => ({ ...f, connectionId: null, targetRef: null, targetLabel: null }));
    toasts.success("Calendar disconnected");
  };
  const reconnect = (c: Connection) => {
    if (c.provider === "google") return void google();
    setReconnecting(c);
    setKey("");
    setConnectMode(true);
  };
  const save = async () => {
    const body = bookingBody(form, targets);
    if (typeof body === "string") return toasts.error(body);
    const result = await writes.save(body);
    if (!result.success) return toasts.error(result.error);
    toasts.success("Booking settings saved");
    close();
  };

  return (
    <DialogShell
      open
      onOpenChange={(open) => !open && close()}
      level="nested"
      width={620}
      maxHeight={typeof window === "undefined" ? undefined : Math.round(window.innerHeight * 0.86)}
      title={
        <span className="flex items-center gap-2">
          Calendar <span className="font-normal text-fg-muted">{lineName || "This number"}</span>
          {!inConnect && chosen && (
            <span className="ml-2 inline-flex items-center gap-1.5 rounded-full border border-line px-2 py-0.5 text-[12px] font-normal" data-chosen-connection="">
              <Icon name={chosen.provider === "google" ? "globe" : "link"} size={12} />
              {chosen.account}
              <PlainButton className="font-medium text-accent" onClick={() => setConnectMode(true)}>
                Change
              </PlainButton>
            </span>
          )}
        </span>
      }
      footer={
        inConnect ? undefined : (
          <>
            <ActionButton variant="secondary" onClick={close}>
              Cancel
            </ActionButton>
            <ActionButton onClick={() => void save()} disabled={writes.busy.save}>
              {writes.busy.save ? "Saving…" : "Save"}
            </ActionButton>
          </>
        )
      }
    >
      {inConnect ? (
        <div className="flex flex-col gap-5" data-calendar-mode="connect">
          {connections.length > 0 && !reconnecting && (
            <Block title="Calendar" hint="Connected once for the workspace; another receptionist can book into the same one.">
              <ul className="flex flex-col overflow-hidden rounded-lg border border-line">
                {connections.map((c) => (
                  <li key={c.id} className="flex items-center gap-3 border-b border-line px-3 py-2 last:border-b-0 hover:bg-hover" data-connection={c.id}>
                    <PlainButton className="flex min-w-0 flex-1 items-center gap-3 text-left" onClick={() => choose(c)} aria-label={`${PROVIDER_NAMES[c.provider]} ${c.account}`}>
                      <ProviderIcon provider={c.provider} />
                      <span className="flex min-w-0 flex-col">
                        <span className="text-[13px] font-medium">{PROVIDER_NAMES[c.provider]}</span>
                        <span className="truncate text-[12px] text-fg-muted">{c.account}</span>
                      </span>
                      {statusText(c) && <span className="ml-auto text-[12px] text-warning">{statusText(c)}</span>}
                    </PlainButton>
                    <Menu
                      trigger={
                        <PlainButton aria-label={`Actions for ${c.account}`} className="flex size-7 items-center justify-center rounded-md text-fg-muted hover:bg-hover">
                          <Icon name="moreHorizontal" size={16} />
                        </PlainButton>
                      }
                      align="end"
                    >
                      <MenuItem onSelect={() => reconnect(c)}>Reconnect</MenuItem>
                      <MenuItem onSelect={() => void switchOne(c, c.state !== "on")}>{c.state !== "on" ? "Turn on" : "Turn off"}</MenuItem>
                      <MenuItem tone="destructive" onSelect={() => void disconnect(c)}>
                        Disconnect
                      </MenuItem>
                    </Menu>
                  </li>
                ))}
              </ul>
            </Block>
          )}
          <Block
            title={reconnecting ? "Reconnect this calendar" : "Connect a calendar"}
            hint={reconnecting ? `Paste a fresh key for ${reconnecting.account}. The number keeps what it books into.` : "Google signs you in; Cal.com takes a key. Neither books anything until a skill asks."}
          >
            <div className="flex flex-col gap-3">
              {!reconnecting && (
                <ActionButton variant="secondary" className="self-start" onClick={() => void google()} disabled={writes.busy.google}>
                  {writes.busy.google ? "Opening…" : "Sign in with Google"}
                </ActionButton>
              )}
              <label className="flex flex-col gap-1.5">
                <span className="text-[13px] font-medium">Cal.com API key</span>
                <span className="flex gap-2">
                  <TextInput type="password" autoComplete="off" spellCheck={false} aria-label="Cal.com API key" placeholder="cal_live_…" value={key} onChange={(e) => setKey(e.target.value)} className="flex-1" />
                  <ActionButton onClick={() => void connect()} disabled={key.trim() === "" || writes.busy.connect}>
                    {writes.busy.connect ? "Checking…" : "Connect"}
                  </ActionButton>
                </span>
              </label>
              {chosen && (
                <PlainButton className="self-start text-[12px] text-fg-muted hover:text-fg" onClick={leaveConnect}>
                  Back to {chosen.account}
                </PlainButton>
              )}
            </div>
          </Block>
        </div>
      ) : (
        <BookingFields form={form} setForm={setForm} connection={chosen!} targets={targets} targetsError={targetsError} numberId={numberId} />
      )}
    </DialogShell>
  );
}

function Block({ title, hint, children }: { title: string; hint?: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-2" aria-label={title}>
      <h3 className="text-[13px] font-semibold">{title}</h3>
      {hint && <p className="text-[12px] text-fg-muted">{hint}</p>}
      {children}
    </section>
  );
}

function Line({ title, note, children }: { title: string; note?: string; children: ReactNode }) {
  return (
    <div className="flex items-center justify-between gap-4 py-1.5">
      <span className="flex min-w-0 flex-col">
        <span className="text-[13px]">{title}</span>
        {note && <span className="text-[12px] text-fg-muted">{note}</span>}
      </span>
      <span className="shrink-0">{children}</span>
    </div>
  );
}

function BookingFields({ form, setForm, connection, targets, targetsError, numberId }: { form: BookingForm; setForm: (f: (prev: BookingForm) => BookingForm) => void; connection: Connection; targets: ReturnType<typeof useTargets>["targets"]; targetsError: string | null; numberId: string }) {
  const calcom = connection.provider === "calcom";
  const writable = targets.filter((t) => t.writable);
  const target = targets.find((t) => t.reference === form.targetRef) ?? null;
  const { hours } = useBusinessHours(numberId);
  const set = (patch: Partial<BookingForm>) => setForm((f) => ({ ...f, ...patch }));
  const ownLength = calcom && target?.duration_minutes ? target.duration_minutes : null;
  return (
    <div className="flex flex-col gap-5" data-calendar-mode="booking">
      <Block title="Add bookings to" hint={calcom ? "A Cal.com event type carries its own length, buffers and questions." : "The one calendar we write to. Only calendars you can write to are offered."}>
        {targetsError && <p className="text-[12px] text-danger">{targetsError}</p>}
        <Line title={calcom ? "Event type" : "Which calendar"}>
          <Select
            value={form.targetRef}
            label={target?.label ?? (calcom ? "Choose an event type" : "Choose a calendar")}
            options={writable.map((t) => ({ key: t.reference, label: t.label }))}
            ariaLabel={calcom ? "Event type" : "Which calendar"}
            menuWidth="wide"
            onSelect={(ref) => set({ targetRef: ref, targetLabel: targets.find((t) => t.reference === ref)?.label ?? null })}
          />
        </Line>
        <Line title="How long a booking is" note={ownLength ? "Set by the event type." : undefined}>
          {ownLength ? <span className="text-[13px]">{durationText(ownLength)}</span> : <Select value={String(form.duration)} label={durationText(form.duration)} options={minuteOptions(DURATIONS)} ariaLabel="How long a booking is" onSelect={(k) => set({ duration: Number(k) })} />}
        </Line>
      </Block>
      <Block title="Check for conflicts" hint={calcom ? "Cal.com already checks the calendars its owner connected, so there is nothing to repeat here." : "Read, never written to. A time that is busy on any of these is never offered."}>
        {calcom ? (
          <p className="text-[13px] text-fg-muted">Handled by Cal.com</p>
        ) : (
          targets.map((t) => {
            const booked = t.reference === form.targetRef;
            return (
              <Line key={t.reference} title={t.label} note={booked ? "Always checked — it is the one being booked" : undefined}>
                <Switch
                  checked={booked || form.conflicts.includes(t.reference)}
                  disabled={booked}
                  label={`Check ${t.label} for conflicts`}
                  onChange={(on) => set({ conflicts: on ? [...form.conflicts.filter((r) => r !== t.reference), t.reference] : form.conflicts.filter((r) => r !== t.reference) })}
                />
              </Line>
            );
          })
        )}
      </Block>
      <Block title="When a caller may book" hint="Every time this panel offers has already passed all of these.">
        <Line title="Booking hours" note="Set once, on the number — a caller can never book an hour nobody answers">
          <span className="flex flex-col items-end text-[13px]">
            {hours?.enabled ? "From business hours" : "Mon–Fri, 9 to 5"}
            {!hours?.enabled && <span className="text-[12px] text-fg-muted">Business hours are switched off</span>}
          </span>
        </Line>
        <Line title="Timezone" note="Every time a caller hears is read in this zone">
          <span className="flex flex-col items-end text-[13px]">
            {hours?.timezone.name || hours?.timezone.id || "Not set"}
            <span className="text-[12px] text-fg-muted">From business hours</span>
          </span>
        </Line>
        <Line title="Buffer before and after" note="So whoever takes it is not already late for the next one">
          <Select value={String(form.buffer)} label={durationText(form.buffer)} options={minuteOptions(BUFFERS)} ariaLabel="Buffer before and after" onSelect={(k) => set({ buffer: Number(k) })} />
        </Line>
        <Line title="Minimum notice" note="Stops a caller taking a slot that starts in four minutes">
          <Select value={String(form.notice)} label={durationText(form.notice)} options={minuteOptions(NOTICES)} ariaLabel="Minimum notice" onSelect={(k) => set({ notice: Number(k) })} />
        </Line>
        <Line title="Start time increments" note="Offer half past, never seven minutes past">
          <Select value={String(form.increment)} label={durationText(form.increment)} options={minuteOptions(INCREMENTS)} ariaLabel="Start time increments" onSelect={(k) => set({ increment: Number(k) })} />
        </Line>
        <Line title="How far out a caller can book" note="Keeps the diary from filling with things that will move">
          <Select value={String(form.window)} label={dayText(form.window)} options={dayOptions(WINDOWS)} ariaLabel="How far out a caller can book" onSelect={(k) => set({ window: Number(k) })} />
        </Line>
        <Line title="Blocked dates" note="Days nobody is in — a bank holiday, a week away. Never offered, never booked">
          <BlockedDates periods={form.blocked} onChange={(blocked) => set({ blocked })} />
        </Line>
      </Block>
      <p className="text-[12px] text-fg-muted">Only an owner, an admin or a manager can change these.</p>
    </div>
  );
}
