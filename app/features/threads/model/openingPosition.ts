// Where a thread's list opens: at the entry it was opened for (centred and
// tinted), else at the bottom; and staying at the bottom as rows arrive
// while the reader is there. Heights settle only once rows are measured,
// so each placement is repeated on three successive frames before the list
// shows.

export const PLACEMENT_FRAMES = 3;
export const BOTTOM_SLACK_PX = 40;
export const TINT_MS = 1600;

export interface PositionView {
  /** Scrolls item `index` to the centre or to the end of the view. */
  scrollToIndex(index: number, align: "center" | "end"): void;
  setVisible(visible: boolean): void;
  /** The entry row to tint, or null to clear it. */
  setTinted(itemId: string | null): void;
}

export interface PositionInput {
  conversationKey: string;
  /** Items in the list; nothing happens while there are none. */
  count: number;
  /** The index of the target item, or -1 when the thread opened for none (or its entry is not here). */
  targetIndex: number;
  targetItemId: string | null;
}

export interface Frames {
  request(callback: () => void): number;
  cancel(handle: number): void;
}

const browserFrames: Frames = {
  request: (callback) => requestAnimationFrame(callback),
  cancel: (handle) => cancelAnimationFrame(handle),
};

export class OpeningPosition {
  private conversation: string | null = null;
  private last: PositionInput | null = null;
  private remembered: { conversation: string; index: number } | null = null;
  private frame: number | null = null;
  private tintTimer: ReturnType<typeof setTimeout> | null = null;
  private visible = false;

  constructor(
    private readonly view: PositionView,
    private readonly frames: Frames = browserFrames,
  ) {}

  /** Called whenever the list's conversation, item count or target may have changed. */
  update(input: PositionInput): void {
    if (input.conversationKey !== this.conversation) {
      this.conversation = input.conversationKey;
      this.last = null;
      this.remembered = null;
      this.cancelFrames();
      this.clearTint();
      this.setVisible(false);
    }
    const previous = this.last;
    if (
      previous &&
      previous.count === input.count &&
      previous.targetIndex === input.targetIndex &&
      previous.targetItemId === input.targetItemId
    ) {
      return;
    }
    this.last = input;
    if (input.count === 0) return;
    if (input.targetIndex >= 0) {
      const seen = this.remembered;
      if (seen && seen.conversation === input.conversationKey && seen.index === input.targetIndex) return;
      this.remembered = { conversation: input.conversationKey, index: input.targetIndex };
      this.place(input.targetIndex, "center", input.targetItemId);
      return;
    }
    this.place(input.count - 1, "end", null);
  }

  /** The list's size changed; `wasNearBottom` tells whether the reader was within 40 px of the end before. */
  resized(wasNearBottom: boolean): void {
    const last = this.last;
    if (!last || last.count === 0 || last.targetIndex >= 0 || !wasNearBottom) return;
    this.view.scrollToIndex(last.count - 1, "end");
  }

  /** Stops pending frames and the tint and forgets everything, so a later update places the list afresh. */
  dispose(): void {
    this.cancelFrames();
    this.clearTint();
    this.conversation = null;
    this.last = null;
    this.remembered = null;
  }

  private place(index: number, align: "center" | "end", tintId: string | null): void {
    this.cancelFrames();
    let left = PLACEMENT_FRAMES;
    const step = () => {
      this.view.scrollToIndex(index, align);
      left -= 1;
      if (left > 0) {
        this.frame = this.frames.request(step);
        return;
      }
      this.frame = null;
      this.setVisible(true);
      if (tintId) this.tint(tintId);
    };
    this.frame = this.frames.request(step);
  }

  private tint(itemId: string): void {
    this.clearTint();
    this.view.setTinted(itemId);
    this.tintTimer = setTimeout(() => {
      this.tintTimer = null;
      this.view.setTinted(null);
    }, TINT_MS);
  }

  private clearTint(): void {
    if (this.tintTimer !== null) {
      clearTimeout(this.tintTimer);
      this.tintTimer = null;
      this.view.setTinted(null);
    }
  }

  private cancelFrames(): void {
    if (this.frame !== null) this.frames.cancel(this.frame);
    this.frame = null;
  }

  private setVisible(visible: boolean): void {
    if (this.visible === visible) return;
    this.visible = visible;
    this.view.setVisible(visible);
  }
}

/** Within 40 px of the end. */
export function nearBottom(scrollTop: number, clientHeight: number, scrollHeight: number): boolean {
  return scrollHeight - (scrollTop + clientHeight) <= BOTTOM_SLACK_PX;
}
