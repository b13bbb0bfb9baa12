import type { SVGProps } from "react";
import { glyphElements } from "./glyphElements";
import type { GlyphName } from "./glyphs";

export interface IconProps extends Omit<SVGProps<SVGSVGElement>, "name"> {
  name: GlyphName;
  size?: number;
  /** Accessible name; without it the glyph is decorative. */
  label?: string;
}

/** An inline glyph drawn in the current text colour. */
export function Icon({ name, size = 16, label, ...rest }: IconProps) {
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
      {glyphElements(name)}
    </svg>
  );
}
