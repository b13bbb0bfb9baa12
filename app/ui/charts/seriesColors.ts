// Series colours, readable on the light and the dark surfaces alike.
export const SERIES_COLORS = {
  blue: "#4c7df0",
  violet: "#8b5cf6",
  teal: "#14a3a3",
  amber: "#e0a030",
  red: "#e0565b",
  grey: "#8a8f98",
  green: "#2fa866",
} as const;
