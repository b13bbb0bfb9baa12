// The keypad's keys and how big they are drawn in a frame of a given size.
export interface KeypadKey {
  digit: string;
  letters: string;
}

export const KEYPAD_KEYS: readonly KeypadKey[] = [
  { digit: "1", letters: "" },
  { digit: "2", letters: "ABC" },
  { digit: "3", letters: "DEF" },
  { digit: "4", letters: "GHI" },
  { digit: "5", letters: "JKL" },
  { digit: "6", letters: "MNO" },
  { digit: "7", letters: "PQRS" },
  { digit: "8", letters: "TUV" },
  { digit: "9", letters: "WXYZ" },
  { digit: "*", letters: "" },
  { digit: "0", letters: "+" },
  { digit: "#", letters: "" },
];

const ROWS = 5;
const COLUMNS = 3;
const GAP_RATIO = 0.36;
const BOTTOM_SPACE = 24;
const MIN = 44;
const MAX = 76;

export interface KeypadSize {
  button: number;
  gap: number;
  digitFont: number;
  lettersFont: number;
}

/** Before the frame is measured. */
export const UNMEASURED_KEYPAD: KeypadSize = { button: 55, gap: 20, digitFont: 20, lettersFont: 10 };

const tall = (b: number) => ROWS * b + (ROWS - 1) * Math.round(GAP_RATIO * b) + BOTTOM_SPACE;
const wide = (b: number) => COLUMNS * b + (COLUMNS - 1) * Math.round(GAP_RATIO * b);

export function keypadSize(width: number, height: number): KeypadSize {
  const fit = Math.min((height - BOTTOM_SPACE) / (ROWS + (ROWS - 1) * GAP_RATIO), width / (COLUMNS + (COLUMNS - 1) * GAP_RATIO), MAX);
  let button = Math.max(MIN, Math.floor(fit));
  while (button > MIN && (tall(button) > height || wide(button) > width)) button -= 1;
  return {
    button,
    gap: Math.round(GAP_RATIO * button),
    digitFont: Math.round(0.36 * button),
    lettersFont: Math.round(0.18 * button),
  };
}
