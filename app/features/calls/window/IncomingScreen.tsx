// The incoming screen: full (why the user is rung, who calls, chips for the
// line and the queue, Decline and Accept) or compact after it was collapsed
// into the corner.
import { Avatar } from "../../../ui/foundations/Avatar";
import { Text } from "../../../ui/foundations/Text";
import { Icon } from "../../../ui/icons/Icon";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { CallButton } from "./callButtons";
import { callerTitle, compactLine, fullReasonText, type IncomingDescription } from "./incoming";

interface IncomingProps {
  description: IncomingDescription;
  compact: boolean;
  onAccept(): void;
  onDecline(): void;
}

function ReasonIcon({ description }: { description: IncomingDescription }) {
  const { reason } = description;
  if (reason.kind === "transfer" && reason.by.kind === "ai_receptionist") return <Icon name="sparkle" size={14} label="AI receptionist" />;
  if (reason.kind === "transfer") return <Avatar name={reason.by.name} teammate size={18} />;
  if (reason.kind === "teammate_call") return <Avatar name={description.caller.name} teammate size={18} />;
  if (reason.kind === "conference_invite") return <Icon name="group" size={14} />;
  return null;
}

/** An alert, so a screen reader says who calls and why as soon as the ring shows. */
export function IncomingScreen({ description, compact, onAccept, onDecline }: IncomingProps) {
  const title = callerTitle(description.caller);
  if (compact) {
    return (
      <section role="alert" aria-label="Incoming call" data-incoming="compact" className="flex h-full flex-col justify-center gap-3 px-5 py-4">
        <Text size="caption" className="truncate text-fg-muted" data-incoming-reason="">
          {compactLine(description)}
        </Text>
        <Text className="truncate text-[18px] leading-[24px] font-semibold text-fg">{title}</Text>
        <div className="flex gap-2">
          <CallButton tone="decline" size="sm" className="flex-1" onClick={onDecline}>
            Decline
          </CallButton>
          <CallButton tone="accept" size="sm" className="flex-1" onClick={onAccept}>
            Accept
          </CallButton>
        </div>
      </section>
    );
  }
  const { caller, line, queue } = description;
  return (
    <section role="alert" aria-label="Incoming call" data-incoming="full" className="flex h-full flex-col px-6 pt-10 pb-6">
      <div className="flex flex-1 flex-col items-center gap-3 text-center">
        <div className="flex items-center gap-2 text-fg-muted">
          <ReasonIcon description={description} />
          <Text size="compact" data-incoming-reason="">
            {fullReasonText(description.reason)}
          </Text>
        </div>
        {/* Start-aligned inside its own box: a name too long for the line is cut
            at its end, where centred text would lose its first letters. */}
        <h2 className="max-w-full truncate text-start text-[28px] leading-[36px] font-semibold text-fg">{title}</h2>
        {caller.name.trim() && caller.number && <Text className="text-fg-muted">{displayNumber(caller.number)}</Text>}
        {(line || queue) && (
          <div className="flex flex-wrap justify-center gap-2 pt-1">
            {line && <span className="rounded-full bg-sunken px-2.5 py-0.5 text-[12px] text-fg-muted">to {line}</span>}
            {queue && <span className="rounded-full bg-sunken px-2.5 py-0.5 text-[12px] text-fg-muted">via {`${queue.emoji} ${queue.name}`.trim()}</span>}
          </div>
        )}
      </div>
      <div className="flex gap-3">
        <CallButton tone="decline" className="flex-1" onClick={onDecline}>
          Decline
        </CallButton>
        <CallButton tone="accept" className="flex-1" onClick={onAccept}>
          Accept
        </CallButton>
      </div>
    </section>
  );
}
