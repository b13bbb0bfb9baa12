// The list's own header row: search and "More" ("Select"), or while picking
// the picked count and the bulk "Move to".
import { useEffect } from "react";
import { useStore } from "zustand";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Menu, MenuItem } from "../../../ui/foundations/Menu";
import { Icon } from "../../../ui/icons/Icon";
import type { MoveTarget } from "../model/moveTargets";
import { conversationPickStore } from "../stores/conversationPickStore";
import { MoveToSubmenu } from "./MoveMenu";
import { SearchToggle } from "./SearchToggle";

const iconButton = "flex size-7 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg disabled:opacity-40";

export function PaneTools({
  search,
  onSearch,
  selectable,
  bulkTargets,
  viewerId,
}: {
  search: string;
  onSearch: (text: string) => void;
  selectable: boolean;
  bulkTargets: readonly MoveTarget[];
  viewerId: string | null;
}) {
  const pick = useStore(conversationPickStore);
  // Pick mode ends when the header offering it goes away.
  useEffect(() => () => conversationPickStore.getState().exit(), []);
  if (pick.active) {
    return (
      <div data-pick-header="" className="flex h-8 shrink-0 items-center gap-2 px-3">
        <PlainButton aria-label="Leave selection" onClick={pick.exit} className={iconButton}>
          <Icon name="close" size={15} />
        </PlainButton>
        <span className="min-w-0 flex-1 truncate text-[13px] font-medium">{pick.ids.length} selected</span>
        <Menu
          align="end"
          trigger={
            <PlainButton aria-label="More" disabled={pick.ids.length === 0} className={iconButton}>
              <Icon name="moreHorizontal" size={16} />
            </PlainButton>
          }
        >
          <MoveToSubmenu targets={bulkTargets} ids={pick.ids} viewerId={viewerId} onDone={pick.exit} />
        </Menu>
      </div>
    );
  }
  return (
    <div className="flex h-8 shrink-0 items-center justify-end gap-1 px-3">
      <SearchToggle value={search} onChange={onSearch} />
      {selectable && (
        <Menu
          align="end"
          trigger={
            <PlainButton aria-label="More" className={iconButton}>
              <Icon name="moreHorizontal" size={16} />
            </PlainButton>
          }
        >
          <MenuItem icon={<Icon name="check" size={14} />} onSelect={pick.enter}>
            Select
          </MenuItem>
        </Menu>
      )}
    </div>
  );
}
