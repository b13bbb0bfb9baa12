// What the home fills into the set-up window from other areas.
import type { ReactNode } from "react";

/** The Continue row's state, for the pick step's content to show under it. */
export interface PickActions {
  canContinue: boolean;
  buying: boolean;
  onContinue(): void;
}

export interface SetupWindowSlots {
  /**
   * The number search and purchase for the owed country. It calls
   * `onBought` with the new number's id, and renders `actions` (the step's
   * button row) with its selection's state.
   */
  pick(props: { country: string | null; onBought(numberId: string): void; actions(state: PickActions): ReactNode }): ReactNode;
  /** The number's ring-target editor. */
  ringTargets(numberId: string, close: () => void): ReactNode;
}
