import type { ElementType, HTMLAttributes, ReactNode } from "react";
import { cn } from "./cn";

export type TextSize = "body" | "compact" | "caption" | "micro";

/** Font size / line height of the kit's text sizes. */
export const textSizeClass: Record<TextSize, string> = {
  body: "text-[14px] leading-[20px]",
  compact: "text-[13px] leading-[18px]",
  caption: "text-[12px] leading-[16px]",
  micro: "text-[11px] leading-[14px]",
};

interface TextProps extends HTMLAttributes<HTMLElement> {
  size?: TextSize;
  as?: ElementType;
  children?: ReactNode;
}

export function Text({ size = "body", as: As = "p", className, ...rest }: TextProps) {
  return <As className={cn(textSizeClass[size], className)} {...rest} />;
}

interface FlexProps extends HTMLAttributes<HTMLElement> {
  inline?: boolean;
  as?: ElementType;
}

export function Row({ inline, as: As = inline ? "span" : "div", className, ...rest }: FlexProps) {
  return <As className={cn(inline ? "inline-flex" : "flex", "flex-row", className)} {...rest} />;
}

export function Column({ inline, as: As = inline ? "span" : "div", className, ...rest }: FlexProps) {
  return <As className={cn(inline ? "inline-flex" : "flex", "flex-col", className)} {...rest} />;
}
