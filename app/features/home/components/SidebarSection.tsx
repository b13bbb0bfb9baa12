import type { ReactNode } from "react";
import { useStore } from "zustand";
import { reorderFor, sectionOrderStore, type SectionId } from "../../../lib/home";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Menu, MenuItem, MenuSeparator } from "../../../ui/foundations/Menu";
import { Icon } from "../../../ui/icons/Icon";

export interface SectionAction {
  label: string;
  onSelect: () => void;
}

interface SidebarSectionProps {
  id: SectionId;
  title: string;
  /** "Modify view" (Inboxes only). */
  onModifyView?: () => void;
  addAction?: SectionAction | null;
  children: ReactNode;
}

/** A sidebar section: its header with the section menu, then its rows. */
export function SidebarSection({ id, title, onModifyView, addAction, children }: SidebarSectionProps) {
  const order = useStore(sectionOrderStore, (s) => s.order);
  const reorder = reorderFor(id, order);
  return (
    <section aria-label={title} data-section={id} className="flex flex-col gap-0.5">
      <div className="group flex h-7 items-center justify-between pr-1 pl-2">
        <h2 className="text-[12px] leading-[16px] font-medium text-fg-subtle">{title}</h2>
        <Menu
          align="end"
          trigger={
            <PlainButton aria-label={`${title} menu`} className="flex size-6 items-center justify-center rounded text-fg-subtle hover:bg-hover hover:text-fg">
              <Icon name="moreHorizontal" size={16} />
            </PlainButton>
          }
        >
          <MenuItem icon={<Icon name="chevronUp" size={14} />} disabled={!reorder.canMoveUp} onSelect={reorder.onMoveUp}>
            Move up
          </MenuItem>
          <MenuItem icon={<Icon name="chevronDown" size={14} />} disabled={!reorder.canMoveDown} onSelect={reorder.onMoveDown}>
            Move down
          </MenuItem>
          {(onModifyView || addAction) && <MenuSeparator />}
          {onModifyView && (
            <MenuItem icon={<Icon name="pencil" size={14} />} onSelect={onModifyView}>
              Modify view
            </MenuItem>
          )}
          {addAction && (
            <MenuItem icon={<Icon name="plus" size={14} />} onSelect={addAction.onSelect}>
              {addAction.label}
            </MenuItem>
          )}
        </Menu>
      </div>
      {children}
    </section>
  );
}

/** A loading row of the sidebar. */
export function RowPlaceholder() {
  return (
    <div aria-hidden data-placeholder="" className="flex h-7 items-center gap-2 px-2">
      <span className="size-5 shrink-0 animate-pulse rounded-full bg-sunken" />
      <span className="h-3 w-32 animate-pulse rounded bg-sunken" />
    </div>
  );
}

export function Placeholders({ count }: { count: number }) {
  return (
    <div role="status" aria-label="Loading" className="flex flex-col gap-2">
      {Array.from({ length: count }, (_, i) => (
        <RowPlaceholder key={i} />
      ))}
    </div>
  );
}

interface SidebarRowProps {
  icon: ReactNode;
  label: ReactNode;
  detail?: ReactNode;
  selected?: boolean;
  onSelect?: () => void;
  disabled?: boolean;
  title?: string;
  /** Names the row for what anchors to it (a popover opened from it). */
  navKey?: string;
}

/** One row of the sidebar: 28 px, icon, label and a dimmed detail at the right. */
export function SidebarRow({ icon, label, detail, selected, onSelect, disabled, title, navKey }: SidebarRowProps) {
  const body = (
    <>
      <span className="flex size-5 shrink-0 items-center justify-center text-fg-muted">{icon}</span>
      <span className="min-w-0 flex-1 truncate text-left">{label}</span>
      {detail && <span className="shrink-0 truncate text-[12px] text-fg-subtle">{detail}</span>}
    </>
  );
  const cls = `flex h-7 w-full items-center gap-2 rounded-md px-2 text-[13px] leading-[18px] ${selected ? "bg-selected font-medium text-fg" : "text-fg"} ${onSelect && !disabled ? "hover:bg-hover" : ""}`;
  if (!onSelect) {
    return (
      <div className={cls} title={title} aria-disabled={disabled || undefined} data-nav={navKey}>
        {body}
      </div>
    );
  }
  return (
    <PlainButton className={cls} onClick={onSelect} aria-current={selected ? "page" : undefined} disabled={disabled} title={title} data-nav={navKey}>
      {body}
    </PlainButton>
  );
}
