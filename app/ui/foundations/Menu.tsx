import { Menu as BaseMenu } from "@base-ui/react/menu";
import type { ReactElement, ReactNode } from "react";
import { Icon } from "../icons/Icon";
import { cn } from "./cn";
import { usePopoverZ } from "./levelContext";
import { useIsNarrow } from "./useIsNarrow";

/** Fixed menu widths of the kit. */
export const menuWidths = { menu: 220, narrow: 180, wide: 280, xwide: 340 } as const;
export type MenuWidth = "anchor" | "auto" | keyof typeof menuWidths;

type Side = "top" | "bottom" | "left" | "right";
type Align = "start" | "center" | "end";

interface MenuProps {
  /** The element that opens the menu. */
  trigger: ReactElement;
  children: ReactNode;
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
  side?: Side;
  align?: Align;
  sideOffset?: number;
  width?: MenuWidth;
  anchor?: Element | null | React.RefObject<Element | null>;
  /** Items run to the popup's edges (no inner padding). */
  bleed?: boolean;
  z?: number;
  className?: string;
  /** The trigger cannot open the menu. */
  disabled?: boolean;
}

const widthStyle = (width: MenuWidth): React.CSSProperties =>
  width === "anchor" ? { width: "var(--anchor-width)" } : width === "auto" ? {} : { width: menuWidths[width] };

const popupClass = "outline-none text-fg transition-[opacity,scale,translate] duration-150";

/** The popup part, shared by menus and submenus: a floating card, or a bottom sheet on narrow screens. */
function MenuPopup({ narrow, width, bleed, className, children }: { narrow: boolean; width: MenuWidth; bleed?: boolean; className?: string; children: ReactNode }) {
  if (narrow) {
    return (
      <BaseMenu.Popup
        data-sheet=""
        className={cn(
          popupClass,
          "max-h-[80vh] w-full overflow-y-auto rounded-t-2xl border-t border-line bg-raised pt-2 pb-[max(0.5rem,env(safe-area-inset-bottom))] shadow-pop data-[ending-style]:translate-y-4 data-[starting-style]:translate-y-4",
          !bleed && "px-2",
          className,
        )}
      >
        {children}
      </BaseMenu.Popup>
    );
  }
  return (
    <BaseMenu.Popup
      className={cn(
        popupClass,
        "max-h-[var(--available-height)] overflow-y-auto rounded-lg border border-line bg-raised shadow-pop data-[ending-style]:scale-95 data-[ending-style]:opacity-0 data-[starting-style]:scale-95 data-[starting-style]:opacity-0",
        !bleed && "p-1",
        className,
      )}
      style={widthStyle(width)}
    >
      {children}
    </BaseMenu.Popup>
  );
}

/** Positioner override that pins a menu to the bottom edge as a sheet. */
const sheetPositioner = "!fixed !inset-x-0 !top-auto !bottom-0 !left-0 !right-0 !transform-none !w-full";

export function Menu({ trigger, children, open, onOpenChange, side = "bottom", align = "start", sideOffset = 6, width = "menu", anchor, bleed, z, className, disabled }: MenuProps) {
  const narrow = useIsNarrow();
  const zIndex = usePopoverZ(z);
  return (
    <BaseMenu.Root open={open} onOpenChange={onOpenChange ? (next) => onOpenChange(next) : undefined} modal={narrow ? true : undefined}>
      <BaseMenu.Trigger render={trigger} disabled={disabled} />
      <BaseMenu.Portal>
        {narrow && <BaseMenu.Backdrop className="fixed inset-0 bg-black/40" style={{ zIndex }} />}
        <BaseMenu.Positioner
          side={side}
          align={align}
          sideOffset={sideOffset}
          anchor={anchor}
          collisionPadding={8}
          className={cn(narrow && sheetPositioner)}
          style={{ zIndex }}
        >
          <MenuPopup narrow={narrow} width={width} bleed={bleed} className={className}>
            {children}
          </MenuPopup>
        </BaseMenu.Positioner>
      </BaseMenu.Portal>
    </BaseMenu.Root>
  );
}

export type MenuItemSize = "sm" | "xs" | "tall";
export type MenuItemTone = "default" | "destructive" | "accent";

const itemSize: Record<MenuItemSize, string> = {
  sm: "min-h-7 text-[14px] max-sm:min-h-11",
  xs: "min-h-7 text-[12px] max-sm:min-h-11",
  tall: "min-h-11 py-1.5 text-[14px]",
};

const itemTone: Record<MenuItemTone, string> = {
  default: "data-[highlighted]:bg-hover",
  destructive: "data-[highlighted]:bg-danger-soft data-[highlighted]:text-danger",
  accent: "text-accent data-[highlighted]:bg-accent-soft",
};

const itemBase =
  "flex w-full cursor-default items-center gap-2 rounded-md px-2 text-left outline-none select-none data-[disabled]:pointer-events-none data-[disabled]:opacity-45";

interface MenuItemProps {
  children: ReactNode;
  icon?: ReactNode;
  onSelect?: () => void;
  size?: MenuItemSize;
  tone?: MenuItemTone;
  disabled?: boolean;
  closeOnClick?: boolean;
  className?: string;
}

export function MenuItem({ children, icon, onSelect, size = "sm", tone = "default", disabled, closeOnClick, className }: MenuItemProps) {
  return (
    <BaseMenu.Item disabled={disabled} onClick={onSelect} closeOnClick={closeOnClick} className={cn(itemBase, itemSize[size], itemTone[tone], className)}>
      {icon && <span className="flex shrink-0 items-center text-fg-muted">{icon}</span>}
      <span className="min-w-0 flex-1 truncate">{children}</span>
    </BaseMenu.Item>
  );
}

export function MenuCheckboxItem({ children, checked, onCheckedChange, size = "sm", disabled, className }: { children: ReactNode; checked: boolean; onCheckedChange: (checked: boolean) => void; size?: MenuItemSize; disabled?: boolean; className?: string }) {
  return (
    <BaseMenu.CheckboxItem
      checked={checked}
      onCheckedChange={(next) => onCheckedChange(next)}
      disabled={disabled}
      className={cn(itemBase, itemSize[size], itemTone.default, className)}
    >
      <span className="min-w-0 flex-1 truncate">{children}</span>
      <BaseMenu.CheckboxItemIndicator className="flex shrink-0 items-center text-accent" keepMounted={false}>
        <Icon name="check" size={14} />
      </BaseMenu.CheckboxItemIndicator>
    </BaseMenu.CheckboxItem>
  );
}

export function MenuGroupLabel({ children }: { children: ReactNode }) {
  return <div className="px-2 pt-2 pb-1 text-[11px] leading-[14px] font-medium tracking-wide text-fg-subtle uppercase">{children}</div>;
}

export function MenuSeparator() {
  return <BaseMenu.Separator className="mx-1 my-1 h-px bg-line" />;
}

export const MenuGroup = BaseMenu.Group;

interface SubmenuProps {
  label: ReactNode;
  icon?: ReactNode;
  detail?: ReactNode;
  width?: MenuWidth;
  /** Hover times before it opens and closes (ms). */
  delay?: number;
  closeDelay?: number;
  children: ReactNode;
}

/** An item opening a menu to its right. */
export function Submenu({ label, icon, detail, width = "menu", delay, closeDelay, children }: SubmenuProps) {
  const narrow = useIsNarrow();
  const zIndex = usePopoverZ();
  return (
    <BaseMenu.SubmenuRoot>
      <BaseMenu.SubmenuTrigger delay={delay} closeDelay={closeDelay} className={cn(itemBase, itemSize.sm, itemTone.default, "data-[popup-open]:bg-hover")}>
        {icon && <span className="flex shrink-0 items-center text-fg-muted">{icon}</span>}
        <span className="min-w-0 flex-1 truncate">{label}</span>
        {detail && <span className="shrink-0 text-[12px] text-fg-subtle">{detail}</span>}
        <Icon name="chevronRight" size={14} className="shrink-0 text-fg-subtle" />
      </BaseMenu.SubmenuTrigger>
      <BaseMenu.Portal>
        <BaseMenu.Positioner side="right" align="start" sideOffset={-4} className={cn(narrow && sheetPositioner)} style={{ zIndex: zIndex + 1 }}>
          <MenuPopup narrow={narrow} width={width}>
            {children}
          </MenuPopup>
        </BaseMenu.Positioner>
      </BaseMenu.Portal>
    </BaseMenu.SubmenuRoot>
  );
}
