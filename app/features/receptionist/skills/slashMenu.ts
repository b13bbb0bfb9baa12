// The "/" menu of the instructions editor: its choices for a typed query,
// the highlight's moves and where the menu sits.
import { actionToolOf, type CatalogueTool } from "./actions";

export type MenuChoice =
  | { kind: "catalogue"; key: string; entry: CatalogueTool; pickable: boolean }
  | { kind: "custom"; key: string; id: string; name: string; description: string };

export interface MenuTool {
  id: string;
  name: string;
  description: string;
  enabled: boolean;
}

/** The catalogue's tools ("Actions"), then the enabled custom tools, each whose name holds the query. */
export function menuChoices(catalogue: readonly CatalogueTool[], tools: readonly MenuTool[], query: string): MenuChoice[] {
  const q = query.toLowerCase();
  const matches = (name: string) => name.toLowerCase().includes(q);
  const actions: MenuChoice[] = catalogue
    .filter((entry) => actionToolOf(entry.tool) !== null && matches(entry.name))
    .map((entry) => ({ kind: "catalogue", key: `tool:${entry.tool}`, entry, pickable: entry.available }));
  const custom: MenuChoice[] = tools
    .filter((t) => t.enabled && matches(t.name))
    .map((t) => ({ kind: "custom", key: `custom:${t.id}`, id: t.id, name: t.name, description: t.description }));
  return [...actions, ...custom];
}

/** The highlight after Arrow Down (+1) or Arrow Up (-1), wrapping at both ends. */
export function moveHighlight(current: number, step: 1 | -1, count: number): number {
  if (count === 0) return 0;
  return (current + step + count) % count;
}

export const MENU_WIDTH = 280;
export const ROW_HEIGHT = 46;
/** A group's label ("Actions", "Custom Tools") above its rows. */
export const LABEL_HEIGHT = 22;
/** The menu's border and inner padding; with one label it is the usual 32 px. */
export const MENU_FRAME = 10;
const GAP = 6;
const EDGE = 12;

export interface Box {
  left: number;
  right: number;
  top: number;
  bottom: number;
}

/**
 * 6 px below the caret when the menu fits above the window's bottom edge with
 * 12 px to spare, else 6 px above it; kept inside the editor horizontally.
 * The height holds the rows and the labels of the groups shown, so the last
 * row needs no scroll.
 */
export function menuPlacement(caret: Box, editor: Box, rows: number, windowHeight: number, labels = 1): { left: number; top: number; height: number; below: boolean } {
  const height = rows * ROW_HEIGHT + labels * LABEL_HEIGHT + MENU_FRAME;
  const below = caret.bottom + GAP + height + EDGE <= windowHeight;
  const top = below ? caret.bottom + GAP : caret.top - GAP - height;
  const maxLeft = Math.max(editor.left, editor.right - MENU_WIDTH);
  const left = Math.min(Math.max(caret.left, editor.left), maxLeft);
  return { left, top, height, below };
}
