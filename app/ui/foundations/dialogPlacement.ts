/** Distance a dialog keeps from the window's top and bottom edges before it gives up the 30 % line. */
export const dialogEdgeGap = 16;

export type DialogPlacement = { kind: "centred" } | { kind: "upper"; centre: number };

/**
 * Dialogs sit with their centre on a line at 30 % of the window height, which
 * reads better than dead centre; a dialog too tall for that line (it would
 * come within 16 px of an edge) is centred instead.
 */
export function dialogPlacement(dialogHeight: number, windowHeight: number): DialogPlacement {
  const centre = windowHeight * 0.3;
  const top = centre - dialogHeight / 2;
  const bottom = centre + dialogHeight / 2;
  if (top < dialogEdgeGap || bottom > windowHeight - dialogEdgeGap) return { kind: "centred" };
  return { kind: "upper", centre };
}
