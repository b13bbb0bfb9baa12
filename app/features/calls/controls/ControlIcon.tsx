// Glyphs of the call controls, drawn in the kit's glyph box (24 units,
// current colour).
import { glyphSet } from "../../../ui/icons/glyphElements";
import { GlyphFrame } from "../../../ui/icons/Icon";

export const controlGlyphs = {
  mic: '<rect x="9" y="3.5" width="6" height="11" rx="3"/><path d="M5.5 11.5a6.5 6.5 0 0 0 13 0M12 18v2.5"/>',
  micOff: '<path d="M15 10V6.5a3 3 0 0 0-5.7-1.3M9 9v2.5a3 3 0 0 0 4.6 2.5M5.5 11.5a6.5 6.5 0 0 0 10.4 5.2M18.5 11.5a6.4 6.4 0 0 1-.5 2.4M12 18v2.5M4 4l16 16"/>',
  pause: '<rect x="7" y="5" width="3.5" height="14" rx="1"/><rect x="13.5" y="5" width="3.5" height="14" rx="1"/>',
  play: '<path d="M8 5.5v13l10-6.5z"/>',
  keypad: '<circle cx="7" cy="5.5" r="1.2"/><circle cx="12" cy="5.5" r="1.2"/><circle cx="17" cy="5.5" r="1.2"/><circle cx="7" cy="10.5" r="1.2"/><circle cx="12" cy="10.5" r="1.2"/><circle cx="17" cy="10.5" r="1.2"/><circle cx="7" cy="15.5" r="1.2"/><circle cx="12" cy="15.5" r="1.2"/><circle cx="17" cy="15.5" r="1.2"/><circle cx="12" cy="20" r="1.2"/>',
  userPlus: '<circle cx="10" cy="8.5" r="3.5"/><path d="M3.5 19.5a6.5 6.5 0 0 1 13 0M18.5 8v6M15.5 11h6"/>',
  more: '<circle cx="5.5" cy="12" r="1.3"/><circle cx="12" cy="12" r="1.3"/><circle cx="18.5" cy="12" r="1.3"/>',
  hangUp: '<path d="M3.2 13.6c4.9-4.5 12.7-4.5 17.6 0l-.8 2.6a1 1 0 0 1-1.2.6l-3-.9a1 1 0 0 1-.7-.9l-.1-1.7a9 9 0 0 0-6 0l-.1 1.7a1 1 0 0 1-.7.9l-3 .9a1 1 0 0 1-1.2-.6z"/>',
  record: '<circle cx="12" cy="12" r="7.5"/><circle cx="12" cy="12" r="3.5" fill="currentColor"/>',
  transfer: '<path d="M4.5 8.5h13l-3.5-3.5M19.5 15.5h-13l3.5 3.5"/>',
  audio: '<path d="M4.5 9.5v5h3.5l4.5 4v-13l-4.5 4zM16 9a4 4 0 0 1 0 6M18.5 6.5a7.5 7.5 0 0 1 0 11"/>',
  notes: '<path d="M6.5 3.5h8l4 4v13h-12zM14.5 3.5v4h4M9.5 12h5M9.5 15.5h5"/>',
  back: '<path d="M14.5 5.5 8 12l6.5 6.5"/>',
  backspace: '<path d="M8.5 5.5h11v13h-11L3.5 12z"/><path d="m11.5 9.5 5 5M16.5 9.5l-5 5"/>',
  check: '<path d="m5 12.5 4.5 4.5L19 7.5"/>',
  hash: '<path d="M9.5 4.5 7.5 19.5M16.5 4.5l-2 15M4.5 9h15M4 15h15"/>',
} as const;

export type ControlGlyph = keyof typeof controlGlyphs;

const controlShapes = glyphSet(controlGlyphs);

export function ControlIcon({ name, size = 18, className }: { name: ControlGlyph; size?: number; className?: string }) {
  return (
    <GlyphFrame size={size} className={className}>
      {controlShapes(name)}
    </GlyphFrame>
  );
}
