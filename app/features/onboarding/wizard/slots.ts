import type { ReactNode } from "react";

/** One number of the pool the number list offers. */
export interface PoolNumberChoice {
  id: string;
  [field: string]: unknown;
}

export interface NumberChoiceSlotProps {
  isoCountry: string;
  selectedId: string | null;
  onSelect: (choice: PoolNumberChoice | null) => void;
  /** The list's greatest height, in pixels. */
  listMaxHeight: number;
}

/** The number search and its result list, given by the number screens. */
export type NumberChoiceSlot = (props: NumberChoiceSlotProps) => ReactNode;
