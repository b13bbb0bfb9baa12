import type { ReactNode } from "react";
import { Menu, type MenuWidth } from "../foundations/Menu";
import { RowActionsButton } from "./SettingsListPage";

interface RowActionsMenuProps {
  /** The button's accessible name ("Trunk actions"). */
  label: string;
  width?: MenuWidth;
  /** False leaves the cell empty: the row offers no actions. */
  available?: boolean;
  children: ReactNode;
}

/** The last cell of a list row: the "…" button and its menu; a click in it never opens the row. */
export function RowActionsMenu({ label, width = "narrow", available = true, children }: RowActionsMenuProps) {
  return (
    <span className="flex justify-end" onClick={(e) => e.stopPropagation()}>
      {available && (
        <Menu align="end" width={width} trigger={<RowActionsButton label={label} />}>
          {children}
        </Menu>
      )}
    </span>
  );
}
