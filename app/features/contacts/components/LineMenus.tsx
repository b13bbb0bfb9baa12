import type { ReactElement } from "react";
import { Icon } from "../../../ui/icons/Icon";
import type { GlyphName } from "../../../ui/icons/glyphs";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Menu, MenuGroupLabel, MenuItem, MenuSeparator } from "../../../ui/foundations/Menu";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { NotBuiltControl } from "../../../ui/foundations/NotBuilt";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { openMessageLine, startCall } from "../frame";
import { useCallLines, useMessageLines } from "../hooks/useLines";

function SmallButton({ icon, label, disabled, ...rest }: { icon: GlyphName; label: string; disabled?: boolean } & Record<string, unknown>): ReactElement {
  return (
    <PlainButton
      {...rest}
      aria-label={label}
      disabled={disabled}
      className="inline-flex h-7 items-center gap-1.5 rounded-md border border-line-strong bg-surface px-2.5 text-[12px] font-medium text-fg hover:bg-hover disabled:cursor-not-allowed disabled:opacity-50"
    >
      <Icon name={icon} size={14} />
      {label}
    </PlainButton>
  );
}

/** A disabled button still shows its tooltip: the tooltip sits on a wrapper. */
function Disabled({ icon, label, why }: { icon: GlyphName; label: string; why: string }) {
  return (
    <Tooltip label={why}>
      <span tabIndex={0} className="inline-flex" aria-label={why}>
        <SmallButton icon={icon} label={label} disabled />
      </span>
    </Tooltip>
  );
}

const lineLabel = (line: { name: string; emoji: string; number: string }) => (
  <span className="flex items-center gap-2">
    {line.emoji && <span aria-hidden>{line.emoji}</span>}
    <span className="truncate">{line.name || displayNumber(line.number)}</span>
    <span className="ml-auto shrink-0 text-[12px] text-fg-subtle">{displayNumber(line.number)}</span>
  </span>
);

export function CallMenu({ number }: { number: string }) {
  const lines = useCallLines();
  if (lines.length === 0) return <Disabled icon="phone" label="Call" why="No number available to call" />;
  const call = startCall;
  if (!call) return <NotBuiltControl>{<SmallButton icon="phone" label="Call" />}</NotBuiltControl>;
  return (
    <Menu width="wide" trigger={<SmallButton icon="phone" label="Call" />}>
      {lines.map((line) => (
        <MenuItem key={line.id} onSelect={() => call(number, { fromPhoneNumberId: line.id, float: true })}>
          {lineLabel(line)}
        </MenuItem>
      ))}
    </Menu>
  );
}

export function MessageMenu({ number, name, saved }: { number: string; name: string; saved: boolean }) {
  const { sms, senders } = useMessageLines(number);
  if (sms.length === 0 && senders.length === 0) return <Disabled icon="chatBubble" label="Message" why="No number available to message" />;
  const open = openMessageLine;
  if (!open) return <NotBuiltControl>{<SmallButton icon="chatBubble" label="Message" />}</NotBuiltControl>;
  return (
    <Menu width="wide" trigger={<SmallButton icon="chatBubble" label="Message" />}>
      {sms.map((line) => (
        <MenuItem key={line.id} onSelect={() => open({ number, name, saved, phoneNumberId: line.id })}>
          {lineLabel(line)}
        </MenuItem>
      ))}
      {senders.length > 0 && (
        <>
          {sms.length > 0 && <MenuSeparator />}
          <MenuGroupLabel>WhatsApp</MenuGroupLabel>
          {senders.map((sender) => (
            <MenuItem key={sender.id} onSelect={() => open({ number, name, saved, whatsappSenderId: sender.id })}>
              <span className="flex items-center gap-2">
                <span className="truncate">{sender.name}</span>
                {sender.hasChat && <span className="ml-auto shrink-0 text-[12px] text-fg-subtle">Open chat</span>}
              </span>
            </MenuItem>
          ))}
        </>
      )}
    </Menu>
  );
}
