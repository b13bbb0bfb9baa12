// How many contacts the add-someone list shows: 20 at first, 20 more near
// its end, back to 20 near its top.
export const CONTACT_PAGE = 20;
export const EDGE_PX = 120;

export function nextShown(shown: number, total: number, box: { scrollTop: number; scrollHeight: number; clientHeight: number }): number {
  if (box.scrollTop <= EDGE_PX) return CONTACT_PAGE;
  if (box.scrollHeight - box.scrollTop - box.clientHeight <= EDGE_PX && shown < total) return shown + CONTACT_PAGE;
  return shown;
}
