// The call's facts, one row each: an icon, a 73-px label and the value.
import type { ReactNode } from "react";
import { Avatar } from "../../../../ui/foundations/Avatar";
import { cn } from "../../../../ui/foundations/cn";
import { Icon } from "../../../../ui/icons/Icon";
import type { GlyphName } from "../../../../ui/icons/glyphs";
import { dayLabel, timeLabel } from "../../../threads";
import { dateText, directionText, durationText, handlerLabel, handlerOf, type Handler } from "../model/facts";
import type { PanelCall } from "../model/panelCall";
import { participantsText, type PeopleDirectory } from "../model/people";

function Fact({ icon, label, children }: { icon: GlyphName; label: string; children: ReactNode }) {
  return (
    <div className="flex min-h-7 items-center gap-2 text-[13px]" data-fact={label}>
      <span className="flex size-4 shrink-0 items-center justify-center text-fg-subtle">
        <Icon name={icon} size={15} />
      </span>
      <span className="w-[73px] shrink-0 text-fg-muted">{label}</span>
      <span className="min-w-0 flex-1 text-fg">{children}</span>
    </div>
  );
}

/** The AI receptionist's round face. */
export function AiFace({ size = 20 }: { size?: number }) {
  return (
    <span aria-hidden className="inline-flex shrink-0 items-center justify-center rounded-full text-white" style={{ width: size, height: size, background: "linear-gradient(135deg,#8b5cf6,#3b82f6)" }}>
      <Icon name="sparkle" size={Math.round(size * 0.6)} />
    </span>
  );
}

function Chip({ children }: { children: ReactNode }) {
  return <span className="inline-flex max-w-full items-center gap-1.5 rounded-full bg-sunken py-0.5 pr-2.5 pl-0.5 text-[13px]">{children}</span>;
}

function HandlerValue({ handler }: { handler: Handler }) {
  if (handler.kind === "ai")
    return (
      <Chip>
        <AiFace />
        <span className="truncate">AI receptionist</span>
      </Chip>
    );
  if (handler.kind === "person")
    return (
      <Chip>
        <Avatar name={handler.name.replace(/ \[You\]$/, "")} photoUrl={handler.photoUrl} teammate size={20} />
        <span className="truncate">{handler.name}</span>
      </Chip>
    );
  return <span className={cn(handler.tone === "missed" && "text-danger")}>{handler.text}</span>;
}

export function CallFacts({ call, people, now }: { call: PanelCall; people: PeopleDirectory; now: Date }) {
  const participants = participantsText(call.participants, people);
  return (
    <div className="flex flex-col gap-1 px-4 py-3" aria-label="Call facts" role="group">
      <Fact icon={call.direction === "outgoing" ? "arrowUpRight" : "arrowDownLeft"} label="Direction">
        {directionText(call.direction)}
      </Fact>
      <Fact icon="clock" label="Duration">
        <span className="tabular-nums">{durationText(call.duration)}</span>
      </Fact>
      <Fact icon="person" label={handlerLabel(call.direction)}>
        <HandlerValue handler={handlerOf(call, people)} />
      </Fact>
      {participants !== null && (
        <Fact icon="group" label="Participants">
          {participants}
        </Fact>
      )}
      <Fact icon="phone" label="Date">
        {dateText(call.createdAt, now, dayLabel, timeLabel)}
      </Fact>
    </div>
  );
}
