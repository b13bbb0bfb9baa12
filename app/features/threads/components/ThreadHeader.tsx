import type { ReactNode } from "react";
import { Avatar } from "../../../ui/foundations/Avatar";
import { Icon } from "../../../ui/icons/Icon";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { useIsNarrow } from "../../../ui/foundations/useIsNarrow";

export interface ThreadHeaderProps {
  title: string;
  subtitle?: string | null;
  photo?: { name: string; photoUrl: string | null } | null;
  /** Opens the contact (label "Contact {name}" or "Save {name} as a contact"). */
  identityAction?: { label: string; onSelect: () => void } | null;
  /** Ownership controls, the call button and the more menu, in that order. */
  actions?: ReactNode;
  onBack?: () => void;
}

/** The thread's top bar: on wide screens identity left and actions right; on narrow ones a back button and the identity centred. */
export function ThreadHeader({ title, subtitle, photo, identityAction, actions, onBack }: ThreadHeaderProps) {
  const narrow = useIsNarrow();
  const identity = (
    <span className={`flex min-w-0 items-center gap-2 ${narrow ? "justify-center" : ""}`}>
      {photo ? <Avatar name={photo.name} photoUrl={photo.photoUrl} size={28} teammate /> : null}
      <span className={`flex min-w-0 flex-col ${narrow ? "items-center" : ""}`}>
        <span data-thread-title="" className="truncate text-[14px] leading-[20px] font-semibold text-fg">
          {title}
        </span>
        {subtitle ? <span className="truncate text-[12px] leading-[16px] text-fg-muted">{subtitle}</span> : null}
      </span>
    </span>
  );
  return (
    <header data-thread-header={narrow ? "narrow" : "wide"} className="flex h-14 shrink-0 items-center gap-2 border-b border-line bg-surface px-3">
      {narrow && onBack ? (
        <button type="button" aria-label="Back" onClick={onBack} className="flex h-8 w-8 items-center justify-center rounded-md text-fg-muted hover:bg-hover">
          <Icon name="chevronLeft" size={18} />
        </button>
      ) : null}
      <div className={`flex min-w-0 flex-1 ${narrow ? "justify-center" : ""}`}>
        {identityAction ? (
          <button type="button" aria-label={identityAction.label} onClick={identityAction.onSelect} className="min-w-0 rounded-md px-1 py-0.5 text-left hover:bg-hover">
            {identity}
          </button>
        ) : (
          identity
        )}
      </div>
      {actions ? <div className="flex shrink-0 items-center gap-1">{actions}</div> : null}
    </header>
  );
}

export function HeaderButton({ label, icon, onClick }: { label: string; icon: "phone"; onClick: () => void }) {
  return (
    <button type="button" aria-label={label} title={label} onClick={onClick} className="flex h-8 w-8 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
      <Icon name={icon} size={16} />
    </button>
  );
}

export { displayNumber };
