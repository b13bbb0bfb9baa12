import { glyphSvg, type GlyphName } from "./glyphs";

const dataUrl = (name: GlyphName, color: string) =>
  `data:image/svg+xml;charset=utf-8,${encodeURIComponent(glyphSvg(name, color))}`;

/**
 * Small glyphs as image URLs, for places that take an image (CSS backgrounds,
 * <img> in lists drawn outside React's tree).
 */
export const imageGlyphs = {
  close: dataUrl("close", "#6b7280"),
  chevron: dataUrl("chevronDown", "#6b7280"),
  check: dataUrl("check", "#2563eb"),
  deskPhone: dataUrl("deskPhone", "#6b7280"),
  outsideNumber: dataUrl("outsideNumber", "#6b7280"),
  group: dataUrl("group", "#6b7280"),
} as const;
