// The search palette: one search over contacts, teammates, calls and texts.
export { SearchPalette } from "./components/SearchPalette";
export { openSearchPalette, paletteStore } from "./store";
