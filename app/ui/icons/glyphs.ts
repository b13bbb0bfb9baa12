/**
 * The product's glyph artwork: 24 px grid, 1.75 px round strokes, no fills
 * except small dots. Each entry is the inner SVG markup of one glyph, so the
 * same drawing serves the inline icons and the image glyphs.
 */
export const glyphs = {
  bell: '<path d="M6 16.5V11a6 6 0 0 1 12 0v5.5l1.5 1.5h-15z"/><path d="M10 20.5a2.2 2.2 0 0 0 4 0"/>',
  chevronDown: '<path d="m6.5 9.5 5.5 5.5 5.5-5.5"/>',
  chevronUp: '<path d="m6.5 14.5 5.5-5.5 5.5 5.5"/>',
  chevronLeft: '<path d="m14.5 6.5-5.5 5.5 5.5 5.5"/>',
  chevronRight: '<path d="m9.5 6.5 5.5 5.5-5.5 5.5"/>',
  arrowUp: '<path d="M12 19V5.5M6.5 11 12 5.5 17.5 11"/>',
  stopSquare: '<rect x="7" y="7" width="10" height="10" rx="1.5"/>',
  copy: '<rect x="8.5" y="8.5" width="11" height="11" rx="2"/><path d="M15.5 8.5V6a1.5 1.5 0 0 0-1.5-1.5H6A1.5 1.5 0 0 0 4.5 6v8A1.5 1.5 0 0 0 6 15.5h2.5"/>',
  close: '<path d="m7 7 10 10M17 7 7 17"/>',
  check: '<path d="m5.5 12.5 4 4 9-9"/>',
  arrowUpRight: '<path d="M7.5 16.5 16.5 7.5M9 7.5h7.5V15"/>',
  arrowDownLeft: '<path d="M16.5 7.5 7.5 16.5M15 16.5H7.5V9"/>',
  upload: '<path d="M12 15.5v-11M7.5 9 12 4.5 16.5 9"/><path d="M4.5 15v3.5a1 1 0 0 0 1 1h13a1 1 0 0 0 1-1V15"/>',
  download: '<path d="M12 4.5v11M7.5 11 12 15.5 16.5 11"/><path d="M4.5 15v3.5a1 1 0 0 0 1 1h13a1 1 0 0 0 1-1V15"/>',
  fileText: '<path d="M6 4.5h8.5l4 4V19a.5.5 0 0 1-.5.5H6a.5.5 0 0 1-.5-.5V5a.5.5 0 0 1 .5-.5z"/><path d="M14 4.5V9h4.5"/>',
  warning: '<path d="M12 4.5 20.5 19h-17z"/><path d="M12 10v4M12 16.5h.01"/>',
  plus: '<path d="M12 5.5v13M5.5 12h13"/>',
  minus: '<path d="M5.5 12h13"/>',
  search: '<circle cx="10.5" cy="10.5" r="5.5"/><path d="m15 15 4.5 4.5"/>',
  tag: '<path d="M4.5 12.2V5.5a1 1 0 0 1 1-1h6.7l7.3 7.3a1.5 1.5 0 0 1 0 2.1l-5.6 5.6a1.5 1.5 0 0 1-2.1 0z"/><circle cx="8.5" cy="8.5" r="1.2"/>',
  tags: '<path d="M3.5 11.5V5a1 1 0 0 1 1-1H11l6.5 6.5a1.4 1.4 0 0 1 0 2L12 18a1.4 1.4 0 0 1-2 0z"/><path d="m14 4 6.5 6.5a1.4 1.4 0 0 1 0 2L15.5 17.5"/><circle cx="7.5" cy="8" r="1.1"/>',
  briefcase: '<rect x="3.5" y="7.5" width="17" height="12" rx="2"/><path d="M9 7.5V5.8A1.3 1.3 0 0 1 10.3 4.5h3.4A1.3 1.3 0 0 1 15 5.8v1.7M3.5 12.5h17"/>',
  chatBubble: '<path d="M5.5 5h13a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2h-7l-4.5 3.5V17h-1.5a2 2 0 0 1-2-2V7a2 2 0 0 1 2-2z"/>',
  exitDoor: '<path d="M13.5 4.5h-7a1 1 0 0 0-1 1v13a1 1 0 0 0 1 1h7"/><path d="M10 12h10M16.5 8.5 20 12l-3.5 3.5"/>',
  note: '<path d="M6 4.5h8.5l4 4V19a.5.5 0 0 1-.5.5H6a.5.5 0 0 1-.5-.5V5a.5.5 0 0 1 .5-.5z"/><path d="M14 4.5V9h4.5M8.5 13h7M8.5 16h4.5"/>',
  officeBuilding: '<path d="M5 20V5.5a1 1 0 0 1 1-1h8a1 1 0 0 1 1 1V20M15 9.5h3a1 1 0 0 1 1 1V20M3.5 20h17"/><path d="M8.5 8h2M8.5 11.5h2M8.5 15h2"/>',
  phone: '<path d="M8.2 4.5 9.9 8.4a1 1 0 0 1-.3 1.2l-1.7 1.3a10 10 0 0 0 5.2 5.2l1.3-1.7a1 1 0 0 1 1.2-.3l3.9 1.7a1 1 0 0 1 .6 1.1l-.4 2.2a1.6 1.6 0 0 1-1.6 1.3A15 15 0 0 1 3.6 5.9a1.6 1.6 0 0 1 1.3-1.6l2.2-.4a1 1 0 0 1 1.1.6z"/>',
  mapPin: '<path d="M12 20.5s-6-5.6-6-10.5a6 6 0 0 1 12 0c0 4.9-6 10.5-6 10.5z"/><circle cx="12" cy="10" r="2.2"/>',
  atSign: '<circle cx="12" cy="12" r="3.5"/><path d="M15.5 12v1.3a2.5 2.5 0 0 0 5 0V12a8.5 8.5 0 1 0-3.4 6.8"/>',
  expand: '<path d="M14 4.5h5.5V10M10 19.5H4.5V14M19.5 4.5l-6 6M4.5 19.5l6-6"/>',
  eye: '<path d="M2.8 12S6 5.8 12 5.8 21.2 12 21.2 12 18 18.2 12 18.2 2.8 12 2.8 12z"/><circle cx="12" cy="12" r="2.8"/>',
  globe: '<circle cx="12" cy="12" r="8.5"/><path d="M3.5 12h17M12 3.5c2.3 2.4 3.4 5.2 3.4 8.5s-1.1 6.1-3.4 8.5c-2.3-2.4-3.4-5.2-3.4-8.5S9.7 5.9 12 3.5z"/>',
  sparkle: '<path d="M12 3.5c.6 4.4 2.1 5.9 6.5 6.5-4.4.6-5.9 2.1-6.5 6.5-.6-4.4-2.1-5.9-6.5-6.5 4.4-.6 5.9-2.1 6.5-6.5z"/><path d="M18.5 15.5c.3 1.7.8 2.2 2.5 2.5-1.7.3-2.2.8-2.5 2.5-.3-1.7-.8-2.2-2.5-2.5 1.7-.3 2.2-.8 2.5-2.5z"/>',
  person: '<circle cx="12" cy="8.5" r="3.5"/><path d="M5 19.5a7 7 0 0 1 14 0"/>',
  group: '<circle cx="9" cy="9" r="3"/><path d="M3.5 19a5.5 5.5 0 0 1 11 0"/><path d="M15 6.3a3 3 0 0 1 0 5.4M17 14.2a5.5 5.5 0 0 1 3.5 4.8"/>',
  deskPhone: '<rect x="4" y="9.5" width="16" height="10" rx="2"/><path d="M7.5 9.5V6.2C7.5 5.3 9.5 4.5 12 4.5s4.5.8 4.5 1.7v3.3"/><path d="M8.5 13h.01M12 13h.01M15.5 13h.01M8.5 16h.01M12 16h.01M15.5 16h.01"/>',
  outsideNumber: '<path d="M7.2 5.5 8.6 8.7a.9.9 0 0 1-.3 1.1L7 10.9a8.5 8.5 0 0 0 4.1 4.1l1.1-1.3a.9.9 0 0 1 1.1-.3l3.2 1.4a.9.9 0 0 1 .5 1l-.4 1.8a1.4 1.4 0 0 1-1.4 1.1A12.5 12.5 0 0 1 4.4 7.8 1.4 1.4 0 0 1 5.5 6.4l1.7-.4a.9.9 0 0 1 1 .5z"/><path d="M14.5 4.5h5v5M19.5 4.5l-5.5 5.5"/>',
  grip: '<path d="M9 5h.01M15 5h.01M9 9.7h.01M15 9.7h.01M9 14.3h.01M15 14.3h.01M9 19h.01M15 19h.01" stroke-width="2.6"/>',
  bold: '<path d="M7.5 5h5.5a3.5 3.5 0 0 1 0 7H7.5zM7.5 12h6.5a3.5 3.5 0 0 1 0 7H7.5z"/>',
  italic: '<path d="M10.5 5h7M6.5 19h7M14.5 5l-5 14"/>',
  underline: '<path d="M7.5 4.5V11a4.5 4.5 0 0 0 9 0V4.5M6 20h12"/>',
  strikethrough: '<path d="M16.5 7.2C15.8 5.7 14.2 5 12 5 9.3 5 7.5 6.3 7.5 8.3c0 1.5.9 2.4 2.6 3M4.5 12h15M16.2 14.5c.2.4.3.8.3 1.3 0 2-1.9 3.2-4.5 3.2-2.4 0-4.1-.9-4.8-2.5"/>',
  listBullet: '<path d="M10 6.5h10M10 12h10M10 17.5h10"/><path d="M5 6.5h.01M5 12h.01M5 17.5h.01" stroke-width="2.6"/>',
  listNumbered: '<path d="M10.5 6.5h9.5M10.5 12h9.5M10.5 17.5h9.5"/><path d="M4.5 5 6 4.2V9M4.3 14.1a1.3 1.3 0 0 1 2.4.6c0 .9-2.5 2.2-2.5 2.9h2.6"/>',
  shuffle: '<path d="M4 7h3c4 0 6 10 10 10h3M4 17h3c1.5 0 2.6-1.3 3.6-3M13.4 10c1-1.7 2.1-3 3.6-3h3"/><path d="m17.5 4.5 2.5 2.5-2.5 2.5M17.5 14.5l2.5 2.5-2.5 2.5"/>',
  smile: '<circle cx="12" cy="12" r="8.5"/><path d="M8.5 14.2a4.2 4.2 0 0 0 7 0M9.2 9.8h.01M14.8 9.8h.01" />',
  clock: '<circle cx="12" cy="12" r="8.5"/><path d="M12 7.5V12l3 2"/>',
  settings: '<circle cx="12" cy="12" r="3"/><path d="M12 3.5v2.2M12 18.3v2.2M20.5 12h-2.2M5.7 12H3.5M18 6l-1.6 1.6M7.6 16.4 6 18M18 18l-1.6-1.6M7.6 7.6 6 6"/>',
  moon: '<path d="M19.5 14.5A7.8 7.8 0 0 1 9.5 4.5a7.8 7.8 0 1 0 10 10z"/>',
  sun: '<circle cx="12" cy="12" r="3.8"/><path d="M12 2.8v1.9M12 19.3v1.9M21.2 12h-1.9M4.7 12H2.8M18.5 5.5l-1.3 1.3M6.8 17.2l-1.3 1.3M18.5 18.5l-1.3-1.3M6.8 6.8 5.5 5.5"/>',
  trash: '<path d="M4.5 7h15M9.5 7V5.3a.8.8 0 0 1 .8-.8h3.4a.8.8 0 0 1 .8.8V7M6.5 7l.8 11.6a1 1 0 0 0 1 .9h7.4a1 1 0 0 0 1-.9L17.5 7"/>',
  pencil: '<path d="M15.5 5.5 18.5 8.5 8.5 18.5H5.5v-3z"/><path d="m13.5 7.5 3 3"/>',
  text: '<path d="M5.5 6.5v-1.5h13v1.5M12 5v14M9.5 19h5"/>',
  sidebar: '<rect x="3.5" y="4.5" width="17" height="15" rx="2.5"/><path d="M9.5 4.5v15"/>',
  chart: '<path d="M4.5 19.5h15M7.5 16v-5M12 16V7M16.5 16v-8"/>',
  whatsapp: '<path d="M4.5 19.5l1.2-3.6A7.8 7.8 0 1 1 8.9 19z"/><path d="M9.3 8.8c0 3.2 2.7 5.9 5.9 5.9l.9-1.5-1.8-.9-.9.9a4 4 0 0 1-2.6-2.6l.9-.9-.9-1.8z"/>',
  headset: '<path d="M5 14v-2a7 7 0 0 1 14 0v2"/><rect x="4" y="13.5" width="3.5" height="5.5" rx="1.2"/><rect x="16.5" y="13.5" width="3.5" height="5.5" rx="1.2"/><path d="M18.5 19a3.5 3.5 0 0 1-3.5 2h-2"/>',
  inbox: '<path d="M4.5 13.5 6.6 6a1.5 1.5 0 0 1 1.4-1h8a1.5 1.5 0 0 1 1.4 1l2.1 7.5v4.5a1.5 1.5 0 0 1-1.5 1.5h-12A1.5 1.5 0 0 1 4.5 18z"/><path d="M4.5 13.5h4l1 2h5l1-2h4"/>',
  card: '<rect x="3.5" y="6" width="17" height="12" rx="2"/><path d="M3.5 10h17M7 14.5h3"/>',
  code: '<path d="m8.5 8-4 4 4 4M15.5 8l4 4-4 4M13.5 5.5l-3 13"/>',
  shield: '<path d="M12 3.5 5 6v5.5c0 4.2 3 7.5 7 9 4-1.5 7-4.8 7-9V6z"/><path d="m9 12 2 2 4-4"/>',
  key: '<circle cx="8" cy="15" r="3.5"/><path d="m10.5 12.5 8-8M16 7l2.5 2.5M14 9l2 2"/>',
  link: '<path d="M10 14a3.5 3.5 0 0 0 5 0l3-3a3.5 3.5 0 0 0-5-5l-1 1"/><path d="M14 10a3.5 3.5 0 0 0-5 0l-3 3a3.5 3.5 0 0 0 5 5l1-1"/>',
  layers: '<path d="m12 4 8.5 4.5L12 13 3.5 8.5z"/><path d="m3.5 12.5 8.5 4.5 8.5-4.5M3.5 16.5 12 21l8.5-4.5"/>',
  music: '<path d="M9 17.5V6l10-2v11.5"/><circle cx="6.5" cy="17.5" r="2.5"/><circle cx="16.5" cy="15.5" r="2.5"/>',
  server: '<rect x="4" y="4.5" width="16" height="6" rx="1.5"/><rect x="4" y="13.5" width="16" height="6" rx="1.5"/><path d="M7.5 7.5h.01M7.5 16.5h.01"/>',
  logout: '<path d="M14 4.5H7A1.5 1.5 0 0 0 5.5 6v12A1.5 1.5 0 0 0 7 19.5h7"/><path d="M11 12h9M17 8.5l3.5 3.5-3.5 3.5"/>',
  moreHorizontal: '<path d="M6 12h.01M12 12h.01M18 12h.01" stroke-width="2.8"/>',
} as const;

export type GlyphName = keyof typeof glyphs;

/** A complete SVG document for a glyph, stroked in the given colour. */
export function glyphSvg(name: GlyphName, color = "currentColor", size = 24): string {
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}" viewBox="0 0 24 24" fill="none" ` +
    `stroke="${color}" stroke-width="1.75" stroke-linecap="round" stroke-linejoin="round">${glyphs[name]}</svg>`
  );
}
