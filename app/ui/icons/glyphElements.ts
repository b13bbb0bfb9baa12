import { createElement, type ReactElement } from "react";
import { glyphs, type GlyphName } from "./glyphs";

// A glyph's markup as React elements, made once per glyph: mounting an icon
// then creates a few SVG nodes instead of running the HTML parser, which a
// list drawing dozens of icons per frame pays for on every row.
const SHAPE = /<(path|circle|rect)\s([^>]*?)\s*\/>/g;
const ATTRIBUTE = /([a-z][a-z-]*)="([^"]*)"/g;
const camel = (name: string) => name.replace(/-([a-z])/g, (_, c: string) => c.toUpperCase());

export function parseGlyph(markup: string): ReactElement[] {
  const shapes: ReactElement[] = [];
  for (const [, tag = "path", attributes = ""] of markup.matchAll(SHAPE)) {
    const props: Record<string, string | number> = { key: shapes.length };
    for (const [, name = "", value = ""] of attributes.matchAll(ATTRIBUTE)) props[camel(name)] = value;
    shapes.push(createElement(tag, props));
  }
  return shapes;
}

/** The elements of a set of glyph drawings, each parsed the first time it is drawn. */
export function glyphSet<N extends string>(markups: Readonly<Record<N, string>>): (name: N) => ReactElement[] {
  const made = new Map<N, ReactElement[]>();
  return (name) => {
    let shapes = made.get(name);
    if (!shapes) {
      shapes = parseGlyph(markups[name]);
      made.set(name, shapes);
    }
    return shapes;
  };
}

export const glyphElements: (name: GlyphName) => ReactElement[] = glyphSet(glyphs);
