// "When no one answers" and "Out of business hours": the receptionist's two
// triggers, each with a picture of when it runs and what the number does
// when the trigger is off.
import type { ReactNode } from "react";
import { useBusinessHours, useTeamDirectory, type NumberDetail } from "../../../lib/numbers";
import { useGreetings } from "../../../lib/sounds";
import { Avatar } from "../../../ui/foundations/Avatar";
import { ActionButton } from "../../../ui/foundations/buttons";
import { Menu, MenuGroupLabel, MenuItem, MenuSeparator } from "../../../ui/foundations/Menu";
import { Icon } from "../../../ui/icons/Icon";
import { Switch } from "../../../ui/inputs/Switch";
import { fallbackLabel, type Fallback } from "../model/form";
import { hoursPicture, NOT_SET_PICTURE, type HoursPicture } from "../model/hoursCaption";
import { ringCaption, ringSeconds } from "../model/ringTime";
import type { ReceptionistEditor } from "../hooks/useReceptionistEditor";

export function TriggerCards({ editor, menuZ }: { editor: ReceptionistEditor; menuZ?: number }) {
  const { form, detail, change } = editor;
  if (!form || !detail) return null;
  return (
    <div className="@container">
      <div className="grid grid-cols-1 gap-3 @[600px]:grid-cols-2">
        <TriggerCard
          title="When no one answers"
          description="Takes over when a call rings out unanswered."
          on={form.noAnswer}
          onChange={(noAnswer) => change({ noAnswer })}
          fallback={form.noAnswerFallback}
          onFallback={(noAnswerFallback) => change({ noAnswerFallback })}
          picture={<NoAnswerPicture detail={detail} />}
          menuZ={menuZ}
        />
        <TriggerCard
          title="Out of business hours"
          description="Answers calls that arrive while you’re closed."
          on={form.outOfHours}
          onChange={(outOfHours) => change({ outOfHours })}
          fallback={form.outOfHoursFallback}
          onFallback={(outOfHoursFallback) => change({ outOfHoursFallback })}
          picture={<HoursBar numberId={detail.id} />}
          menuZ={menuZ}
        />
      </div>
    </div>
  );
}

function TriggerCard(props: {
  title: string;
  description: string;
  on: boolean;
  onChange(on: boolean): void;
  fallback: Fallback;
  onFallback(f: Fallback): void;
  picture: ReactNode;
  menuZ?: number;
}) {
  return (
    <section aria-label={props.title} data-trigger-card={props.title} className="flex flex-col gap-3 rounded-lg border border-line bg-surface p-3">
      <div className="flex items-start justify-between gap-3">
        <span className="flex flex-col gap-0.5">
          <span className="text-[13px] leading-[18px] font-medium">{props.title}</span>
          <span className="text-[12px] leading-[16px] text-fg-muted">{props.description}</span>
        </span>
        <Switch checked={props.on} onChange={props.onChange} label={props.title} />
      </div>
      <div className="rounded-md bg-sunken p-2.5">{props.picture}</div>
      <div className="flex items-center justify-between gap-2 border-t border-line pt-2.5">
        <span className="text-[12px] leading-[16px] text-fg-muted">When off</span>
        <FallbackMenu label={`${props.title}: when off`} value={props.fallback} onChange={props.onFallback} z={props.menuZ} />
      </div>
    </section>
  );
}

function FallbackMenu({ label, value, onChange, z }: { label: string; value: Fallback; onChange(f: Fallback): void; z?: number }) {
  const { greetings } = useGreetings();
  const name = (id: string) => greetings.find((g) => g.id === id)?.name ?? null;
  const picked = (f: Fallback) => (f.kind === value.kind && (f.kind === "end_call" || (value.kind === "voicemail" && f.voicemailId === value.voicemailId)) ? <Icon name="check" size={14} className="text-accent" label="Selected" /> : null);
  return (
    <Menu
      align="end"
      z={z}
      trigger={
        <button type="button" aria-label={label} className="inline-flex h-7 max-w-[220px] items-center gap-1.5 rounded-md border border-line-strong bg-surface px-2 text-[12px] text-fg hover:bg-hover">
          <span className="min-w-0 truncate">{fallbackLabel(value, name)}</span>
          <Icon name="chevronDown" size={13} className="shrink-0 text-fg-muted" />
        </button>
      }
    >
      <MenuGroupLabel>Voicemail</MenuGroupLabel>
      {[{ id: null as string | null, name: "Default greeting" }, ...greetings].map((g) => {
        const f: Fallback = { kind: "voicemail", voicemailId: g.id };
        return (
          <MenuItem key={g.id ?? "default"} onSelect={() => onChange(f)}>
            <span className="flex w-full items-center gap-2">
              <span className="min-w-0 flex-1 truncate">{g.name}</span>
              {picked(f)}
            </span>
          </MenuItem>
        );
      })}
      <MenuSeparator />
      <MenuItem onSelect={() => onChange({ kind: "end_call" })}>
        <span className="flex w-full items-center gap-2">
          <span className="flex-1">Hang up</span>
          {picked({ kind: "end_call" })}
        </span>
      </MenuItem>
    </Menu>
  );
}

const ReceptionistBadge = () => (
  <span className="inline-flex items-center gap-1.5 text-[12px] font-medium text-accent">
    <span className="size-2 rounded-full bg-accent" aria-hidden />
    Picks up
  </span>
);

function NoAnswerPicture({ detail }: { detail: NumberDetail }) {
  const directory = useTeamDirectory();
  const users = detail.ringTargets.flatMap((t) => (t.kind === "user" ? [t.user_id] : [])).slice(0, 3);
  return (
    <div className="flex items-center gap-2" data-ring-picture="">
      {users.length > 0 && (
        <span className="flex items-center -space-x-1.5">
          {users.map((id) => {
            const m = directory.member(id);
            return <Avatar key={id} name={m?.name} email={m?.email} photoUrl={m?.photoUrl} teammate size={22} className="ring-2 ring-sunken" />;
          })}
        </span>
      )}
      <span className="h-1 w-6 shrink-0 rounded-full bg-danger" aria-hidden />
      <span className="min-w-0 flex-1 truncate text-[12px] text-fg-muted">{ringCaption(ringSeconds(detail.ringTargets, detail.ringStrategy))}</span>
      <ReceptionistBadge />
    </div>
  );
}

const hourMark = (minutes: number) => String(Math.floor(minutes / 60)).padStart(2, "0");

export const HOURS_FAILED = "Couldn't load business hours";

function HoursBar({ numberId }: { numberId: string }) {
  const { hours, notSet, error, retry } = useBusinessHours(numberId);
  const picture: HoursPicture | null = notSet ? NOT_SET_PICTURE : hoursPicture(hours);
  if (!picture && error) {
    return (
      <div role="alert" className="flex items-center justify-between gap-2" data-hours-picture="failed">
        <span className="text-[12px] text-danger">{HOURS_FAILED}</span>
        <ActionButton variant="secondary" onClick={retry} className="h-7">
          Try again
        </ActionButton>
      </div>
    );
  }
  if (!picture) return <p className="text-[12px] text-fg-muted">Loading business hours…</p>;
  const segments: Array<{ who: "AI" | "Team"; from: number; to: number }> =
    picture.state === "off" || picture.state === "not_set" ? [{ who: "Team", from: 0, to: 1440 }] : picture.state === "closed" ? [{ who: "AI", from: 0, to: 1440 }] : [
      { who: "AI", from: 0, to: picture.from! },
      { who: "Team", from: picture.from!, to: picture.to! },
      { who: "AI", from: picture.to!, to: 1440 },
    ];
  const marks = picture.state === "open" ? ["00", hourMark(picture.from!), hourMark(picture.to!), "24"] : ["00", "24"];
  return (
    <div className="flex flex-col gap-1.5" data-hours-picture={picture.state}>
      <div className="flex h-5 w-full overflow-hidden rounded-md text-[10px] font-semibold">
        {segments
          .filter((s) => s.to > s.from)
          .map((s, i) => (
            <span key={i} style={{ width: `${((s.to - s.from) / 1440) * 100}%` }} className={s.who === "AI" ? "flex items-center justify-center bg-accent text-accent-fg" : "flex items-center justify-center bg-line-strong text-fg"}>
              {s.who}
            </span>
          ))}
      </div>
      <div className="relative h-3 text-[10px] leading-3 text-fg-subtle">
        {picture.state === "open" ? (
          <>
            <span className="absolute left-0">00</span>
            <span className="absolute -translate-x-1/2" style={{ left: `${(picture.from! / 1440) * 100}%` }}>{marks[1]}</span>
            <span className="absolute -translate-x-1/2" style={{ left: `${(picture.to! / 1440) * 100}%` }}>{marks[2]}</span>
            <span className="absolute right-0">24</span>
          </>
        ) : (
          <>
            <span className="absolute left-0">00</span>
            <span className="absolute right-0">24</span>
          </>
        )}
      </div>
      <p className="text-[12px] leading-[16px] text-fg-muted">{picture.caption}</p>
    </div>
  );
}
