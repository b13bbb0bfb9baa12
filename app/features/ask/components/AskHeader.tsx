// The assistant's own 64 px header: its mark and title on the landing,
// "Back" elsewhere, and History / New chat on the right.
import type { ReactNode } from "react";
import { PlainButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { Icon } from "../../../ui/icons/Icon";
import type { GlyphName as IconName } from "../../../ui/icons/glyphs";
import { AssistantMark } from "./AssistantMark";

function HeaderButton({ label, icon, onClick, active = false }: { label: string; icon: IconName; onClick: () => void; active?: boolean }) {
  return (
    <Tooltip label={label}>
      <PlainButton
        aria-label={label}
        aria-pressed={active || undefined}
        onClick={onClick}
        className={cn("flex size-8 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg", active && "bg-selected text-fg")}
      >
        <Icon name={icon} size={18} />
      </PlainButton>
    </Tooltip>
  );
}

export function AskHeader({ title, landing, historyActive, leading, onBack, onHistory, onNewChat }: {
  title: string;
  landing: boolean;
  historyActive: boolean;
  leading?: ReactNode;
  onBack: () => void;
  onHistory: () => void;
  onNewChat: () => void;
}) {
  return (
    <header data-ask-header="" className="flex h-16 shrink-0 items-center gap-2 border-b border-line bg-surface/90 px-3 backdrop-blur sm:px-4">
      {leading}
      {landing ? (
        <AssistantMark size={28} />
      ) : (
        <PlainButton onClick={onBack} className="flex h-8 items-center gap-1 rounded-md pr-2 pl-1 text-[13px] font-medium text-fg-muted hover:bg-hover hover:text-fg">
          <Icon name="chevronLeft" size={18} />
          Back
        </PlainButton>
      )}
      <h1 className="min-w-0 flex-1 truncate text-[15px] leading-[20px] font-semibold">{title}</h1>
      <HeaderButton label="History" icon="clock" onClick={onHistory} active={historyActive} />
      <HeaderButton label="New chat" icon="pencil" onClick={onNewChat} />
    </header>
  );
}
