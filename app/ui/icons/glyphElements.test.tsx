import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { Icon } from "./Icon";
import { glyphs, type GlyphName } from "./glyphs";

// The elements made from each glyph draw what its markup draws.
describe("glyph elements", () => {
  it.each(Object.keys(glyphs) as GlyphName[])("%s matches its markup", (name) => {
    const { container } = render(<Icon name={name} />);
    const svg = container.querySelector("svg")!;
    const expected = document.createElementNS("http://www.w3.org/2000/svg", "svg");
    expected.innerHTML = glyphs[name];
    expect(svg.children.length).toBeGreaterThan(0);
    expect(svg.innerHTML).toBe(expected.innerHTML);
  });
});
