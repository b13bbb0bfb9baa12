// The composer's own glyphs, drawn like the kit's (24 px box, current colour).
import type { ReactNode } from "react";

const paths = {
  paperclip: <path d="m21 11-8.6 8.6a5.5 5.5 0 0 1-7.8-7.8l8.6-8.6a3.7 3.7 0 0 1 5.2 5.2l-8.6 8.6a1.8 1.8 0 0 1-2.6-2.6l7.9-7.9" />,
  mic: (
    <>
      <rect x="9" y="3" width="6" height="11" rx="3" />
      <path d="M5 11a7 7 0 0 0 14 0M12 18v3" />
    </>
  ),
  send: <path d="M5 12h13M13 6l6 6-6 6" />,
  stop: <rect x="7" y="7" width="10" height="10" rx="1.5" fill="currentColor" stroke="none" />,
  play: <path d="M8 5.5v13l10.5-6.5z" fill="currentColor" stroke="none" />,
  pause: <path d="M8 5h3v14H8zM13 5h3v14h-3z" fill="currentColor" stroke="none" />,
  trash: <path d="M4 7h16M10 11v6M14 11v6M6 7l1 13h10l1-13M9 7V4h6v3" />,
  slash: <path d="M15 4 9 20" />,
  close: <path d="M6 6l12 12M18 6 6 18" />,
  video: <path d="M4 6h11v12H4zM15 10l5-3v10l-5-3" />,
  file: <path d="M6 3h8l4 4v14H6zM14 3v4h4" />,
} satisfies Record<string, ReactNode>;

export type ComposerGlyph = keyof typeof paths;

export function Glyph({ name, size = 18 }: { name: ComposerGlyph; size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth={1.75} strokeLinecap="round" strokeLinejoin="round" aria-hidden focusable="false">
      {paths[name]}
    </svg>
  );
}
