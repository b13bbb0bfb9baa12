import type { SVGProps } from "react";
import { glyphElements } from "./glyphElements";
import type { GlyphName } from "./glyphs";

export interface GlyphFrameProps extends Omit<SVGProps<SVGSVGElement>, "name"> {
  size?: number;
  /** Accessible name; without it the glyph is decorative. */
  label?: string;
}

/** The box every glyph is drawn in: 24 units, round 1.75 strokes in the current text colour. */
export function GlyphFrame({ size = 16, label, children, ...rest }: GlyphFrameProps) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.75}
      strokeLinecap="round"
      strokeLinejoin="round"
      role={label ? "img" : undefined}
      aria-label={label}
      aria-hidden={label ? undefined : true}
      focusable="false"
      {...rest}
    >
      {children}
    </svg>
  );
}

export interface IconProps extends GlyphFrameProps {
  name: GlyphName;
}

/** An inline glyph of the kit's artwork. */
export function Icon({ name, ...rest }: IconProps) {
  return <GlyphFrame {...rest}>{glyphElements(name)}</GlyphFrame>;
}
