// The search palette: one search over contacts, teammates, calls and texts.
export { SearchPalette, type PaletteRulesChip } from "./components/SearchPalette";
export { openSearchPalette, paletteStore } from "./store";
