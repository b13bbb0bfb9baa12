// The "Move to" submenu: folders first, then the assignment views.
import { MenuItem, Submenu } from "../../../ui/foundations/Menu";
import { Icon } from "../../../ui/icons/Icon";
import { assignMany, moveMany } from "../api/ownership";
import type { MoveTarget } from "../model/moveTargets";

/** Runs one target for the given ids; answers whether the service took it. */
export function runMoveTarget(target: MoveTarget, ids: readonly string[], viewerId: string | null): Promise<boolean> {
  if (target.kind === "folder") return moveMany(ids, target.folderId);
  if (target.view === "mine") return viewerId ? assignMany(ids, viewerId) : Promise.resolve(false);
  return assignMany(ids, null);
}

export function MoveToSubmenu({ targets, ids, viewerId, onDone }: { targets: readonly MoveTarget[]; ids: readonly string[]; viewerId: string | null; onDone?: () => void }) {
  if (targets.length === 0) return null;
  return (
    <Submenu label="Move to" icon={<Icon name="inbox" size={14} />}>
      {targets.map((target) => (
        <MenuItem
          key={target.kind === "folder" ? `f:${target.folderId}` : `v:${target.view}`}
          icon={<Icon name={target.kind === "folder" ? "layers" : target.view === "mine" ? "person" : "group"} size={14} />}
          onSelect={() => {
            void runMoveTarget(target, ids, viewerId);
            onDone?.();
          }}
        >
          {target.label}
        </MenuItem>
      ))}
    </Submenu>
  );
}
