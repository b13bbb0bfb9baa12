// The one clip that plays in the page: starting another pauses it where it is.
let holder: HTMLMediaElement | null = null;

export const clipSlot = {
  /** Takes the slot for `element`, pausing the clip that had it. */
  take(element: HTMLMediaElement): void {
    if (holder && holder !== element) holder.pause();
    holder = element;
  },
  /** Gives the slot up when `element` holds it. */
  release(element: HTMLMediaElement): void {
    if (holder === element) holder = null;
  },
  holder: (): HTMLMediaElement | null => holder,
};
